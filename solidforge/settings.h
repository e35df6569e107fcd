// The generator's settings: filled by the argument scan, then read by
// validation, the builders and the write. Lengths in millimetres.
#pragma once

#include <optional>
#include <string>

namespace solidforge {

struct Settings {
    double w = 0;                        // -w   width, the extent along x
    double h = 0;                        // -h   height, the extent along z
    double d = 0;                        // -d   depth, the extent along y
    int facv = 0;                        // -fv  vertical facets: layers of faces up the height
    int fach = 0;                        // -fh  horizontal facets: points around each ring
    int teeth = 0;                       // -t   gear teeth; non-zero lifts the facet limits
    double pitch = 0.5;                  // -p   gear tooth depth, as a share of outline per tooth
    double shaft = 0;                    // -s   bore diameter of gear and tube
    int spattern = 0;                    // -sp  spline pattern: ring offsets of gear and tube
    double spratio = 1.0;                // -sr  size of one spline offset, in point steps
    bool uppers = true;                  // -dn clears: upper half enabled (validation only)
    bool lowers = true;                  // -up clears: lower half enabled (validation only)
    bool inverse = false;                // -i   reverse every face (cylinder, tube, gear)
    bool cap = false;                    // -c   close the cylinder's top
    bool base = false;                   // -b   close the cylinder's bottom
    bool verbose = false;                // -v   trace the tube and gear builders
    bool quiet = false;                  // -q   silences nothing; only meets -v in a warning
    std::optional<std::string> outpath;  // -o   the file written instead of <shape>.obj: binary STL
                                         //      when it ends in .stl (any case), an object file in
                                         //      .obj; any other path is refused
};

}  // namespace solidforge
