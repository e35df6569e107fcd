// The tube: a thick-walled pipe. Its outer wall is an elliptic prism of
// diameters w and d, its bore a circle of diameter `shaft`, both with `fach`
// facets; the spline pattern -1 turns the outer wall by `spratio` facets.
#include "builders.h"
#include "settings.h"
#include "walls.h"

#include <iostream>

namespace solidforge {

namespace {

// Only the pattern -1 turns the outer wall, the same for every ring.
int outerturn(int)
{
    return spattern == -1 ? 1 : 0;
}

Vertex outerpoint(Direction dir, int r, int)
{
    return {dir.c * w / 2, dir.s * d / 2, (h / facv) * r};
}

}  // namespace

Build mktube()
{
    // facv -1 leaves no ring and so an empty mesh; 0 would give every ring
    // the height h / 0.
    if (fach < 0 || facv == 0 || facv < -1)
        return Build::badcounts;
    const int64_t points = countproduct(fach, int64_t{facv} + 1);
    Build b = sizestore(countproduct(2, points), countproduct(4, points));
    if (b != Build::done)
        return b;
    std::cout << verts << " points " << faces << " faces " << w << "," << d << "," << h << std::endl;
    buildwalls(fach, {outerturn, outerpoint});
    return Build::done;
}

}  // namespace solidforge
