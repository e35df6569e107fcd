// The two-wall solid that the tube and the gear share. 2 * (facv + 1) rings
// of n points, ring after ring: the outer wall rises from z = 0 to h, the bore
// wall comes back down from h to 0, and quads join each ring to the next, the
// last back to the first, so that the top and bottom annuli close the solid.
#pragma once

#include "builders.h"
#include "mesh.h"
#include "settings.h"

#include <cstdint>
#include <vector>

namespace solidforge {

using namespace geomesh;

// The cosine and sine of a point's angle.
struct Direction {
    double c;
    double s;
};

// How a shape makes its outer wall. Point p of ring r lies at the angle
// (360 / n) * (spratio * offset(r) + p) degrees; `ring` turns the
// directions dirs[p] ... dirs[end - 1] of those angles into the ring's
// points p ... end - 1, stored from `out` on. `depth` is what the shape's
// points need beyond the settings: the gear's tooth depth; the tube's
// points take none.
struct OuterWall {
    int (*offset)(const Settings& s, int r);
    void (*ring)(const Settings& s, double depth, const Direction* dirs, int r, int p, int end, Vertex* out);
    double depth = 0;
};

// The bore follows a circle of diameter `shaft`; inverted, it becomes an
// ellipse lying shaft / 2 beyond the outer wall on both axes. Its radii are
// worked out once, the same values for every point.
struct Bore {
    double rx;
    double ry;
    double h;
    int facv;

    explicit Bore(const Settings& s)
        : rx(s.inverse ? (s.shaft + s.w) / 2 : s.shaft / 2),
          ry(s.inverse ? (s.shaft + s.d) / 2 : s.shaft / 2),
          h(s.h),
          facv(s.facv)
    {
    }

    // Points p ... end - 1 of bore ring r, as OuterWall::ring makes them.
    void ring(const Direction* dirs, int r, int p, int end, Vertex* out) const
    {
        const double z = (facv - r) * (h / facv);
        for (; p < end; ++p)
            *out++ = {dirs[p].c * rx, dirs[p].s * ry, z};
    }
};

// What makes any of the walls' points, worked out once: the settings, the
// directions of each outer ring (shared by the rings of one offset) and the
// bore's. n points a ring, every point number within int.
struct WallPoints {
    Settings s;
    OuterWall outer;
    int n;
    std::vector<std::vector<Direction>> outerdirs;  // one set for each offset that occurs
    std::vector<int> ringdirs;                      // ring r's set: an index into outerdirs
    std::vector<Direction> boredirs;
    Bore bore;
};

// Points first ... first + count - 1 of the walls into `out`: the same
// points buildwalls stores, for a writer that makes them as it goes
// (VertexRule, objectfile.h).
void makewallpoints(const WallPoints& walls, int first, int count, Vertex* out);

// Which of the mesh's arrays the walls fill.
enum class WallRecords {
    stored,  // both
    byrule,  // neither: the points and faces are left unset, for
             // makewallpoints and the grid (quadgrid.h) to make when they
             // are written (and untraced: a run with the trace stores them)
};

// Fills `mesh`, already sized for n points a ring, with both walls and
// their faces, tracing each step under `verbose`, and returns the faces'
// grid and what makes the points (a grid of no faces and no points for an
// empty mesh). An empty mesh (no points a ring, or facv -1 and so no ring)
// costs nothing whatever n is.
Walls buildwalls(const Settings& s, Mesh& mesh, int64_t n, OuterWall outer,
                 WallRecords records = WallRecords::stored);

}  // namespace solidforge
