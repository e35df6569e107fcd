#include "walls.h"

#include "builders.h"
#include "polar.h"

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
    Vertex point(Direction dir, int r) const { return {dir.c * rx, dir.s * ry, (facv - r) * (h / facv)}; }
};

// The ring's points from vert[i] on, each point(dir, r, p); i ends past
// them. A template, so that the bore's point is worked out in the loop
// rather than called for each point.
template <class Point>
void buildring(bool verbose, const std::vector<Direction>& dirs, Vertex* vert, int& i, int r, Point point)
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

void buildouterwall(const Settings& s, Vertex* vert, int n, const OuterWall& outer)
{
    std::map<int, std::vector<Direction>> byoffset;
    const auto point = [&s, &outer](Direction dir, int r, int p) { return outer.point(s, outer.depth, dir, r, p); };
    int i = 0;
    for (int r = 0; r <= s.facv; ++r) {
        const int o = outer.offset(s, r);
        auto found = byoffset.find(o);
        if (found == byoffset.end())
            found = byoffset.emplace(o, outerdirections(s.spratio, n, o)).first;
        buildring(s.verbose, found->second, vert, i, r, point);
    }
    if (s.verbose)
        std::cout << " Y Done." << std::endl;
}

void buildborewall(const Settings& s, Vertex* vert, int n)
{
    const std::vector<Direction> dirs = boredirections(n);
    const Bore bore(s);
    const auto point = [&bore](Direction dir, int r, int) { return bore.point(dir, r); };
    int i = (s.facv + 1) * n;
    for (int r = 0; r <= s.facv; ++r)
        buildring(s.verbose, dirs, vert, i, r, point);
    if (s.verbose)
        std::cout << " Y Done." << std::endl;
}

// The two faces of quad (R, p), which has its corners on column p and the
// next one around, on ring R and the next one up the solid; the ring after
// the last is ring 0.
struct Quad {
    int tl, tr, bl, br;
};

Quad quadat(const QuadGrid& g, int R, int p)
{
    const int up = R + 1 == g.rings ? 0 : R + 1;
    const int next = p + 1 == g.n ? 0 : p + 1;
    return {R * g.n + p, R * g.n + next, up * g.n + p, up * g.n + next};
}

void quadfaces(const QuadGrid& g, const Quad& q, Face out[2])
{
    if (g.inverse) {
        out[0] = positionsface(q.tl, q.br, q.tr);
        out[1] = positionsface(q.tl, q.bl, q.br);
    } else {
        out[0] = positionsface(q.tl, q.tr, q.br);
        out[1] = positionsface(q.tl, q.br, q.bl);
    }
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

// A batch may begin and end halfway through a quad; whole quads are put
// straight into `out`.
void makequads(const QuadGrid& grid, int first, int count, Face* out)
{
    if (count <= 0)
        return;
    int k = first;
    const int end = first + count;
    int R = k / 2 / grid.n, p = k / 2 % grid.n;
    const auto nextquad = [&grid, &R, &p] {
        if (++p == grid.n)
            p = 0, ++R;
    };
    Face pair[2];
    if (k % 2 == 1) {
        quadfaces(grid, quadat(grid, R, p), pair);
        *out++ = pair[1];
        ++k;
        nextquad();
    }
    for (; end - k >= 2; k += 2, out += 2, nextquad())
        quadfaces(grid, quadat(grid, R, p), out);
    if (k < end) {
        quadfaces(grid, quadat(grid, R, p), pair);
        *out = pair[0];
    }
}

QuadGrid buildwalls(const Settings& s, Mesh& mesh, int64_t n, OuterWall outer, WallFaces faces)
{
    const bool empty = mesh.vertexcount == 0;
    const QuadGrid grid = wallgrid(s, mesh, n);
    if (empty && s.verbose)
        traceemptywalls(s.facv);
    // A mesh that holds n points on every ring keeps n, and every index and
    // face number below, within int.
    if (!empty) {
        buildouterwall(s, mesh.vertices, static_cast<int>(n), outer);
        buildborewall(s, mesh.vertices, static_cast<int>(n));
    }
    if (s.verbose)
        std::cout << " N Done." << std::endl
                  << "processing mesh..." << std::endl;
    if (!empty && faces == WallFaces::stored)
        buildquads(s.verbose, grid, mesh.faces);
    if (s.verbose)
        std::cout << "Done!" << std::endl;
    return grid;
}

}  // namespace solidforge
