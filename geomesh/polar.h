// Polar geometry on doubles. Angles are degrees at every interface and
// radians only inside a computation.
#pragma once

#include "mesh.h"

#include <cmath>
#include <numbers>

namespace geomesh {

// The double nearest to pi; also exactly 4 * atan(1) in double arithmetic.
// Every angle the programs print goes through it, so it must stay this
// double exactly.
constexpr double pi = std::numbers::pi;
static_assert(pi == 3.141592653589793, "pi must stay the double the programs always used");

// Direction of (x, y) from the origin in degrees, 0 <= result <= 360, from
// the +x axis towards +y. Quadrants go through atan of the quotient, so a
// point just below the +x axis can give exactly 360. NaN in, NaN out.
double angle(double x, double y);

// Distance of (x, y) from the origin, straight from the squares.
double radius(double x, double y);

// Degrees become radians by this factor.
constexpr double degree = pi / 180;

// A point of a plane in polar form, its angle in degrees.
struct Polar {
    double angle;
    double radius;
};

// The first half of turn(): (u, v) in polar form, turned by `by` degrees.
inline Polar turnedpolar(double u, double v, double by)
{
    return {angle(u, v) + by, radius(u, v)};
}

// The second half: back from polar form.
inline void frompolar(const Polar& p, double& u, double& v)
{
    u = p.radius * std::cos(p.angle * degree);
    v = p.radius * std::sin(p.angle * degree);
}

// One turn in the plane of (u, v) by `by` degrees, u in the role of the x
// axis: to polar form, the turn added to the angle, and back. Both halves
// are here for a caller that lays two independent turns side by side
// (framepeek/view/view.cpp): the same operations on the same values give the
// same bits, in whatever order the two turns' operations come.
inline void turn(double& u, double& v, double by)
{
    frompolar(turnedpolar(u, v, by), u, v);
}

// Turns (x, y, z) about the z axis, then the x axis, then the y axis, each
// by going to polar form in that plane, adding the turn and coming back.
Vertex rotate(double x, double y, double z, double zturn, double xturn, double yturn);

// Signed area of the triangle 1, 2, 3: positive counter-clockwise with x to
// the right and y up, negative clockwise, 0 on one line.
double area(double x1, double y1, double x2, double y2, double x3, double y3);

}  // namespace geomesh
