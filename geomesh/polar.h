// Polar geometry on doubles. Angles are degrees at every interface and
// radians only inside a computation.
#pragma once

#include "mesh.h"

#include <numbers>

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

// Turns (x, y, z) about the z axis, then the x axis, then the y axis, each
// by going to polar form in that plane, adding the turn and coming back.
Vertex rotate(double x, double y, double z, double zturn, double xturn, double yturn);

// Signed area of the triangle 1, 2, 3: positive counter-clockwise with x to
// the right and y up, negative clockwise, 0 on one line.
double area(double x1, double y1, double x2, double y2, double x3, double y3);
