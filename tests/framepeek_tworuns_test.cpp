// Two runs of the viewer one after the other in one process, on different
// inputs and options: each writes the bytes it writes alone, in a process
// of its own, its standard output, error and status included. Nothing of
// the first run's settings, mesh or frame reaches the second.
#include "driver.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;
const std::string fixtures = FIXTURES;

// What a run left: its streams, its status and the files it wrote.
struct Outcome {
    RunResult result;
    std::map<std::string, std::string> files;
};

// The inputs every case may name: the demo's gear as an object file and
// as a binary STL file, and a modelling tool's chest (+y up, quads).
void placeinputs(const TempDir& dir)
{
    const std::vector<std::string> gear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};
    ASSERT_EQ(run(solidforge, gear, dir.path).status, 0);
    std::vector<std::string> stl = gear;
    stl.insert(stl.end(), {"-o", "gear.stl"});
    ASSERT_EQ(run(solidforge, stl, dir.path).status, 0);
    writetext(dir / "chest.obj", readfile(fixtures + "/chest.obj"));
}

// The files in `dir` that the inputs are not.
std::map<std::string, std::string> written(const TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : listdir(dir.path))
        if (name != "gear.obj" && name != "gear.stl" && name != "chest.obj")
            files[name] = readfile(dir / name);
    return files;
}

// The run alone: the built program in a fresh folder.
Outcome alone(const std::vector<std::string>& args)
{
    TempDir dir;
    placeinputs(dir);
    return {run(viewer, args, dir.path), written(dir)};
}

// The run in this process, in the current folder.
RunResult inprocess(const std::vector<std::string>& args)
{
    std::vector<std::string> words = {viewer};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunResult r;
    r.status = framepeek::run(static_cast<int>(words.size()), argv.data());
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

void expectsame(const RunResult& got, const RunResult& want)
{
    EXPECT_EQ(got.status, want.status);
    EXPECT_TRUE(got.out == want.out) << "standard output";
    EXPECT_EQ(got.err, want.err);
}

}  // namespace

TEST(TwoRuns, EachWritesWhatItWritesAlone)
{
    using Args = std::vector<std::string>;
    const Args wiretraced = {"-f", "gear.obj", "-wire", "-v", "-z", "10", "-x", "70"};
    const Args thumbnail = {"-f", "chest.obj", "-q", "-fit", "-std", "-up", "auto", "-shade", "-fill", "-clear",
                            "-size", "256", "-nocopy", "-o", "chest.png"};
    const Args stlshaded = {"-f", "gear.stl", "-shade", "-wire", "-yup", "-p", "0", "-o", "stl.ppm"};
    const Args unreadable = {"-f", "none.obj", "-render"};
    struct Case {
        const char* name;
        Args first, second;
    };
    const Case cases[] = {
        {"a traced outline, then a thumbnail of another file", wiretraced, thumbnail},
        {"the thumbnail, then the traced outline", thumbnail, wiretraced},
        {"a shaded STL file, then the traced outline of an object file", stlshaded, wiretraced},
        {"an input that cannot be read, then the shaded STL file", unreadable, stlshaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome first = alone(c.first), second = alone(c.second);
        TempDir dir;
        placeinputs(dir);
        const std::string home = std::filesystem::current_path();
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        const RunResult one = inprocess(c.first);
        const std::map<std::string, std::string> afterone = written(dir);
        const RunResult two = inprocess(c.second);
        const std::map<std::string, std::string> aftertwo = written(dir);
        ASSERT_EQ(chdir(home.c_str()), 0);
        expectsame(one, first.result);
        expectsame(two, second.result);
        EXPECT_TRUE(afterone == first.files) << "the first run's files";
        for (const auto& [name, bytes] : second.files)
            EXPECT_TRUE(aftertwo.count(name) && aftertwo.at(name) == bytes) << name << ", of the second run";
    }
}
