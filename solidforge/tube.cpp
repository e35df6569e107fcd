// The tube: a thick-walled pipe. Its outer wall is an elliptic prism of
// diameters w and d, its bore a circle of diameter `shaft`, both with `fach`
// facets; the spline pattern -1 turns the outer wall by `spratio` facets.
#include "builders.h"
#include "walls.h"

#include <iostream>

namespace solidforge {

namespace {

// Only the pattern -1 turns the outer wall, the same for every ring.
int outerturn(const Settings& s, int)
{
    return s.spattern == -1 ? 1 : 0;
}

void outerring(const Settings& s, double, const Direction* dirs, int r, int p, int end, Vertex* out)
{
    const double w = s.w, d = s.d, z = (s.h / s.facv) * r;
    for (; p < end; ++p)
        *out++ = {dirs[p].c * w / 2, dirs[p].s * d / 2, z};
}

Built buildtube(const Settings& s, int64_t most, WallRecords records)
{
    // facv -1 leaves no ring and so an empty mesh; 0 would give every ring
    // the height h / 0.
    if (s.fach < 0 || s.facv == 0 || s.facv < -1)
        return {Build::badcounts, {}, {}};
    const int64_t points = countproduct(s.fach, int64_t{s.facv} + 1);
    Built built;
    built.status = sizemesh(built.mesh, countproduct(2, points), countproduct(4, points), most);
    if (built.status != Build::done)
        return built;
    std::cout << built.mesh.vertexcount << " points " << built.mesh.facecount << " faces " << s.w << "," << s.d
              << "," << s.h << std::endl;
    built.walls = buildwalls(s, built.mesh, s.fach, {outerturn, outerring}, records);
    return built;
}

}  // namespace

Built mktube(const Settings& s, int64_t most)
{
    return buildtube(s, most, WallRecords::stored);
}

Built mktubebyrule(const Settings& s, int64_t most)
{
    return buildtube(s, most, WallRecords::byrule);
}

}  // namespace solidforge
