// The generator's settings: process-wide, set only by the argument scan and
// read-only from validation on. Lengths in millimetres.
#pragma once

#include <optional>
#include <string>

namespace solidforge {

extern double w;                            // 0      -w   width, the extent along x
extern double h;                            // 0      -h   height, the extent along z
extern double d;                            // 0      -d   depth, the extent along y
extern int facv;                            // 0      -fv  vertical facets: layers of faces up the height
extern int fach;                            // 0      -fh  horizontal facets: points around each ring
extern int teeth;                           // 0      -t   gear teeth; non-zero lifts the facet limits
extern double pitch;                        // 0.5    -p   gear tooth depth, as a share of outline per tooth
extern double shaft;                        // 0      -s   bore diameter of gear and tube
extern int spattern;                        // 0      -sp  spline pattern: ring offsets of gear and tube
extern double spratio;                      // 1.0    -sr  size of one spline offset, in point steps
extern bool uppers;                         // true   -dn clears: upper half enabled (validation only)
extern bool lowers;                         // true   -up clears: lower half enabled (validation only)
extern bool inverse;                        // false  -i   reverse every face (cylinder, tube, gear)
extern bool cap;                            // false  -c   close the cylinder's top
extern bool base;                           // false  -b   close the cylinder's bottom
extern bool verbose;                        // false  -v   trace the tube and gear builders
extern bool quiet;                          // false  -q   silences nothing; only meets -v in a warning
extern std::optional<std::string> outpath;  // none  -o  the file written instead of
                                            //   <shape>.obj: binary STL when it ends in
                                            //   .stl (any case), an object file in .obj;
                                            //   any other path is refused
extern std::string outputname;              // ""  the file written: outpath, else shape name + ".obj"

// Puts every setting back to its initial value above and empties the mesh
// store: for tests and fuzzers that run the generator more than once in one
// process.
void restart();

}  // namespace solidforge
