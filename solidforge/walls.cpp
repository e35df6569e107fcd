#include "walls.h"

#include "builders.h"
#include "polar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace solidforge {

using namespace geomesh;

namespace {

// Rings whose offsets are equal have equal angles, so the cosines and sines
// of a ring are worked out once for each offset that occurs and then reused:
// the same arguments give the same values, and most rings need no cosine.
std::vector<Direction> outerdirections(double spratio, int n, int offset)
{
    std::vector<Direction> dirs(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        double a = (360.0 / n) * (spratio * offset + p) * (pi / 180);
        dirs[p] = {std::cos(a), std::sin(a)};
    }
    return dirs;
}

// The bore's angles have no offset at all.
std::vector<Direction> boredirections(int n)
{
    std::vector<Direction> dirs(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        double a = (360.0 / n) * p * (pi / 180);
        dirs[p] = {std::cos(a), std::sin(a)};
    }
    return dirs;
}

// Points p ... end - 1 of ring R of the solid, the outer wall's rings
// first, then the bore's.
void ringpoints(const WallPoints& w, int R, int p, int end, Vertex* out)
{
    const int rings = w.s.facv + 1;
    if (R < rings)
        w.outer.ring(w.s, w.outer.depth, w.outerdirs[w.ringdirs[R]].data(), R, p, end, out);
    else
        w.bore.ring(w.boredirs.data(), R - rings, p, end, out);
}

// The trace of a wall's ring r of n points, the first of them point i of
// the solid; the wall's last ring ends the wall's trace. The trace names no
// value, so it may follow the ring's making.
void tracering(int i, int r, int n, bool last)
{
    for (int p = 0; p < n; ++p, ++i)
        std::cout << "processing point " << i << "(" << p << "," << r << ")... Done." << std::endl;
    std::cout << " X Done." << std::endl;
    if (last)
        std::cout << " Y Done." << std::endl;
}

// Both walls' rings into vert, ring by ring.
void buildpoints(const WallPoints& w, Vertex* vert)
{
    const int rings = w.s.facv + 1;
    for (int R = 0; R < 2 * rings; ++R) {
        ringpoints(w, R, 0, w.n, vert + R * w.n);
        const int r = R < rings ? R : R - rings;
        if (w.s.verbose)
            tracering(R * w.n, r, w.n, r == w.s.facv);
    }
}

// Rings whose offsets are equal share one set of directions. Held by
// index, so that the points' maker stays valid wherever it is copied.
WallPoints wallpoints(const Settings& s, int n, const OuterWall& outer)
{
    WallPoints w{s, outer, n, {}, {}, boredirections(n), Bore(s)};
    std::map<int, int> byoffset;
    for (int r = 0; r <= s.facv; ++r) {
        const int o = outer.offset(s, r);
        auto found = byoffset.find(o);
        if (found == byoffset.end()) {
            found = byoffset.emplace(o, static_cast<int>(w.outerdirs.size())).first;
            w.outerdirs.push_back(outerdirections(s.spratio, n, o));
        }
        w.ringdirs.push_back(found->second);
    }
    return w;
}

// Every quad's faces in order; the trace names the corners by their
// 0-based positions.
void buildquads(bool verbose, const QuadGrid& g, Face* face)
{
    for (int R = 0; R < g.rings; ++R) {
        for (int p = 0; p < g.n; ++p) {
            const Quad q = quadat(g, R, p);
            const int k = 2 * (R * g.n + p);
            if (verbose)
                std::cout << "face " << k << " tl " << q.tl << " tr " << q.tr << " bl " << q.bl << " br " << q.br
                          << std::endl;
            quadfaces(g, q, face + k);
        }
    }
}

// An empty mesh holds nothing to build, however many points a ring would
// have (2 * teeth may be past the end of int) or rings there would be (facv
// may be anything up to the end of int); only the trace still tells of each
// ring and wall, as the building would with no points or no rings.
void traceemptywalls(int facv)
{
    for (int wall = 0; wall < 2; ++wall) {
        for (int64_t r = 0; r <= facv; ++r)
            std::cout << " X Done." << std::endl;
        std::cout << " Y Done." << std::endl;
    }
}

// The grid of a mesh that buildwalls fills with n points a ring.
QuadGrid wallgrid(const Settings& s, const Mesh& mesh, int64_t n)
{
    if (mesh.vertexcount == 0)
        return {};
    return {static_cast<int>(n), 2 * (s.facv + 1), s.inverse};
}

}  // namespace

// A batch may begin and end halfway through a ring, and span rings.
void makewallpoints(const WallPoints& w, int first, int count, Vertex* out)
{
    for (int R = first / w.n, p = first % w.n; count > 0; ++R, p = 0) {
        const int end = std::min(w.n, p + count);
        ringpoints(w, R, p, end, out);
        out += end - p;
        count -= end - p;
    }
}

Walls buildwalls(const Settings& s, Mesh& mesh, int64_t n, OuterWall outer, WallRecords records)
{
    const bool empty = mesh.vertexcount == 0;
    Walls walls{wallgrid(s, mesh, n), nullptr};
    if (empty && s.verbose)
        traceemptywalls(s.facv);
    // A mesh that holds n points on every ring keeps n, and every index and
    // face number below, within int.
    if (!empty) {
        walls.points = std::make_shared<const WallPoints>(wallpoints(s, static_cast<int>(n), outer));
        if (records == WallRecords::stored)
            buildpoints(*walls.points, mesh.vertices);
    }
    if (s.verbose)
        std::cout << " N Done." << std::endl
                  << "processing mesh..." << std::endl;
    if (!empty && records == WallRecords::stored)
        buildquads(s.verbose, walls.grid, mesh.faces);
    if (s.verbose)
        std::cout << "Done!" << std::endl;
    return walls;
}

}  // namespace solidforge
