// Points on the axes, where the polar helpers' special cases lie: only the
// origin itself is at distance 0, every other point of an axis is as far
// out as its one coordinate says, on either side, and a turn keeps it so.
#include "polar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geomesh;

namespace {

struct AxisPoint {
    const char* name;
    double x, y;
    double distance;
};

const AxisPoint axispoints[] = {
    {"+x unit", 1, 0, 1},
    {"-x unit", -1, 0, 1},
    {"+y unit", 0, 1, 1},
    {"-y unit", 0, -1, 1},
    {"-x unit, negative zero y", -1, -0.0, 1},
    {"-y unit, negative zero x", -0.0, -1, 1},
    {"-x half", -0.5, 0, 0.5},
    {"-y half", 0, -0.5, 0.5},
    {"-x far", -0x1p40, 0, 0x1p40},
    {"-y near", 0, -0x1p-500, 0x1p-500},
};

}  // namespace

TEST(PolarAxes, RadiusIsTheCoordinatesSize)
{
    for (const AxisPoint& p : axispoints)
        EXPECT_EQ(radius(p.x, p.y), p.distance) << p.name;
}

// A quarter turn about z moves each unit point of the (x, y) plane to the
// next axis, counter-clockwise, at the same distance.
TEST(PolarAxes, QuarterTurnKeepsTheDistance)
{
    struct Case {
        const char* name;
        double x, y;
        double tox, toy;
    };
    const Case cases[] = {
        {"+x to +y", 1, 0, 0, 1},
        {"+y to -x", 0, 1, -1, 0},
        {"-x to -y", -1, 0, 0, -1},
        {"-y to +x", 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        const Vertex r = rotate(c.x, c.y, 0, 90, 0, 0);
        EXPECT_NEAR(r.x, c.tox, 1e-15) << c.name;
        EXPECT_NEAR(r.y, c.toy, 1e-15) << c.name;
        EXPECT_NEAR(r.z, 0, 1e-15) << c.name;
    }
}
