#include "tempnames.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int cleanupsignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int nsignals = sizeof cleanupsignals / sizeof cleanupsignals[0];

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

struct sigaction previous[nsignals];
bool installed[nsignals];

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
    // action, as soon as the handler returns.
    raise(sig);
    errno = saved;
}

sigset_t signalset()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : cleanupsignals)
        sigaddset(&set, sig);
    return set;
}

void installhandlers()
{
    struct sigaction ours = {};
    ours.sa_handler = removeandreraise;
    ours.sa_mask = signalset();
    ours.sa_flags = SA_RESTART;
    for (int i = 0; i < nsignals; ++i) {
        sigaction(cleanupsignals[i], nullptr, &previous[i]);
        const bool plain = !(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_DFL;
        installed[i] = plain && sigaction(cleanupsignals[i], &ours, nullptr) == 0;
    }
}

void restorehandlers()
{
    for (int i = 0; i < nsignals; ++i) {
        if (installed[i])
            sigaction(cleanupsignals[i], &previous[i], nullptr);
        installed[i] = false;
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
