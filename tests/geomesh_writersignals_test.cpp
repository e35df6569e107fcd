// Both programs stopped by a signal in the middle of writing a big file: the
// run ends by that signal and the folder holds exactly what it held before,
// byte for byte, with no temporary file beside it. And the two signals that
// a write itself raises, which the programs take as failed writes instead:
// SIGPIPE from a standard output whose reader is gone, SIGXFSZ from a
// file-size limit.
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string framepeek = FRAMEPEEK_BIN;

pid_t start(const std::string& program, const std::vector<std::string>& args, const std::string& dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        const struct rlimit nocore = {0, 0};
        setrlimit(RLIMIT_CORE, &nocore);
        int null = open("/dev/null", O_RDWR);
        if (chdir(dir.c_str()) != 0 || null < 0)
            _exit(126);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// True once `pid` has a file of at least a megabyte open in `dir` other than
// `input`: a new file it is writing, named or not.
bool writing(pid_t pid, const std::string& dir, const std::string& input)
{
    std::error_code ec;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : std::filesystem::directory_iterator(fds, ec)) {
        const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
        struct stat st;
        if (ec || target.rfind(dir + "/", 0) != 0 || target == input || stat(e.path().c_str(), &st) != 0)
            continue;
        if (st.st_size >= (1 << 20))
            return true;
    }
    return false;
}

