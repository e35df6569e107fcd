#include "tempnames.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace geomesh {

namespace {

constexpr int endingsignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT,
                                 SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
                                 SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                 SIGPROF, SIGIO, SIGPWR, SIGSYS};

// Written only while the signals are held; read by the handler.
struct KeptName {
    volatile sig_atomic_t kept = 0;
    char name[PATH_MAX];
};

// The programs write one file at a time; the spare places are for callers
// that hold a few open at once.
constexpr int places = 4;
KeptName kept[places];
int inuse = 0;

// By signal number: what stood before the handler, and whether it is ours.
struct sigaction previous[NSIG];
bool installed[NSIG];

// The fixed ones and SIGRTMIN to SIGRTMAX, which the C library tells only
// while the program runs.
sigset_t signalset()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : endingsignals)
        sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaddset(&set, sig);
    return set;
}

void removeandreraise(int sig)
{
    const int saved = errno;
    for (const KeptName& k : kept)
        if (k.kept)
            unlink(k.name);
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
    // Blocked while this handler runs: it is delivered, with its default
    // action, as soon as the handler returns. A fault that the returning
    // code would meet again ends the run the same way.
    raise(sig);
    errno = saved;
}

void installhandlers()
{
    struct sigaction ours = {};
    ours.sa_handler = removeandreraise;
    ours.sa_mask = signalset();
    ours.sa_flags = SA_RESTART;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&ours.sa_mask, sig) != 1)
            continue;
        sigaction(sig, nullptr, &previous[sig]);
        const bool plain = !(previous[sig].sa_flags & SA_SIGINFO) && previous[sig].sa_handler == SIG_DFL;
        installed[sig] = plain && sigaction(sig, &ours, nullptr) == 0;
    }
}

void restorehandlers()
{
    for (int sig = 1; sig < NSIG; ++sig) {
        if (installed[sig])
            sigaction(sig, &previous[sig], nullptr);
        installed[sig] = false;
    }
}

}  // namespace

int keeptempname(const char* name)
{
    const size_t len = std::strlen(name);
    for (int p = 0; p < places && len < PATH_MAX; ++p) {
        if (kept[p].kept)
            continue;
        std::memcpy(kept[p].name, name, len + 1);
        kept[p].kept = 1;
        if (inuse++ == 0)
            installhandlers();
        return p;
    }
    return -1;
}

void droptempname(int place)
{
    if (place < 0 || !kept[place].kept)
        return;
    kept[place].kept = 0;
    if (--inuse == 0)
        restorehandlers();
}

void holdsignals(HeldSignals& held)
{
    const sigset_t set = signalset();
    sigprocmask(SIG_BLOCK, &set, &held.before);
}

void releasesignals(const HeldSignals& held)
{
    sigprocmask(SIG_SETMASK, &held.before, nullptr);
}

}  // namespace geomesh
