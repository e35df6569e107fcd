/*
 * Polar conversions that settle the axes before dividing, a rotation made of three plane turns,
 * and a triangle's signed area from its cross products.
 */
#include "polar.h"

#include <cmath>

namespace geomesh {

double angle(double x, double y)
{
    if (x == 0 && y == 0)
        return 0;
    if (x == 0 && y > 0)
        return 90;
    if (x == 0 && y < 0)
        return 270;
    if (x > 0 && y == 0)
        return 0;
    if (x < 0 && y == 0)
        return 180;
    double d = std::atan(y / x) * 180 / pi;
    if (x > 0 && y > 0)
        return d;
    // atan gives -90 to 90 here, so one shift serves both: (-1, 1) gives -45 + 180 = 135.
    if (x < 0)
        return d + 180;  // both left quadrants
    if (x > 0 && y < 0)
        return d + 360;
    return d;  // a NaN argument: d is NaN too
}

double radius(double x, double y)
{
    if (x == 0 && y == 0)
        return 0;
    return std::sqrt(y * y + x * x);
}

Vertex rotate(double x, double y, double z, double zturn, double xturn, double yturn)
{
    // Each turn works on the coordinates the one before it wrote, so swapping turns changes the
    // result.
    turn(x, y, zturn);
    turn(z, y, xturn);
    turn(x, z, yturn);
    return {x, y, z};
}

double area(double x1, double y1, double x2, double y2, double x3, double y3)
{
    double s = x1 * y2 + x2 * y3;
    s = x3 * y1 + s;
    s = s - x2 * y1;
    s = s - x3 * y2;
    s = s - x1 * y3;
    return s / 2;
}

}  // namespace geomesh
