// Helpers for tests that run the built programs in a temporary folder.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary directory, removed with all it
// holds when the object goes.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

struct RunResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

struct RunLimits {
    long long filesize = -1;  // RLIMIT_FSIZE in bytes, SIGXFSZ ignored: a full disk
    long long memory = -1;    // RLIMIT_AS in bytes
    bool fullstdout = false;  // standard output on /dev/full, where every write fails
};

// Runs `program` with `args` (argv[0] is `program` unless `argv0` is set)
// in `dir`, stdin from /dev/null, and collects its output.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::string& dir, const RunLimits& limits = {},
              const std::string& argv0 = "");

std::string readfile(const std::string& path);
void writetext(const std::string& path, const std::string& text);
bool exists(const std::string& path);
// Names in `dir`, sorted, "." and ".." left out.
std::vector<std::string> listdir(const std::string& dir);
// The file's permission bits.
unsigned filemode(const std::string& path);

// A pipe that a forked child fills with `text` and then closes, so that the
// text may be longer than a pipe holds: its reading end, as a path a
// program opens ("/dev/fd/N"). closefed() closes the end and waits for the
// child.
struct FedPipe {
    int readend = -1;
    int writer = -1;  // the child's process id
    std::string path() const { return "/dev/fd/" + std::to_string(readend); }
};
FedPipe feedpipe(const std::string& text);
void closefed(const FedPipe& fed);
