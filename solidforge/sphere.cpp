// The "sphere": a closed elliptic prism centred on the origin. facv - 1 rings
// of fach points, evenly from z = -h/2 to h/2, each end closed by a flat fan
// to a pole in the plane of its ring.
#include "builders.h"
#include "polar.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

// Index of point t of ring r; the bottom pole sits before ring 0.
int ringindex(int fach, int r, int t)
{
    return 1 + r * fach + t % fach;
}

void spherevertices(const Settings& s, Vertex* vert)
{
    const double w = s.w, h = s.h, d = s.d;
    const int fach = s.fach, facv = s.facv;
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
void spherefaces(const Settings& s, Mesh& mesh)
{
    const int fach = s.fach;
    const int top = mesh.vertexcount - 1, last = s.facv - 2;
    auto ring = [fach](int r, int t) { return ringindex(fach, r, t); };
    Face* const face = mesh.faces;
    int k = 0;
    for (int t = 0; t < fach; ++t)
        face[k++] = positionsface(0, ring(0, t), ring(0, t + 1));
    for (int r = 0; r < last && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            int P = ring(r, t), R = ring(r, t + 1);
            int Q = ring(r + 1, t + 1), S = ring(r + 1, t);
            face[k++] = positionsface(P, Q, R);
            face[k++] = positionsface(P, S, Q);
        }
    }
    for (int t = 0; t < fach; ++t)
        face[k++] = positionsface(top, ring(last, t), ring(last, t + 1));
}

}  // namespace

Built mksphere(const Settings& s, int64_t most)
{
    // Two rings at least: with facv 2 the ring step h / (facv - 2) divides
    // by zero, with facv 1 there is no ring for the fans.
    if (s.facv < 3 || s.fach < 0)
        return {Build::badcounts, {}, {}};
    const int64_t ringpoints = countproduct(s.fach, int64_t{s.facv} - 1);
    Built built;
    built.status = sizemesh(built.mesh, ringpoints + 2, countproduct(2, ringpoints), most);
    if (built.status != Build::done)
        return built;
    std::cout << s.fach << " x " << s.facv << " faces " << s.w << "," << s.d << "," << s.h << std::endl;
    spherevertices(s, built.mesh.vertices);
    spherefaces(s, built.mesh);
    return built;
}

}  // namespace solidforge
