#include "walls.h"

#include "polar.h"
#include "settings.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <vector>

namespace solidforge {

using namespace geomesh;

namespace {

// Rings whose offsets are equal have equal angles, so the cosines and sines
// of a ring are worked out once for each offset that occurs and then reused:
// the same arguments give the same values, and most rings need no cosine.
std::vector<Direction> outerdirections(int n, int offset)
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

// The bore follows a circle of diameter `shaft`; inverted, it becomes an
// ellipse lying shaft / 2 beyond the outer wall on both axes.
Vertex borepoint(Direction dir, int r, int)
{
    double rx = inverse ? (shaft + w) / 2 : shaft / 2;
    double ry = inverse ? (shaft + d) / 2 : shaft / 2;
    return {dir.c * rx, dir.s * ry, (facv - r) * (h / facv)};
}

void buildring(const std::vector<Direction>& dirs, int& i, int r, Vertex (*point)(Direction, int, int))
{
    const int n = static_cast<int>(dirs.size());
    for (int p = 0; p < n; ++p, ++i) {
        if (verbose)
            std::cout << "processing point " << i << "(" << p << "," << r << ")...";
        vert[i] = point(dirs[p], r, p);
        if (verbose)
            std::cout << " Done." << std::endl;
    }
    if (verbose)
        std::cout << " X Done." << std::endl;
}

void buildouterwall(int n, OuterWall outer)
{
    std::map<int, std::vector<Direction>> byoffset;
    int i = 0;
    for (int r = 0; r <= facv; ++r) {
        const int o = outer.offset(r);
        auto found = byoffset.find(o);
        if (found == byoffset.end())
            found = byoffset.emplace(o, outerdirections(n, o)).first;
        buildring(found->second, i, r, outer.point);
    }
    if (verbose)
        std::cout << " Y Done." << std::endl;
}

void buildborewall(int n)
{
    const std::vector<Direction> dirs = boredirections(n);
    int i = (facv + 1) * n;
    for (int r = 0; r <= facv; ++r)
        buildring(dirs, i, r, borepoint);
    if (verbose)
        std::cout << " Y Done." << std::endl;
}

// Quad (R, p) has its corners on column p and the next one around, on ring R
// and the next one up the solid; the ring after the last is ring 0.
void buildquads(int n)
{
    const int rings = 2 * (facv + 1);
    for (int R = 0; R < rings; ++R) {
        const int up = R + 1 == rings ? 0 : R + 1;
        for (int p = 0; p < n; ++p) {
            const int next = p + 1 == n ? 0 : p + 1;
            const int tl = R * n + p, tr = R * n + next;
            const int bl = up * n + p, br = up * n + next;
            const int k = 2 * (R * n + p);
            if (verbose)
                std::cout << "face " << k << " tl " << tl << " tr " << tr << " bl " << bl
                          << " br " << br << std::endl;
            if (inverse) {
                face[k] = {0, tl, br, tr};
                face[k + 1] = {0, tl, bl, br};
            } else {
                face[k] = {0, tl, tr, br};
                face[k + 1] = {0, tl, br, bl};
            }
        }
    }
}

}  // namespace

// An empty store holds nothing to build, however many points a ring would
// have (2 * teeth may be past the end of int) or rings there would be (facv
// may be anything up to the end of int); only the trace still tells of each
// ring and wall, as the building would with no points or no rings.
void traceemptywalls()
{
    for (int wall = 0; wall < 2; ++wall) {
        for (int64_t r = 0; r <= facv; ++r)
            std::cout << " X Done." << std::endl;
        std::cout << " Y Done." << std::endl;
    }
}

void buildwalls(int64_t n, OuterWall outer)
{
    const bool empty = verts == 0;
    if (empty && verbose)
        traceemptywalls();
    // A store that holds n points on every ring keeps n, and every index and
    // face number below, within int.
    if (!empty) {
        buildouterwall(static_cast<int>(n), outer);
        buildborewall(static_cast<int>(n));
    }
    if (verbose)
        std::cout << " N Done." << std::endl
                  << "processing mesh..." << std::endl;
    if (!empty)
        buildquads(static_cast<int>(n));
    if (verbose)
        std::cout << "Done!" << std::endl;
}

}  // namespace solidforge
