// A piece of a test run in a forked child, so that what it does to the
// process (signals, limits, its user) ends with it.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Exit status of a child that runs `body`, or 128 + the signal that ended
// it. A signal that would dump core leaves no core file.
template <class Body>
int inchild(Body body)
{
    pid_t pid = fork();
    if (pid == 0) {
        const struct rlimit nocore = {0, 0};
        setrlimit(RLIMIT_CORE, &nocore);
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
