// Runs one command and reports its wall time and peak memory, for
// bench/compare: "timepeak SECONDS PEAK_KIB" on standard error once the
// command has ended, after anything the command itself printed there.
//
// Why a program of its own: a child's maximum resident set includes the
// memory of the process it was forked from, up to its exec. Forked straight
// from Python, every command would start at the interpreter's size; forked
// from this small program it starts near nothing.
//
// Usage: timepeak COMMAND [ARGUMENT...]   (exit status: the command's)
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int exitstatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    double start = now();
    pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 127;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 127;
        }
    }
    double seconds = now() - start;
    std::fprintf(stderr, "timepeak %.6f %ld\n", seconds, usage.ru_maxrss);
    return exitstatus(status);
}
