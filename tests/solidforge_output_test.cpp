// What becomes of the object file when it cannot be written, and of the file
// that stood there before; and of a run whose standard output cannot be
// written.
#include "memorysweep.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::vector<std::string> biggear = {"gear", "-w", "40", "-d", "40", "-h", "10",
                                          "-t", "2000", "-fv", "8", "-s", "8"};

}  // namespace

// What stands where the file goes is no file, nor a link to one: it stays
// as it was, and the run fails. A link is followed only to see what it
// names; one to a device, a named pipe or a folder is refused like the
// thing itself, on either format.
TEST(Output, NoFileStandingWhereTheFileGoes)
{
    struct Case {
        const char* name;
        std::string output;  // the name the run writes, with -o unless gear.obj
        std::string link;    // what the output's name is a symbolic link to, if one
    };
    const Case cases[] = {
        {"a folder", "gear.obj", ""},
        {"a link to a folder", "gear.obj", "folder"},
        {"a link to /dev/null", "gear.obj", "/dev/null"},
        {"a link to a named pipe", "gear.obj", "pipe"},
        {"an STL file's name a link to a link to /dev/null", "g.stl", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
        ASSERT_EQ(symlink("/dev/null", (dir / "null").c_str()), 0);
        const int made = c.link.empty() ? mkdir((dir / c.output).c_str(), 0755)
                                        : symlink(c.link.c_str(), (dir / c.output).c_str());
        ASSERT_EQ(made, 0);
        std::vector<std::string> args = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"};
        if (c.output != "gear.obj")
            args.insert(args.end(), {"-o", c.output});
        const std::vector<std::string> before = listdir(dir.path);
        RunResult r = run(solidforge, args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "120 points 240 faces 40,40,10, lead 1\n");
        EXPECT_EQ(r.err, "Error : Cannot write " + c.output + "\n");
        EXPECT_EQ(listdir(dir.path), before);
        struct stat st;
        ASSERT_EQ(lstat((dir / c.output).c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), !c.link.empty());
        EXPECT_TRUE(listdir(dir / "folder").empty());
        ASSERT_EQ(lstat((dir / "pipe").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

// The new file keeps the old one's private mode.
TEST(Output, ReplacesTheFileWholeKeepingItsMode)
{
    TempDir dir;
    writetext(dir / "gear.obj", std::string(5000000, 'x'));
    ASSERT_EQ(chmod((dir / "gear.obj").c_str(), 0600), 0);
    RunResult r = run(solidforge, biggear, dir.path);
    ASSERT_EQ(r.status, 0);
    std::string text = readfile(dir / "gear.obj");
    EXPECT_EQ(text.substr(0, 16), "v 19.9686 0 0\nv ");
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 31), "f 72000 68001 1\nf 72000 1 4000\n");
    EXPECT_EQ(filemode(dir / "gear.obj"), 0600u);
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"gear.obj"});
}

TEST(Output, EmptyMeshEmptiesAnExistingFile)
{
    TempDir dir;
    writetext(dir / "tube.obj", "v 1 2 3\n");
    RunResult r = run(solidforge, {"tube", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "-1"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readfile(dir / "tube.obj"), "");
}

// Standard output on a full device loses every line printed, which fails
// the run once all else is done: the object file is written as ever.
TEST(Output, StandardOutputThatCannotBeWritten)
{
    const std::vector<std::string> gear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"};
    TempDir fresh;
    ASSERT_EQ(run(solidforge, gear, fresh.path).status, 0);
    const std::string made = readfile(fresh / "gear.obj");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        RunLimits limits;
        int status;
        const char* err;
        bool written;
    };
    const Case cases[] = {
        {"summary lost", gear, {.fullstdout = true}, 1, "Error : Cannot write standard output\n", true},
        {"trace lost", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-v"}, {.fullstdout = true}, 1, "Error : Cannot write standard output\n", true},
        {"file not written either", gear, {.filesize = 100, .fullstdout = true}, 1, "Error : Cannot write gear.obj\nError : Cannot write standard output\n", false},
        {"nothing printed, nothing lost", {"gear"}, {.fullstdout = true}, 1, "Error : Check dimensions\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = run(solidforge, c.args, dir.path, c.limits);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(listdir(dir.path), c.written ? std::vector<std::string>{"gear.obj"} : std::vector<std::string>{});
        if (c.written) {
            EXPECT_EQ(readfile(dir / "gear.obj"), made);
        }
    }
}

// The address sanitizer reserves far more address space than any limit that
// makes the store's allocation fail, so this case runs in plain builds only.
#if !defined(__SANITIZE_ADDRESS__)
TEST(Output, StoreThatCannotBeAllocated)
{
    TempDir dir;
    RunResult r = run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "100000000", "-fv", "1"},
                      dir.path, {.memory = 1LL << 30});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error : Out of memory\n");
    EXPECT_TRUE(listdir(dir.path).empty());
}
#endif

// Any allocation of a run may be the one that fails, not only the store's:
// the builder's tables, the names, the writer's buffer. Each failing in turn
// ends the run with the report and nothing half written. The sanitizer
// cannot run under such limits (above).
#if !defined(__SANITIZE_ADDRESS__)
TEST(Output, MemoryRunningOutAnywhere)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        bool folderinplace;
    };
    const Case cases[] = {
        {"gear", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}, 0, false},
        {"closed cylinder", {"cylinder", "-w", "40", "-d", "40", "-h", "10", "-fh", "8", "-fv", "2", "-b", "-c"}, 0, false},
        {"gear as an STL file", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8", "-o", "g.stl"}, 0, false},
        {"file name taken by a folder", {"sphere", "-w", "40", "-d", "40", "-h", "10", "-fh", "8", "-fv", "4"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep sweep = sweepmemory(solidforge, c.args, [&](const TempDir& dir) {
            if (c.folderinplace)
                mkdir((dir / (c.args[0] + ".obj")).c_str(), 0755);
        });
        EXPECT_EQ(sweep.whole.result.status, c.status);
        expectonlyreported(sweep);
    }
}
#endif
