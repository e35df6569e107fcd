// The cylinder: a faceted elliptic cylinder centred on the origin, facv + 1
// rings of fach points from z = -h/2 to h/2, optionally closed by a fan at
// the bottom (`base`) and at the top (`cap`).
#include "builders.h"
#include "polar.h"

#include <cmath>
#include <iostream>

namespace solidforge {

using namespace geomesh;

namespace {

// Index of point t of ring r; the bottom centre, if any, comes first.
int ringindex(const Settings& s, int r, int t)
{
    return (s.base ? 1 : 0) + r * s.fach + t % s.fach;
}

void cylindervertices(const Settings& s, Vertex* vert)
{
    const double w = s.w, h = s.h, d = s.d;
    const int fach = s.fach, facv = s.facv;
    int i = 0;
    if (s.base)
        vert[i++] = {0, 0, -h / 2};
    // With no points a ring (fach 0) the rings hold nothing, and facv may be
    // the largest int, which r <= facv would never pass.
    for (int r = 0; r <= facv && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            double a = (360.0 / fach) * t * (pi / 180);
            vert[i++] = {std::cos(a) * (w / 2), std::sin(a) * (d / 2), (h / facv) * r - h / 2};
        }
    }
    if (s.cap)
        vert[i] = {0, 0, h / 2};
}

// A triangle (a, b, c), or (a, c, b) under `inverse`: every face runs
// counter-clockwise seen from outside unless the normals are turned in.
Face wound(bool inverse, int a, int b, int c)
{
    return inverse ? positionsface(a, c, b) : positionsface(a, b, c);
}

void cylinderfaces(const Settings& s, Mesh& mesh)
{
    const int fach = s.fach, facv = s.facv;
    auto ring = [&s](int r, int t) { return ringindex(s, r, t); };
    auto face = [&s](int a, int b, int c) { return wound(s.inverse, a, b, c); };
    Face* const faces = mesh.faces;
    int k = 0;
    for (int t = 0; s.base && t < fach; ++t)
        faces[k++] = face(0, ring(0, t + 1), ring(0, t));
    for (int r = 0; r < facv && fach > 0; ++r) {
        for (int t = 0; t < fach; ++t) {
            int P = ring(r, t), R = ring(r, t + 1);
            int Q = ring(r + 1, t + 1), S = ring(r + 1, t);
            faces[k++] = face(P, R, Q);
            faces[k++] = face(P, Q, S);
        }
    }
    for (int t = 0; s.cap && t < fach; ++t)
        faces[k++] = face(mesh.vertexcount - 1, ring(facv, t), ring(facv, t + 1));
}

}  // namespace

Built mkcylinder(const Settings& s, int64_t most)
{
    // facv 0 would leave a single ring at the height h / 0.
    if (s.facv < 1 || s.fach < 0)
        return {Build::badcounts, {}, {}};
    const int ends = (s.base ? 1 : 0) + (s.cap ? 1 : 0);
    const int64_t ringpoints = countproduct(s.fach, int64_t{s.facv} + 1);
    const int64_t bandfaces = countproduct(2 * int64_t{s.fach}, s.facv);
    Built built;
    built.status = sizemesh(built.mesh, ringpoints + ends, bandfaces + countproduct(s.fach, ends), most);
    if (built.status != Build::done)
        return built;
    std::cout << built.mesh.vertexcount << " points " << built.mesh.facecount << " faces " << s.w << "," << s.d
              << "," << s.h << std::endl;
    cylindervertices(s, built.mesh.vertices);
    cylinderfaces(s, built.mesh);
    return built;
}

}  // namespace solidforge
