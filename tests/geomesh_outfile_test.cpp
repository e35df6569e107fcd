// Replacing a file: nothing named appears beside the target while the new
// file is written (unnamed route), or the name that does appear is removed by
// a signal that ends the run (named route, forced by OutFileOptions::namedonly as on a
// file system that refuses unnamed files); the old file survives every end
// but a whole new one.
#include "forkedchild.h"
#include "outfile.h"
#include "replacementroutes.h"
#include "tempnames.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace geomesh;

namespace {

using replacement::Route;
using replacement::routes;

const std::string oldtext = "v 1 2 3\n";
const std::string newtext = "v 4 5 6\nv 7 8 9\n";

struct OutFileTest : ::testing::Test {
    TempDir dir;
    std::string target = dir / "target.obj";
    void SetUp() override { writetext(target, oldtext); }
};

mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Every signal whose default action ends the process and that a handler can
// catch: the classic ones and the real-time range.
std::vector<int> endingsignals()
{
    std::vector<int> all = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
                            SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                            SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        all.push_back(sig);
    return all;
}

std::string signalname(int sig)
{
    if (sig >= SIGRTMIN && sig <= SIGRTMAX)
        return "SIGRTMIN+" + std::to_string(sig - SIGRTMIN);
    return std::string("SIG") + sigabbrev_np(sig);
}

// The child of a test stands for a program that leaves `sig` at its
// default, whatever the test program inherited or a sanitizer installed.
void plainsignal(int sig)
{
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
}

}  // namespace

TEST_F(OutFileTest, WhileWritingOnlyTheNamedRouteShowsAName)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const OutFileOptions options = route.options();
        OutFile out;
        ASSERT_TRUE(outopen(out, target, options));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        const std::vector<std::string> names = listdir(dir.path);
        if (route.namedonly) {
            // ".part." and six letters or digits, whatever the target's name.
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[0].substr(0, 6), ".part.");
            ASSERT_EQ(names[0].size(), 12u);
            for (char c : names[0].substr(6))
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << names[0];
            EXPECT_EQ(filemode(dir / names[0]), 0600u);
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
        const OutFileOptions options = route.options();
        OutFile out;
        ASSERT_TRUE(outopen(out, target, options));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        outabort(out);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
        EXPECT_EQ(readfile(target), oldtext);
    }
}

// A target that cannot take the new file's place (a folder made there
// while the new file is written; one that stood there already is refused
// at the open) leaves neither a temporary file nor a change to the folder.
TEST_F(OutFileTest, FailedRenameLeavesNothing)
{
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const OutFileOptions options = route.options();
        OutFile out;
        ASSERT_TRUE(outopen(out, dir / "folder.obj", options));
        ASSERT_TRUE(outwrite(out, newtext.data(), newtext.size()));
        ASSERT_EQ(mkdir((dir / "folder.obj").c_str(), 0755), 0);
        EXPECT_FALSE(outcommit(out));
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"folder.obj", "target.obj"}));
        EXPECT_TRUE(listdir(dir / "folder.obj").empty());
        ASSERT_EQ(rmdir((dir / "folder.obj").c_str()), 0);
    }
}

// Each signal that ends a run: while the new file is written, the run ends
// by it, as it would have without the handler, and only the old file is
// left; while the new file is put in place, it is held back and ends the
// run once that is done.
TEST_F(OutFileTest, EveryEndingSignal)
{
    for (int sig : endingsignals()) {
        const std::string name = signalname(sig);
        for (const Route& route : routes) {
            SCOPED_TRACE(name + " while writing, " + route.name);
            const OutFileOptions options = route.options();
            const int status = inchild([&] {
                plainsignal(sig);
                OutFile out;
                if (!outopen(out, target, options) || !outwrite(out, newtext.data(), newtext.size()))
                    return 2;
                raise(sig);
                return 3;
            });
            EXPECT_EQ(status, 128 + sig);
            EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
            EXPECT_EQ(readfile(target), oldtext);
            // What a failed row left must not fail the next one.
            for (const std::string& left : listdir(dir.path))
                if (left != "target.obj")
                    std::remove((dir / left).c_str());
        }
        SCOPED_TRACE(name + " held");
        const int status = inchild([&] {
            plainsignal(sig);
            HeldSignals held;
            holdsignals(held);
            raise(sig);
            writetext(dir / "after", "still running");
            releasesignals(held);
            return 0;
        });
        EXPECT_EQ(status, 128 + sig);
        EXPECT_EQ(readfile(dir / "after"), "still running");
        std::remove((dir / "after").c_str());
    }
}

// A signal the program ignores is not turned into one that ends it, and one
// it handles reaches its own handler.
TEST_F(OutFileTest, IgnoredOrHandledSignalStaysSo)
{
    struct Case {
        const char* name;
        int sig;
        void (*handler)(int);
    };
    static volatile sig_atomic_t handled = 0;
    const Case cases[] = {
        {"SIGHUP ignored", SIGHUP, SIG_IGN},
        {"SIGUSR1 handled", SIGUSR1, [](int) { handled = 1; }},
    };
    const OutFileOptions options = routes[1].options();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = inchild([&] {
            signal(c.sig, c.handler);
            OutFile out;
            if (!outopen(out, target, options) || !outwrite(out, newtext.data(), newtext.size()))
                return 2;
            raise(c.sig);
            if (c.handler != SIG_IGN && !handled)
                return 5;
            return outcommit(out) ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
        EXPECT_EQ(readfile(target), newtext);
        writetext(target, oldtext);
    }
}

// The handlers stand only while a temporary name exists.
TEST_F(OutFileTest, HandlersOnlyWhileANameIsKept)
{
    const OutFileOptions options = routes[1].options();
    auto handler = [] {
        struct sigaction now;
        sigaction(SIGTERM, nullptr, &now);
        return now.sa_handler;
    };
    EXPECT_EQ(handler(), SIG_DFL);
    OutFile out;
    ASSERT_TRUE(outopen(out, target, options));
    EXPECT_NE(handler(), SIG_DFL);
    ASSERT_TRUE(outcommit(out));
    EXPECT_EQ(handler(), SIG_DFL);
}

// A descriptor that takes a little at a time (a pipe of one page whose
// reader wakes the writer with a signal after every page, which ends each
// write call early) still gets every byte, in order.
TEST(OutWrite, ShortWritesStillGiveTheWholeText)
{
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t writer = fork();
    if (writer == 0) {
        close(fds[0]);
        struct sigaction wake = {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);
        sigaction(SIGUSR1, &wake, nullptr);
        OutFile out;
        out.fd = fds[1];
        _exit(outwrite(out, text.data(), text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string got;
    char page[4096];
    for (;;) {
        const ssize_t n = read(fds[0], page, sizeof page);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(page, static_cast<size_t>(n));
        kill(writer, SIGUSR1);
    }
    close(fds[0]);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
}

// With SIGPIPE ignored, as the programs run, a write to a closed pipe is a
// failed write like any other.
TEST(OutWrite, ClosedPipeIsAFailedWrite)
{
    const int status = inchild([] {
        signal(SIGPIPE, SIG_IGN);
        int fds[2];
        if (pipe(fds) != 0)
            return 2;
        close(fds[0]);
        OutFile out;
        out.fd = fds[1];
        if (outwrite(out, "v 1 2 3\n", 8))
            return 3;
        return errno == EPIPE ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
}
