// Replacing a file: nothing named appears beside the target while the new
// file is written (unnamed route), or the name that does appear is removed by
// a signal that ends the run (named route, forced by outfilenamedonly as on a
// file system that refuses unnamed files); the old file survives every end
// but a whole new one.
#include "outfile.h"
#include "tempnames.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Route {
    const char* name;
    bool namedonly;
};

const Route routes[] = {{"unnamed file", false}, {"named temporary file", true}};

const std::string oldtext = "v 1 2 3\n";
const std::string newtext = "v 4 5 6\nv 7 8 9\n";

struct OutFileTest : ::testing::Test {
    TempDir dir;
    std::string target = dir / "target.obj";
    void SetUp() override { writetext(target, oldtext); }
    void TearDown() override { outfilenamedonly = false; }
};

mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Exit status of a child that runs `body`, or 128 + the signal that ended it.
template <class Body>
int inchild(Body body)
{
    pid_t pid = fork();
    if (pid == 0) {
        // An exception must not run the rest of the test program twice.
        try {
            _exit(body());
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST_F(OutFileTest, WhileWritingOnlyTheNamedRouteShowsAName)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        outfilenamedonly = route.namedonly;
        OutFile out;
        ASSERT_TRUE(outopen(out, target));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        const std::vector<std::string> names = listdir(dir.path);
        if (route.namedonly) {
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[1].substr(0, 11), "target.obj.");
            EXPECT_EQ(names[1].size(), 17u);
            EXPECT_EQ(filemode(dir / names[1]), 0600u);
        } else {
            EXPECT_EQ(names, std::vector<std::string>{"target.obj"});
        }
        EXPECT_EQ(readfile(target), oldtext);
        ASSERT_TRUE(outcommit(out));
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
        EXPECT_EQ(readfile(target), newtext);
        EXPECT_EQ(filemode(target), plainmode());
        writetext(target, oldtext);
    }
}

TEST_F(OutFileTest, AbortLeavesTheOldFileAlone)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        outfilenamedonly = route.namedonly;
        OutFile out;
        ASSERT_TRUE(outopen(out, target));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        outabort(out);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
        EXPECT_EQ(readfile(target), oldtext);
    }
}

// A target that cannot take the new file's place (a folder stands there)
// leaves neither a temporary file nor a change to the folder.
TEST_F(OutFileTest, FailedRenameLeavesNothing)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        outfilenamedonly = route.namedonly;
        ASSERT_EQ(mkdir((dir / "folder.obj").c_str(), 0755), 0);
        OutFile out;
        ASSERT_TRUE(outopen(out, dir / "folder.obj"));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        EXPECT_FALSE(outcommit(out));
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"folder.obj", "target.obj"}));
        EXPECT_TRUE(listdir(dir / "folder.obj").empty());
        ASSERT_EQ(rmdir((dir / "folder.obj").c_str()), 0);
    }
}

// The run ends by the signal, as it would have without the handler, and
// only the old file is left.
TEST_F(OutFileTest, SignalWhileWritingLeavesOnlyTheOldFile)
{
    for (const Route& route : routes) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            SCOPED_TRACE(std::string(route.name) + ", signal " + std::to_string(sig));
            outfilenamedonly = route.namedonly;
            const int status = inchild([&] {
                OutFile out;
                if (!outopen(out, target) || !outwrite(out, newtext.data(), newtext.size()))
                    return 2;
                raise(sig);
                return 3;
            });
            EXPECT_EQ(status, 128 + sig);
            EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
            EXPECT_EQ(readfile(target), oldtext);
        }
    }
}

// A signal the program ignores is not turned into one that ends it.
TEST_F(OutFileTest, IgnoredSignalStaysIgnored)
{
    outfilenamedonly = true;
    const int status = inchild([&] {
        signal(SIGHUP, SIG_IGN);
        OutFile out;
        if (!outopen(out, target) || !outwrite(out, newtext.data(), newtext.size()))
            return 2;
        raise(SIGHUP);
        return outcommit(out) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
    EXPECT_EQ(readfile(target), newtext);
}

// The handlers stand only while a temporary name exists.
TEST_F(OutFileTest, HandlersOnlyWhileANameIsKept)
{
    outfilenamedonly = true;
    auto handler = [] {
        struct sigaction now;
        sigaction(SIGTERM, nullptr, &now);
        return now.sa_handler;
    };
    EXPECT_EQ(handler(), SIG_DFL);
    OutFile out;
    ASSERT_TRUE(outopen(out, target));
    EXPECT_NE(handler(), SIG_DFL);
    ASSERT_TRUE(outcommit(out));
    EXPECT_EQ(handler(), SIG_DFL);
}

// A signal that arrives while the new file is being put in place waits for
// that to finish, then ends the run as usual.
TEST(TempNames, HeldSignalEndsTheRunOnRelease)
{
    TempDir dir;
    const int status = inchild([&] {
        HeldSignals held;
        holdsignals(held);
        raise(SIGTERM);
        writetext(dir / "after", "still running");
        releasesignals(held);
        return 0;
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(readfile(dir / "after"), "still running");
}
