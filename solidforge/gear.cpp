// The gear: a prism whose outline is a zigzag of 2 * teeth points, roots and
// tips in turn, on an ellipse of diameters w and d, around a round bore. The
// spline patterns turn single rings of the toothed wall by `spratio` points.
#include "builders.h"
#include "polar.h"
#include "settings.h"
#include "walls.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

double depth;  // tooth depth of the current build

// Ramanujan's approximation of the ellipse's circumference, per tooth, times
// the pitch; the diameters are used as they are.
double toothdepth()
{
    return (3 * (w + d) - std::sqrt((3 * d + w) * (d + 3 * w))) * pi / teeth / 2 * pitch;
}

// Offset of ring r in point steps. 1 and -1 alternate (-1 moves the rings
// that 1 leaves); 2 and -2 move every ring but the first and last.
int ringoffset(int r)
{
    switch (spattern) {
    case 1:
        return r % 2 == 0 ? 1 : 0;
    case -1:
        return r % 2 == 0 ? 0 : 1;
    case 2:
    case -2:
        if (facv <= 2 || r == 0 || r == facv)
            return 0;
        return spattern == 2 ? 1 : -1;
    default:
        return 0;
    }
}

// Even points are tooth roots, odd points tooth tips.
Vertex toothpoint(Direction dir, int r, int p)
{
    double rx = p % 2 == 0 ? w / 2 - depth : w / 2;
    double ry = p % 2 == 0 ? d / 2 - depth : d / 2;
    return {dir.c * rx, dir.s * ry, (h / facv) * r};
}

}  // namespace

Build mkgear()
{
    // facv -1 leaves no ring and so an empty mesh; 0 would give every ring
    // the height h / 0.
    if (teeth < 0 || facv == 0 || facv < -1)
        return Build::badcounts;
    const int64_t points = countproduct(2 * int64_t{teeth}, int64_t{facv} + 1);
    Build b = sizestore(countproduct(2, points), countproduct(4, points));
    if (b != Build::done)
        return b;
    std::cout << verts << " points " << faces << " faces " << w << "," << d << "," << h
              << ", lead " << spratio << std::endl;
    depth = toothdepth();
    buildwalls(2 * int64_t{teeth}, {ringoffset, toothpoint});
    return Build::done;
}

}  // namespace solidforge
