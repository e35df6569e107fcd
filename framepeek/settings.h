// The viewer's settings: one value, filled by the argument scan (driver.h)
// and read, never changed, by the stages after it. The defaults are those
// of a run given no option.
#pragma once

#include "view.h"

#include <optional>
#include <string>

namespace framepeek {

struct Settings {
    std::string filename;                    // -f       object file to read; also names the copy and the image
    View view;                               // -z -x -y -p  the turns and the perspective (view.h)
    int rendertype = 1;                      // -wire 2, -render 3: render type, the colours of the face edges
    bool verbose = false;                    // -v       trace every vertex, face and marker, and "Done!"
    bool quiet = false;                      // -q       no status line and no count line
    bool fit = false;                        // -fit     centre and scale the model to a box diagonal of 180 units before the turn
    bool wavefront = false;                  // -std     read the file by the ordinary Wavefront rules (see wavefront.h)
    std::optional<std::string> picturepath;  // -o      the picture's file: PNG when it ends in .png in any
                                             //         letter case, PPM in .ppm, any other refused before
                                             //         the load; none: named after the input
    bool nocopy = false;                     // -nocopy no copy object file
    std::optional<std::string> picturesize;  // -size   the picture reduced to fit N x N pixels (shrink.h),
                                             //         the value as given; checked before the load
    std::optional<std::string> upaxis;       // -up     the model's axis that is up: x, y, z or auto, the value as given
                                             //         ("y" for -yup, the last of the two wins); stood up before the
                                             //         fit and the turn (upright.h); none: z; checked before the load
    bool shade = false;                      // -shade  faces filled and lit, nearer ones hiding farther ones, instead of their edges (shade.h)
    bool fillview = false;                   // -fill   the picture of the turned model centred and scaled to fill the frame (fill.h)
    bool transparent = false;                // -clear  no grid; in a PNG the background transparent (scene.h)
};

}  // namespace framepeek
