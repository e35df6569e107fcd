/*
 * Keeps the settings as globals and can put them back to their starting values. A constant copy is
 * taken during static initialization; restart() assigns each global from it, then calls
 * freestore(), so values changed since do not carry over.
 */
#include "settings.h"

#include "mesh.h"

namespace solidforge {

using namespace geomesh;

double w = 0;
double h = 0;
double d = 0;
int facv = 0;
int fach = 0;
int teeth = 0;
double pitch = 0.5;
double shaft = 0;
int spattern = 0;
double spratio = 1.0;
bool uppers = true;
bool lowers = true;
bool inverse = false;
bool cap = false;
bool base = false;
bool verbose = false;
bool quiet = false;
std::optional<std::string> outpath;
std::string outputname;

namespace {

// The settings as they stood before main, taken once the definitions above
// have run (they come first in this file).
struct Snapshot {
    // `initial` fills these by position, so swapping two of one type here alone, say h and d,
    // would compile and restore each with the other's value.
    double w, h, d;
    int facv, fach, teeth;
    double pitch, shaft;
    int spattern;
    double spratio;
    bool uppers, lowers, inverse, cap, base, verbose, quiet;
    std::optional<std::string> outpath;
    std::string outputname;
};

const Snapshot initial = {w, h, d, facv, fach, teeth, pitch, shaft, spattern, spratio,
                          uppers, lowers, inverse, cap, base, verbose, quiet, outpath, outputname};

}  // namespace

// A setting added above must also join Snapshot, `initial` and the assignments here, or it keeps
// its last value through a restart.
void restart()
{
    const Snapshot& s = initial;
    w = s.w, h = s.h, d = s.d, facv = s.facv, fach = s.fach, teeth = s.teeth;
    pitch = s.pitch, shaft = s.shaft, spattern = s.spattern, spratio = s.spratio;
    uppers = s.uppers, lowers = s.lowers, inverse = s.inverse, cap = s.cap, base = s.base;
    verbose = s.verbose, quiet = s.quiet, outpath = s.outpath, outputname = s.outputname;
    freestore();
}

}  // namespace solidforge
