// The gear: a prism whose outline is a zigzag of 2 * teeth points, roots and
// tips in turn, on an ellipse of diameters w and d, around a round bore. The
// spline patterns turn single rings of the toothed wall by `spratio` points.
#include "builders.h"
#include "polar.h"
#include "walls.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

// Ramanujan's approximation of the ellipse's circumference, per tooth, times
// the pitch; the diameters are used as they are.
double toothdepth(const Settings& s)
{
    const double w = s.w, d = s.d;
    return (3 * (w + d) - std::sqrt((3 * d + w) * (d + 3 * w))) * pi / s.teeth / 2 * s.pitch;
}

// Offset of ring r in point steps. 1 and -1 alternate (-1 moves the rings
// that 1 leaves); 2 and -2 move every ring but the first and last.
int ringoffset(const Settings& s, int r)
{
    switch (s.spattern) {
    case 1:
        return r % 2 == 0 ? 1 : 0;
    case -1:
        return r % 2 == 0 ? 0 : 1;
    case 2:
    case -2:
        if (s.facv <= 2 || r == 0 || r == s.facv)
            return 0;
        return s.spattern == 2 ? 1 : -1;
    default:
        return 0;
    }
}

// Even points are tooth roots, odd points tooth tips. The radii and the
// ring's height are the same for every point, so worked out once.
void toothring(const Settings& s, double depth, const Direction* dirs, int r, int p, int end, Vertex* out)
{
    const double rx[2] = {s.w / 2 - depth, s.w / 2};
    const double ry[2] = {s.d / 2 - depth, s.d / 2};
    const double z = (s.h / s.facv) * r;
    for (; p < end; ++p)
        *out++ = {dirs[p].c * rx[p % 2], dirs[p].s * ry[p % 2], z};
}

Built buildgear(const Settings& s, int64_t most, WallRecords records)
{
    // facv -1 leaves no ring and so an empty mesh; 0 would give every ring
    // the height h / 0.
    if (s.teeth < 0 || s.facv == 0 || s.facv < -1)
        return {Build::badcounts, {}, {}};
    const int64_t points = countproduct(2 * int64_t{s.teeth}, int64_t{s.facv} + 1);
    Built built;
    built.status = sizemesh(built.mesh, countproduct(2, points), countproduct(4, points), most);
    if (built.status != Build::done)
        return built;
    std::cout << built.mesh.vertexcount << " points " << built.mesh.facecount << " faces " << s.w << "," << s.d
              << "," << s.h << ", lead " << s.spratio << std::endl;
    built.walls = buildwalls(s, built.mesh, 2 * int64_t{s.teeth}, {ringoffset, toothring, toothdepth(s)}, records);
    return built;
}

}  // namespace

Built mkgear(const Settings& s, int64_t most)
{
    return buildgear(s, most, WallRecords::stored);
}

Built mkgearbyrule(const Settings& s, int64_t most)
{
    return buildgear(s, most, WallRecords::byrule);
}

}  // namespace solidforge
