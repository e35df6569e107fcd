// The two-wall solid that the tube and the gear share. 2 * (facv + 1) rings
// of n points, ring after ring: the outer wall rises from z = 0 to h, the bore
// wall comes back down from h to 0, and quads join each ring to the next, the
// last back to the first, so that the top and bottom annuli close the solid.
#pragma once

#include "builders.h"
#include "mesh.h"
#include "settings.h"

#include <cstdint>

namespace solidforge {

using namespace geomesh;

// The cosine and sine of a point's angle.
struct Direction {
    double c;
    double s;
};

// How a shape makes its outer wall. Point p of ring r lies at the angle
// (360 / n) * (spratio * offset(r) + p) degrees; `point` turns the direction
// of that angle into the vertex. `depth` is what the shape's points need
// beyond the settings: the gear's tooth depth; the tube's points take none.
struct OuterWall {
    int (*offset)(const Settings& s, int r);
    Vertex (*point)(const Settings& s, double depth, Direction dir, int r, int p);
    double depth = 0;
};

// Faces first ... first + count - 1 of the grid into `out`: the same faces
// buildwalls stores, for a writer that makes them as it goes (FaceRule,
// objectfile.h).
void makequads(const QuadGrid& grid, int first, int count, Face* out);

// Which of the mesh's arrays the walls fill.
enum class WallFaces {
    stored,  // both
    byrule,  // the points alone, the faces left unset for makequads to make
             // when they are written (and untraced: a run with the trace
             // stores them)
};

// Fills `mesh`, already sized for n points a ring, with both walls and
// their faces, tracing each step under `verbose`, and returns the faces'
// grid (one of no faces for an empty mesh). An empty mesh (no points a
// ring, or facv -1 and so no ring) costs nothing whatever n is.
QuadGrid buildwalls(const Settings& s, Mesh& mesh, int64_t n, OuterWall outer, WallFaces faces = WallFaces::stored);

}  // namespace solidforge
