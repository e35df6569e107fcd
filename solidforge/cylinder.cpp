// The cylinder: a faceted elliptic cylinder centred on the origin, facv + 1
// rings of fach points from z = -h/2 to h/2, optionally closed by a fan at
// the bottom (`base`) and at the top (`cap`).
#include "builders.h"
#include "mesh.h"
#include "polar.h"
#include "settings.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

// Index of point t of ring r; the bottom centre, if any, comes first.
int ringindex(int r, int t)
{
    return (base ? 1 : 0) + r * fach + t % fach;
}

void cylindervertices()
{
    int i = 0;
    if (base)
        vert[i++] = {0, 0, -h / 2};
    // With no points a ring (fach 0) the rings hold nothing, and facv may be
    // the largest int, which r <= facv would never pass.
    for (int r = 0; r <= facv && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            double a = (360.0 / fach) * t * (pi / 180);
            vert[i++] = {std::cos(a) * (w / 2), std::sin(a) * (d / 2), (h / facv) * r - h / 2};
        }
    }
    if (cap)
        vert[i] = {0, 0, h / 2};
}

// A triangle (a, b, c), or (a, c, b) under `inverse`: every face runs
// counter-clockwise seen from outside unless the normals are turned in.
Face wound(int a, int b, int c)
{
    return inverse ? Face{0, a, c, b} : Face{0, a, b, c};
}

void cylinderfaces()
{
    int k = 0;
    for (int t = 0; base && t < fach; ++t)
        face[k++] = wound(0, ringindex(0, t + 1), ringindex(0, t));
    for (int r = 0; r < facv && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            int P = ringindex(r, t), R = ringindex(r, t + 1);
            int Q = ringindex(r + 1, t + 1), S = ringindex(r + 1, t);
            face[k++] = wound(P, R, Q);
            face[k++] = wound(P, Q, S);
        }
    }
    for (int t = 0; cap && t < fach; ++t)
        face[k++] = wound(verts - 1, ringindex(facv, t), ringindex(facv, t + 1));
}

}  // namespace

Build mkcylinder()
{
    // facv 0 would leave a single ring at the height h / 0.
    if (facv < 1 || fach < 0)
        return Build::badcounts;
    const int ends = (base ? 1 : 0) + (cap ? 1 : 0);
    const int64_t ringpoints = countproduct(fach, int64_t{facv} + 1);
    const int64_t bandfaces = countproduct(2 * int64_t{fach}, facv);
    Build b = sizestore(ringpoints + ends, bandfaces + countproduct(fach, ends));
    if (b != Build::done)
        return b;
    std::cout << verts << " points " << faces << " faces " << w << "," << d << "," << h << std::endl;
    cylindervertices();
    cylinderfaces();
    return Build::done;
}

}  // namespace solidforge
