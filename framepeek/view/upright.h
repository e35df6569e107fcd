// -up AXIS (and -yup, another name for -up y): the model's axis that is up,
// stood up in a view whose up is +z. Each choice is a turn, not a mirror, so
// a face's corners keep their sense of winding and its front stays its
// front:
//   z  the identity, the view as it is;
//   y  the quarter turn about x that takes +y to +z and +z to -y:
//      (x, y, z) is taken as (x, -z, y), as most modelling tools and games
//      write their models;
//   x  the quarter turn about y that takes +x to +z and +z to -x:
//      (x, y, z) is taken as (-z, y, x);
//   auto  one of the three, chosen from the model by chooseup below.
// Refused: any other value ("X", "+y", "", "auto " ...), before anything
// is read.
#pragma once

#include "mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace framepeek {

using namespace geomesh;

enum class Up { z,
                y,
                x,
                fromshape };

// The axis a value of -up names, or none for a value it refuses.
std::optional<Up> readup(std::string_view text);

// The axis the settings ask for: -up's (or -yup's) last value, z when
// neither was given. The value was checked before the load.
Up upsetting(const std::optional<std::string>& given);

// The letter of a fixed axis, as the "Up:" line of -up auto gives it.
const char* upname(Up up);

// The point as `up` (z, y or x) takes it. Only negations and swaps: every
// bit of the three values is kept but a sign.
inline Vertex standup(Up up, const Vertex& p)
{
    switch (up) {
    case Up::y:
        return {p.x, -p.z, p.y};
    case Up::x:
        return {-p.z, p.y, p.x};
    default:
        return p;
    }
}

// Every point of v[0, n) stood up as `up` (z, y or x) takes it.
void standall(Up up, Vertex* v, int n);

// Where the mesh came from, as the reader tells it: STL files are +z up by
// the printers' convention.
enum class Origin { objectfile,
                    stl };

// -up auto's choice, one of z, y, x, from the box of the finite points of
// v[0, nverts) (as -fit takes it) and the faces whose corners name them:
//   1. an STL file: z, the printers' convention;
//   2. no finite point, or all on one spot: z (nothing to turn);
//   3. a plate, a box at least three times as wide along each other axis as
//      it is thick along one: that axis, so that it lies flat (a build
//      plate, a tile, a coin);
//   4. a stand: the axis whose lowest plane of the box holds more area of
//      flat faces (all three corners exactly on the plane, all finite) than
//      its highest plane does, by the largest share of the box's
//      cross-section across it, at least a tenth. A model stands on its flat
//      base, and a box, flat on every side, tells nothing;
//   5. a prism: the one axis whose lowest and highest planes both hold
//      flat faces over at least a quarter of the cross-section (a gear, a
//      cylinder closed at both ends), when no other axis's planes do;
//   6. else y, the modelling tools' and games' convention.
// Ties, in 3 and 4, go to y, then z, then x. Exact: every comparison is of
// the stored coordinates as they are, the areas are summed in the faces'
// order, so the choice depends on nothing else. One pass over the points,
// and unless a plate decides, one over the faces.
Up chooseup(const Vertex* v, int nverts, const Face* f, int nfaces, Origin origin);

// The upright stage of a run: every point of the mesh stood up by `up`, or
// under Up::fromshape by the axis chosen from the mesh (chooseup), which is
// then named on its line, "Up: y", unless quiet.
void standmodel(Mesh& mesh, Up up, bool quiet, Origin origin);

}  // namespace framepeek
