/*
 * Keeps the viewer's settings as variables of the namespace, each defined with its default, and
 * lets restart() undo whatever a run has changed in them. The defaults are written once: a
 * constant copy taken at start-up is what restart() assigns back.
 */
#include "settings.h"

#include "mesh.h"
#include "outfile.h"

namespace framepeek {

using namespace geomesh;

std::string filename;
double rotz = 45.0;
double rotx = 33.0;
double roty = 0.0;
double perspective = 1500.0;
int rendertype = 1;
bool verbose = false;
bool quiet = false;
bool fit = false;
bool wavefront = false;
std::optional<std::string> picturepath;
bool nocopy = false;
std::optional<std::string> picturesize;
std::optional<std::string> upaxis;
bool shade = false;
bool fillview = false;
bool transparent = false;
Mesh store;
OutFileOptions outputoptions;

namespace {

// The settings as they stood before main, taken once the definitions above
// have run (they come first in this file).
struct Snapshot {
    // A setting added above also needs a member here, a value in `initial` and an assignment in
    // restart(); without the last it compiles, but keeps its changed value across a restart.
    std::string filename;
    double rotz, rotx, roty, perspective;
    int rendertype;
    bool verbose, quiet, fit, wavefront;
    std::optional<std::string> picturepath;
    bool nocopy;
    std::optional<std::string> picturesize;
    std::optional<std::string> upaxis;
    bool shade, fillview, transparent;
};

// Values match members by position alone, so two bools swapped here, such as verbose and quiet,
// would compile and come back exchanged.
const Snapshot initial = {filename, rotz, rotx, roty, perspective, rendertype, verbose, quiet,
                          fit, wavefront, picturepath, nocopy, picturesize, upaxis, shade, fillview, transparent};

}  // namespace

void restart()
{
    const Snapshot& s = initial;
    filename = s.filename, rotz = s.rotz, rotx = s.rotx, roty = s.roty;
    perspective = s.perspective, rendertype = s.rendertype, verbose = s.verbose, quiet = s.quiet;
    fit = s.fit, wavefront = s.wavefront, upaxis = s.upaxis, shade = s.shade;
    picturepath = s.picturepath, nocopy = s.nocopy, picturesize = s.picturesize;
    fillview = s.fillview, transparent = s.transparent;
    // Not in the snapshot: an empty initializer gives the same default state as the definition
    // above.
    outputoptions = {};
    freestore();
}

}  // namespace framepeek
