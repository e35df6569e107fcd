// Input from a pipe, which framepeek reads once into memory that grows as
// the bytes come: a mesh several times larger than the first 64 KiB it
// takes reads as the same bytes in a regular file do, through a named pipe
// (every output the same, names included) and through standard input (the
// same picture by -o, the same lines but for the name).
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string viewer = FRAMEPEEK_BIN;

// 8,800 vertices and 17,600 faces: about 350 KB, so the memory for piped
// input has to grow three times past its first 64 KiB.
const std::vector<std::string> biggear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "200", "-fv", "10", "-s", "8"};

std::string viewerline(const std::string& args)
{
    return "exec '" + viewer + "' " + args;
}

// The shell line run in `dir` under a limit of processor time, so that a
// reading that never ends fails the case instead of holding it.
RunResult shell(const std::string& line, const std::string& dir)
{
    return run("/bin/sh", {"-c", "ulimit -t 20; " + line}, dir);
}

struct Source {
    TempDir dir;
    std::string size;  // of gear.obj, in bytes
    Source()
    {
        EXPECT_EQ(run(solidforge, biggear, dir.path).status, 0);
        struct stat st;
        EXPECT_EQ(stat((dir / "gear.obj").c_str(), &st), 0);
        EXPECT_GT(st.st_size, 4 << 16);
    }
};

}  // namespace

TEST(PipedInput, NamedPipeReadsAsTheFile)
{
    Source source;
    const RunResult fromfile = run(viewer, {"-f", "gear.obj", "-wire"}, source.dir.path);
    ASSERT_EQ(fromfile.status, 0);
    TempDir piped;
    ASSERT_EQ(mkfifo((piped / "gear.obj").c_str(), 0600), 0);
    const RunResult r =
        shell("cat '" + (source.dir / "gear.obj") + "' > gear.obj & " + viewerline("-f gear.obj -wire"), piped.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, fromfile.err);
    EXPECT_EQ(r.out, fromfile.out);
    EXPECT_EQ(listdir(piped.path), listdir(source.dir.path));
    for (const std::string name : {"copygear.obj", "gear.ppm"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(readfile(piped / name) == readfile(source.dir / name)) << "differs from the file's";
    }
}

TEST(PipedInput, StandardInputReadsAsTheFile)
{
    Source source;
    const RunResult fromfile = run(viewer, {"-f", "gear.obj", "-render", "-o", "file.ppm"}, source.dir.path);
    ASSERT_EQ(fromfile.status, 0);
    TempDir piped;
    const RunResult r = shell("cat '" + (source.dir / "gear.obj") + "' | " +
                                  viewerline("-f /dev/stdin -render -nocopy -o piped.ppm"),
                              piped.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string want = fromfile.out;
    ASSERT_EQ(want.rfind("gear.obj : ", 0), 0u);
    want.replace(0, 8, "/dev/stdin");
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(listdir(piped.path), std::vector<std::string>{"piped.ppm"});
    EXPECT_TRUE(readfile(piped / "piped.ppm") == readfile(source.dir / "file.ppm")) << "differs from the file's";
}
