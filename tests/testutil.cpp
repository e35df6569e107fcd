/*
 * Runs programs in a forked child and hands back their exit status and output, with small file
 * helpers around that. TempDir supplies the folders, both for the caller and for run() itself,
 * which sends the child's output to files and reads them once it has ended. feedpipe() and
 * closefed() are a pair: the first leaves a child process and an open descriptor that the second
 * must release.
 */
#include "testutil.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sftest.XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have taken away the folder's write permission, which would stop the removal.
    // Errors go into ec because a destructor must not throw.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

static void limit(int resource, long long bytes)
{
    if (bytes < 0)
        return;
    struct rlimit rl = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(resource, &rl);
}

RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::string& dir, const RunLimits& limits, const std::string& argv0)
{
    // Files, unlike pipes, cannot fill up and block the child while the parent waits for it.
    TempDir capture;
    const std::string outpath = capture / "out", errpath = capture / "err";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        int in = open("/dev/null", O_RDONLY);
        int out = open(limits.fullstdout ? "/dev/full" : outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // An ignored signal stays ignored across execv, so a write past the limit fails with EFBIG
        // instead of killing the program.
        if (limits.filesize >= 0)
            signal(SIGXFSZ, SIG_IGN);
        limit(RLIMIT_FSIZE, limits.filesize);
        limit(RLIMIT_AS, limits.memory);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(argv0.empty() ? program.c_str() : argv0.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readfile(outpath);
    r.err = readfile(errpath);
    return r;
}

std::string readfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writetext(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> listdir(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned filemode(const std::string& path)
{
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

FedPipe feedpipe(const std::string& text)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t writer = fork();
    if (writer == 0) {
        close(ends[0]);
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(ends[1], text.data() + at, text.size() - at);
            if (n <= 0)
                _exit(1);
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    // While the parent held this end open, a reader would never see the end of the text.
    close(ends[1]);
    return {ends[0], writer};
}

void closefed(const FedPipe& fed)
{
    // Closing comes first: a child still blocked on a full pipe then fails its write and ends,
    // where waiting first could hang.
    close(fed.readend);
    waitpid(fed.writer, nullptr, 0);
}
