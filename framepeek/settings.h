// The viewer's settings: process-wide, set only by the argument scan and
// read-only from the load on. Angles in whole degrees, stored as doubles.
#pragma once

#include "mesh.h"
#include "outfile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace framepeek {

extern std::string filename;                    // ""      -f       object file to read; also names the copy and the image
extern double rotz;                             // 45      -z       turn about the z axis, applied first
extern double rotx;                             // 33      -x       turn about the x axis, applied second
extern double roty;                             // 0       -y       turn about the y axis, applied last
extern double perspective;                      // 1500    -p       viewing distance of the perspective correction; 0 turns it off
extern int rendertype;                          // 1       -wire 2, -render 3: render type, the colours of the face edges
extern bool verbose;                            // false   -v       trace every vertex, face and marker, and "Done!"
extern bool quiet;                              // false   -q       no status line and no count line
extern bool fit;                                // false   -fit     centre and scale the model to a box diagonal of 180 units before the turn
extern bool wavefront;                          // false   -std     read the file by the ordinary Wavefront rules (see wavefront.h)
extern std::optional<std::string> picturepath;  // none  -o      the picture's file: PNG when it ends in .png in any
                                                //               letter case, PPM in .ppm, any other refused before
                                                //               the load; none: named after the input
extern bool nocopy;                             // false -nocopy no copy object file
extern std::optional<std::string> picturesize;  // none  -size   the picture reduced to fit N x N pixels (shrink.h),
                                                //               the value as given; checked before the load
extern std::optional<std::string> upaxis;       // none  -up      the model's axis that is up: x, y, z or auto, the value as given
                                                //               ("y" for -yup, the last of the two wins); stood up before the
                                                //               fit and the turn (upright.h); none: z; checked before the load
extern bool shade;                              // false   -shade   faces filled and lit, nearer ones hiding farther ones, instead of their edges (shade.h)
extern bool fillview;                           // false   -fill    the picture of the turned model centred and scaled to fill the frame (fill.h)
extern bool transparent;                        // false   -clear   no grid; in a PNG the background transparent (scene.h)

// The model as read, then stood up, fitted and turned.
extern geomesh::Mesh store;

// How the copy and the picture replace their files: the input kept.
extern geomesh::OutFileOptions outputoptions;

inline bool allocstore(int64_t nverts, int64_t nfaces)
{
    return geomesh::allocmesh(store, nverts, nfaces);
}

inline void freestore()
{
    store = geomesh::Mesh();
}

// Puts every setting back to its initial value above and empties the mesh
// store: for tests and fuzzers that run the viewer more than once in one
// process. (The frame buffer is the composition's own, scene.h.)
void restart();

}  // namespace framepeek
