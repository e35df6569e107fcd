// Named temporary files that a signal must not leave behind. While a name is
// kept here, every signal that would end the program and that a handler can
// catch first removes the file and then ends the program as it would have
// without the handler. A signal the program ignores, or handles itself, is
// left as it is: the programs ignore SIGPIPE and SIGXFSZ (runend.h), so for
// them a closed pipe and a file-size limit are failed writes, never an end.
//
// The signals covered (a default action of ending the process, with or
// without a core dump): SIGHUP SIGINT SIGQUIT SIGILL SIGTRAP SIGABRT SIGBUS
// SIGFPE SIGUSR1 SIGSEGV SIGUSR2 SIGPIPE SIGALRM SIGTERM SIGSTKFLT SIGXCPU
// SIGXFSZ SIGVTALRM SIGPROF SIGIO SIGPWR SIGSYS, and the real-time signals
// SIGRTMIN to SIGRTMAX, which end a process that has not asked for them.
// Left out: SIGKILL and SIGSTOP, which no handler sees; SIGCHLD, SIGCONT,
// SIGURG and SIGWINCH, which end nothing; SIGTSTP, SIGTTIN and SIGTTOU,
// which only stop the process; and the two signals below SIGRTMIN that the
// C library keeps for itself. A fault (SIGSEGV, SIGBUS and the like) that
// hits when no stack is left kills the process without running any
// handler; nothing can remove the file then.
#pragma once

#include <signal.h>

namespace geomesh {

// Keeps a copy of `name` for removal by the signals above, and installs
// their handlers while any name is kept. Returns the name's place, or -1
// when it is too long or every place is taken (the file is then not
// covered). Call with the signals held, so that none lands between the
// file's creation and this.
int keeptempname(const char* name);

// Forgets the name at `place` (-1 does nothing); the handlers go once no
// name is kept. Call with the signals held when the file has just been
// renamed or removed, so that a late signal cannot remove a name that now
// belongs to someone else.
void droptempname(int place);

// Holds back the signals above until releasesignals, for the few steps that
// must not be cut in the middle: a signal held back ends the program only
// once they are done.
struct HeldSignals {
    sigset_t before;
};
void holdsignals(HeldSignals& held);
void releasesignals(const HeldSignals& held);

}  // namespace geomesh
