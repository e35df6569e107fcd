/*
 * endedrun() wraps a program's steps: signal setup first, then the steps, then a flush whose
 * failure overrides their status. Inside the steps, reportwrite() can throw bad_alloc, which the
 * catch in endedrun() turns into status 1.
 */
#include "runend.h"

#include <csignal>
#include <iostream>
#include <new>

namespace {

// A signal already ignored or handled (a fuzzer's SIGXFSZ handler) stays so.
void ignoreunlesshandled(int sig)
{
    struct sigaction now;
    // With SA_SIGINFO set the handler is held in sa_sigaction, so the flag is tested before
    // sa_handler is compared.
    if (sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
        return;
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(sig, &ignored, nullptr);
}

}  // namespace

int fail(std::string_view message)
{
    std::cerr << message << std::endl;
    return 1;
}

int outofmemory()
{
    return fail("Error : Out of memory");
}

bool reportwrite(Written w, std::string_view failed, const std::string& name)
{
    switch (w) {
    case Written::whole:
        return true;
    case Written::nomemory:
        throw std::bad_alloc();
    case Written::failed:
        break;
    }
    std::cerr << failed << name << std::endl;
    return false;
}

int endedrun(int (*steps)(int, char**), int argc, char** argv)
{
    ignoreunlesshandled(SIGPIPE);
    ignoreunlesshandled(SIGXFSZ);
    int status;
    try {
        status = steps(argc, argv);
    } catch (const std::bad_alloc&) {
        status = outofmemory();
    }
    // This comes after the catch, so a run that ran out of memory is checked too.
    if (std::cout.flush())
        return status;
    return fail("Error : Cannot write standard output");
}
