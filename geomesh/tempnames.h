// Named temporary files that a signal must not leave behind. While a name is
// kept here, SIGINT, SIGTERM, SIGHUP and SIGPIPE first remove the file and
// then end the program as they would have without the handler. A signal
// the program ignores, or handles itself, is left as it is.
#pragma once

#include <signal.h>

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

// Holds back the four signals until releasesignals, for the few steps that
// must not be cut in the middle: a signal held back ends the program only
// once they are done.
struct HeldSignals {
    sigset_t before;
};
void holdsignals(HeldSignals& held);
void releasesignals(const HeldSignals& held);
