// Both programs stopped by a signal in the middle of writing a big file: the
// run ends by that signal and the folder holds exactly what it held before,
// byte for byte, with no temporary file beside it.
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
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

}  // namespace

TEST(WriterSignals, StoppedWhileWritingLeavesTheFolderAsItWas)
{
    const Case cases[] = {
        {"solidforge, SIGTERM", false, SIGTERM},
        {"solidforge, SIGINT", false, SIGINT},
        {"solidforge's STL file, SIGTERM", false, SIGTERM, "g.stl"},
        {"framepeek's copy, SIGTERM", true, SIGTERM},
        {"framepeek's copy, SIGINT", true, SIGINT},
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
