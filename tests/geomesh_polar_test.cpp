// The polar helpers on the points whose results are known exactly, and
// rotate against the plain plane rotations it must agree with.
#include "polar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace geomesh;

namespace {

struct Planar {
    const char* name;
    double x, y;
    // Compared with EXPECT_EQ, so it must match to the last bit, except that -0.0 passes for 0.
    double expect;
};

struct Turn {
    const char* name;
    // The turns are in degrees and stand in the order rotate takes and applies them: about z, then
    // x, then y.
    double x, y, z, zturn, xturn, yturn;
    Vertex expect;
};

// u' = u cos - v sin, v' = u sin + v cos in the plane of (u, v).
void planeturn(double& u, double& v, double degrees)
{
    double r = degrees * pi / 180;
    // Kept apart from u because the next line still needs the old u: turning (1, 0) by 90 must
    // give v = 1, and with u already overwritten by about 0 it would give 0.
    double nu = u * std::cos(r) - v * std::sin(r);
    v = u * std::sin(r) + v * std::cos(r);
    u = nu;
}

}  // namespace

TEST(Polar, PiIsFourTimesTheArcTangentOfOne)
{
    EXPECT_EQ(pi, 4 * std::atan(1.0));
}

TEST(Polar, AngleByQuadrantAndAxis)
{
    // The last row shows that 360 itself can come back: about -5.7e-15 degrees plus 360 lies
    // nearer to 360 than to the next double below, some 5.7e-14 away.
    const Planar cases[] = {
        {"origin", 0, 0, 0},
        {"negative zero origin", -0.0, -0.0, 0},
        {"up the y axis", 0, 5, 90},
        {"down the y axis", 0, -5, 270},
        {"negative zero x, y up", -0.0, 5, 90},
        {"along +x", 5, 0, 0},
        {"along -x", -5, 0, 180},
        {"along -x, negative zero y", -5, -0.0, 180},
        {"first quadrant", 1, 1, 45},
        {"second quadrant", -1, 1, 135},
        {"third quadrant", -1, -1, 225},
        {"fourth quadrant", 1, -1, 315},
        {"just below +x rounds to 360", 1, -1e-16, 360},
    };
    for (const Planar& c : cases)
        EXPECT_EQ(angle(c.x, c.y), c.expect) << c.name;
}

TEST(Polar, AngleGoesThroughTheQuotient)
{
    // Last bits that atan2, or degrees taken as atan * (180 / pi), would
    // change: 113.1985905136482 and 267.70938995736151.
    const Planar cases[] = {
        {"second quadrant", -3, 7, 113.19859051364818},
        {"third quadrant", -0.1, -2.5, 267.70938995736145},
        {"fourth quadrant", 12.5, -0.001, 359.99541633764875},
    };
    for (const Planar& c : cases)
        EXPECT_EQ(angle(c.x, c.y), c.expect) << c.name;
}

TEST(Polar, AngleOfNaNIsNaN)
{
    EXPECT_TRUE(std::isnan(angle(NAN, 1)));
    EXPECT_TRUE(std::isnan(angle(-1, NAN)));
}

TEST(Polar, Radius)
{
    const Planar cases[] = {
        {"3 4 5", 3, 4, 5},
        {"both negative", -3, -4, 5},
        {"origin", 0, 0, 0},
        {"negative zero", -0.0, 0, 0},
        {"on an axis", 0, -2.5, 2.5},
    };
    for (const Planar& c : cases)
        EXPECT_EQ(radius(c.x, c.y), c.expect) << c.name;
    // The table cannot see this, since -0.0 == 0 holds.
    EXPECT_FALSE(std::signbit(radius(-0.0, 0)));
    // The square of 1e200 is past the largest double, about 1.8e308, so the sum is infinite where
    // std::hypot would give about 1.4e200.
    EXPECT_EQ(radius(1e200, 1e200), INFINITY) << "no scaling against overflow";
}

TEST(Polar, RotateQuarterTurns)
{
    // In the last row z takes +x to +y, then x takes +y to -z. With x first, the point would stay
    // on its axis and end at +y.
    const Turn cases[] = {
        {"no turn", 1, 2, 3, 0, 0, 0, {1, 2, 3}},
        {"z turns +x towards +y", 1, 0, 0, 90, 0, 0, {0, 1, 0}},
        {"x turns +z towards +y", 0, 0, 1, 0, 90, 0, {0, 1, 0}},
        {"y turns +x towards +z", 1, 0, 0, 0, 0, 90, {0, 0, 1}},
        {"z half turn", 2, 0, 5, 180, 0, 0, {-2, 0, 5}},
        {"the three in order", 1, 0, 0, 90, 90, 0, {0, 0, -1}},
    };
    for (const Turn& c : cases) {
        Vertex r = rotate(c.x, c.y, c.z, c.zturn, c.xturn, c.yturn);
        // A tolerance is needed because the cosine of 90 degrees comes out near 6e-17, not 0.
        EXPECT_NEAR(r.x, c.expect.x, 1e-15) << c.name;
        EXPECT_NEAR(r.y, c.expect.y, 1e-15) << c.name;
        EXPECT_NEAR(r.z, c.expect.z, 1e-15) << c.name;
    }
}

TEST(Polar, RotateGoesThePolarRoute)
{
    // The plane rotations would give 2 back exactly.
    Vertex r = rotate(1, 2, 3, 0, 0, 0);
    // Exact, since the 1e-15 allowed above would let 2 pass as well.
    EXPECT_EQ(r.y, 1.9999999999999996);
}

TEST(Polar, RotateAgreesWithPlaneRotations)
{
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> coord(-500, 500), turn(-720, 720);
    for (int i = 0; i < 2000; ++i) {
        double x = coord(gen), y = coord(gen), z = coord(gen);
        double zt = turn(gen), xt = turn(gen), yt = turn(gen);
        // Called before the plane turns, which overwrite x, y and z in place.
        Vertex r = rotate(x, y, z, zt, xt, yt);
        planeturn(x, y, zt);
        // With z passed first, a positive turn takes +z towards +y; swapping the two would reverse
        // it.
        planeturn(z, y, xt);
        planeturn(x, z, yt);
        EXPECT_NEAR(r.x, x, 1e-10);
        EXPECT_NEAR(r.y, y, 1e-10);
        EXPECT_NEAR(r.z, z, 1e-10);
    }
}

TEST(Polar, AreaSignTellsTheWinding)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2, x3, y3;
        double expect;
    };
    // The shifted triangle has legs 4 and 3, so 12 / 2 = 6.
    const Case cases[] = {
        {"counter-clockwise", 0, 0, 1, 0, 0, 1, 0.5},
        {"clockwise", 0, 0, 0, 1, 1, 0, -0.5},
        {"on one line", 0, 0, 1, 1, 2, 2, 0},
        {"shifted counter-clockwise", 10, 10, 14, 10, 10, 13, 6},
        {"one point three times", 5, -2, 5, -2, 5, -2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(area(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.expect) << c.name;
}

// The two groupings differ by about 3e-14, so only an exact comparison tells them apart.
TEST(Polar, AreaInItsGrouping)
{
    // Summed as three cross products these corners give 101.13389999999995.
    EXPECT_EQ(area(11.75, -60.85, 18.05, -30.73, 11.96, -27.74), 101.13389999999998);
}