// Waits until the program is writing, then sends `sig`. The exit status as
// run() gives it, or -1 when the run ended before it was seen writing.
int interrupt(pid_t pid, const std::string& dir, const std::string& input, int sig)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!writing(pid, dir, input)) {
        if (waitpid(pid, &status, WNOHANG) == pid || std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, sig);
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Case {
    const char* name;
    bool viewer;  // framepeek on a big gear, else solidforge making one
    int sig;
    const char* output = "gear.obj";  // solidforge's file, by -o where it is another
};

const std::vector<std::string> biggear = {"gear", "-w", "200", "-d", "200", "-h", "50",
                                          "-t", "20000", "-fv", "62", "-s", "20"};
// A quarter of the gear above: still many megabytes of copy to write.
const std::vector<std::string> viewedgear = {"gear", "-w", "200", "-d", "200", "-h", "50",
                                             "-t", "5000", "-fv", "62", "-s", "20"};

// The road example's gear: 5,200 bytes of object file.
const std::vector<std::string> smallgear = {"gear", "-w", "40", "-d", "40", "-h", "10",
                                            "-t", "10", "-fv", "2", "-s", "8"};

struct Started {
    bool closedpipe = false;  // standard output a pipe whose reader is gone, as `| head -c0` leaves it
    long long filesize = -1;  // RLIMIT_FSIZE in bytes, as `ulimit -f` sets it
};

// Runs `program` in `dir` as a shell starts it, every signal at its default
// action whatever this test program inherited, and collects standard error
// (and standard output unless it is the closed pipe).
RunResult startedlike(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                      const Started& how)
{
    TempDir capture;
    const std::string outpath = capture / "out", errpath = capture / "err";
    int pipefds[2] = {-1, -1};
    if (how.closedpipe) {
        if (pipe(pipefds) != 0)
            return {};
        close(pipefds[0]);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        for (int sig : {SIGPIPE, SIGXFSZ})
            signal(sig, SIG_DFL);
        const struct rlimit nocore = {0, 0};
        setrlimit(RLIMIT_CORE, &nocore);
        const int in = open("/dev/null", O_RDONLY);
        const int out = how.closedpipe ? pipefds[1] : open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(dir.c_str()) != 0 || in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (how.filesize >= 0) {
            const struct rlimit size = {static_cast<rlim_t>(how.filesize), static_cast<rlim_t>(how.filesize)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (how.closedpipe)
        close(pipefds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readfile(outpath);
    r.err = readfile(errpath);
    return r;
}

// Each name's contents in `dir`, in listdir's order.
std::vector<std::string> contents(const std::string& dir)
{
    std::vector<std::string> texts;
    for (const std::string& name : listdir(dir))
        texts.push_back(readfile(dir + "/" + name));
    return texts;
}

}  // namespace

TEST(WriterSignals, StoppedWhileWritingLeavesTheFolderAsItWas)
{
    const Case cases[] = {
        {"solidforge, SIGTERM", false, SIGTERM},
        {"solidforge, SIGINT", false, SIGINT},
        {"solidforge, SIGUSR1", false, SIGUSR1},
        {"solidforge's STL file, SIGTERM", false, SIGTERM, "g.stl"},
        {"framepeek's copy, SIGTERM", true, SIGTERM},
        {"framepeek's copy, SIGINT", true, SIGINT},
        {"framepeek's copy, SIGQUIT", true, SIGQUIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> before;
        if (c.viewer) {
            ASSERT_EQ(run(solidforge, viewedgear, dir.path).status, 0);
            writetext(dir / "copygear.obj", "v 1 2 3\n");
            writetext(dir / "gear.ppm", "P6\n1 1\n255\nabc");
            before = {"copygear.obj", "gear.obj", "gear.ppm"};
        } else {
            writetext(dir / c.output, "v 1 2 3\n");
            before = {c.output};
        }
        std::vector<std::string> texts;
        for (const std::string& name : before)
            texts.push_back(readfile(dir / name));
        std::vector<std::string> made = biggear;
        if (std::string(c.output) != "gear.obj")
            made.insert(made.end(), {"-o", c.output});
        const pid_t pid = c.viewer ? start(framepeek, {"-f", "gear.obj", "-wire"}, dir.path)
                                   : start(solidforge, made, dir.path);
        const std::string input = c.viewer ? dir / "gear.obj" : "";
        ASSERT_EQ(interrupt(pid, dir.path, input, c.sig), 128 + c.sig);
        EXPECT_EQ(listdir(dir.path), before);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(readfile(dir / before[i]) == texts[i]) << before[i] << " changed";
    }
}

// A closed standard output is the failure it always was for a full disk:
// every file written as in a plain run, the error line, status 1.
TEST(WriterSignals, ClosedStandardOutputIsAFailedWrite)
{
    struct Case {
        const char* name;
        bool viewer;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"solidforge", false, smallgear},
        {"solidforge -v", false, {"gear", "-v", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"}},
        {"framepeek", true, {"-f", "gear.obj"}},
        {"framepeek -v", true, {"-f", "gear.obj", "-v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir plain, piped;
        const std::string program = c.viewer ? framepeek : solidforge;
        if (c.viewer) {
            ASSERT_EQ(run(solidforge, smallgear, plain.path).status, 0);
            ASSERT_EQ(run(solidforge, smallgear, piped.path).status, 0);
        }
        ASSERT_EQ(run(program, c.args, plain.path).status, 0);
        const RunResult r = startedlike(program, c.args, piped.path, {.closedpipe = true});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error : Cannot write standard output\n");
        EXPECT_EQ(listdir(piped.path), listdir(plain.path));
        EXPECT_TRUE(contents(piped.path) == contents(plain.path)) << "the files differ from a plain run's";
    }
}

// A file-size limit fails the write like a full disk, instead of ending the
// run by SIGXFSZ: the error line, status 1, the old file as it was and
// nothing beside it.
TEST(WriterSignals, FileSizeLimitIsAFailedWrite)
{
    struct Case {
        const char* name;
        bool viewer;
        long long limit;
        std::string out;
        std::string err;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"solidforge's object file", false, 4096, "120 points 240 faces 40,40,10, lead 1\n", "Error : Cannot write gear.obj\n", {"gear.obj"}},
        {"framepeek's picture", true, 1 << 20, "gear.obj : Rotate Z 45 X 33 Y 0 Type 1\n120 vertices, 240 faces found.\n", "Error : Cannot write gear.ppm\n", {"copygear.obj", "gear.obj", "gear.ppm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.viewer) {
            ASSERT_EQ(run(solidforge, smallgear, dir.path).status, 0);
            writetext(dir / "gear.ppm", "P6\n1 1\n255\nabc");
        } else {
            writetext(dir / "gear.obj", "v 1 2 3\n");
        }
        const std::string old = readfile(dir / (c.viewer ? "gear.ppm" : "gear.obj"));
        const RunResult r = c.viewer ? startedlike(framepeek, {"-f", "gear.obj"}, dir.path, {.filesize = c.limit})
                                     : startedlike(solidforge, smallgear, dir.path, {.filesize = c.limit});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(listdir(dir.path), c.left);
        EXPECT_EQ(readfile(dir / (c.viewer ? "gear.ppm" : "gear.obj")), old);
    }
}
