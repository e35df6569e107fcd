// The "sphere": a closed elliptic prism centred on the origin. facv - 1 rings
// of fach points, evenly from z = -h/2 to h/2, each end closed by a flat fan
// to a pole in the plane of its ring.
#include "builders.h"
#include "mesh.h"
#include "polar.h"
#include "settings.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

// Index of point t of ring r; the bottom pole sits before ring 0.
int ringindex(int r, int t)
{
    return 1 + r * fach + t % fach;
}

void spherevertices()
{
    const int rings = facv - 1;
    int i = 0;
    vert[i++] = {0, 0, -h / 2};
    // With no points a ring (fach 0) the rings hold nothing, and there may
    // be two billion of them.
    for (int r = 0; r < rings && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            double a = (360.0 / fach) * t * (pi / 180);
            vert[i++] = {std::cos(a) * (w / 2), std::sin(a) * (d / 2), (h / (facv - 2)) * r - h / 2};
        }
    }
    vert[i] = {0, 0, h / 2};
}

// The bottom fan and the bands run clockwise seen from outside, the top fan
// counter-clockwise. The top fan looks wound the wrong way round but is kept
// so on purpose: it is the winding this shape has always had, and the files
// made with it, and whatever reads them, depend on it.
void spherefaces()
{
    const int top = verts - 1, last = facv - 2;
    int k = 0;
    for (int t = 0; t < fach; ++t)
        face[k++] = {0, 0, ringindex(0, t), ringindex(0, t + 1)};
    for (int r = 0; r < last && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            int P = ringindex(r, t), R = ringindex(r, t + 1);
            int Q = ringindex(r + 1, t + 1), S = ringindex(r + 1, t);
            face[k++] = {0, P, Q, R};
            face[k++] = {0, P, S, Q};
        }
    }
    for (int t = 0; t < fach; ++t)
        face[k++] = {0, top, ringindex(last, t), ringindex(last, t + 1)};
}

}  // namespace

Build mksphere()
{
    // Two rings at least: with facv 2 the ring step h / (facv - 2) divides
    // by zero, with facv 1 there is no ring for the fans.
    if (facv < 3 || fach < 0)
        return Build::badcounts;
    const int64_t ringpoints = countproduct(fach, int64_t{facv} - 1);
    Build b = sizestore(ringpoints + 2, countproduct(2, ringpoints));
    if (b != Build::done)
        return b;
    std::cout << fach << " x " << facv << " faces " << w << "," << d << "," << h << std::endl;
    spherevertices();
    spherefaces();
    return Build::done;
}

}  // namespace solidforge
