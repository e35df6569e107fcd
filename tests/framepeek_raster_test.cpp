// The frame's pixel mapping, the colours, and the lines as their
// stepping sets them, far ends and infinite ends included.
#include "framepeek_stepping.h"
#include "polar.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace geomesh;

using namespace framepeek;

namespace {

using Pixel = std::pair<int, int>;  // px, py
using Pixels = std::set<Pixel>;

Pixels run(int from, int to, int py)
{
    Pixels out;
    for (int px = from; px <= to; ++px)
        out.insert({px, py});
    return out;
}

Pixels column(int px, int from, int to)
{
    Pixels out;
    for (int py = from; py <= to; ++py)
        out.insert({px, py});
    return out;
}

// The pixels that draw(frame) sets in a frame of the reference's own,
// which it leaves cleared. Read eight bytes at a time: most cases draw a
// few pixels, and the unoptimised sanitizer build reads slowly.
template <typename Draw>
Pixels referencepixels(Draw draw)
{
    static_assert(buflen % 8 == 0);
    static Frame frame = [] {
        Frame cleared = newframe();
        std::memset(cleared.bytes(), 0, buflen);
        return cleared;
    }();
    draw(frame);
    unsigned char* bytes = frame.bytes();
    Pixels out;
    for (int word = 0; word < buflen; word += 8) {
        uint64_t eight;
        std::memcpy(&eight, bytes + word, sizeof eight);
        for (int i = word; eight != 0 && i < word + 8; ++i)
            if (bytes[i]) {
                out.insert({i / 3 % framewidth - 400, 300 - i / 3 / framewidth});
                bytes[i] = 0;
            }
    }
    return out;
}

const Colour reference{"", 1, 1, 1};

Pixels stepped(double x1, double y1, double x2, double y2)
{
    return referencepixels([&](Frame& frame) { stepline(frame, x1, y1, x2, y2, reference); });
}

}  // namespace

namespace {

// Whether every step before t (or after it, with `after`) lies outside the
// frame, read off step t itself: a coordinate only moves one way as t grows.
bool outsideonward(double start, double dir, double t, double below, double above, bool after)
{
    double v = start + dir * t;
    bool towardsabove = (dir > 0) == after;
    return towardsabove ? v >= above : v <= below;
}

// The pixels of a line far too long to step through: the plain stepping
// over a window of steps about the line's nearest approach to the centre,
// after checking that no step outside the window can land in the frame.
Pixels steppedfar(double x1, double y1, double x2, double y2)
{
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    double theta = angle(X2 - X1, Y2 - Y1), length = radius(X2 - X1, Y2 - Y1);
    double c = std::cos(theta * pi / 180), s = std::sin(theta * pi / 180);
    double nearest = std::floor(-(X1 * c + Y1 * s));
    double from = std::fmax(nearest - 2000, 0), to = std::fmin(nearest + 2000, std::floor(length));
    if (from > 0) {
        EXPECT_TRUE(outsideonward(X1, c, from, -401, 400, false) || outsideonward(Y1, s, from, -300, 300, false))
            << "steps before the window may land in the frame";
    }
    if (to < std::floor(length) && to < 0x1p53) {
        EXPECT_TRUE(outsideonward(X1, c, to, -401, 400, true) || outsideonward(Y1, s, to, -300, 300, true))
            << "steps after the window may land in the frame";
    }
    return referencepixels([&](Frame& frame) { stepwindow(frame, x1, y1, x2, y2, from, to, reference); });
}

}  // namespace

// A frame of the case's own, cleared; the drawing calls of the cases draw
// into it.
struct Raster : ::testing::Test {
    Frame frame = newframe();
    unsigned char* pixels = frame.bytes();

    void SetUp() override { clearframe(); }

    void clearframe() { std::memset(pixels, 0, static_cast<size_t>(buflen)); }

    std::vector<int> touchedbytes() const
    {
        std::vector<int> at;
        for (int i = 0; i < buflen; ++i)
            if (pixels[i] != 0)
                at.push_back(i);
        return at;
    }

    Pixels drawnpixels() const
    {
        Pixels out;
        for (int i = 0; i < buflen; i += 3)
            if (pixels[i] || pixels[i + 1] || pixels[i + 2])
                out.insert({i / 3 % framewidth - 400, 300 - i / 3 / framewidth});
        return out;
    }

    template <typename... Args>
    void drawline(Args... args)
    {
        framepeek::drawline(frame, args...);
    }
    template <typename... Args>
    void drawpix(Args... args)
    {
        framepeek::drawpix(frame, args...);
    }
    template <typename... Args>
    void drawrect(Args... args)
    {
        framepeek::drawrect(frame, args...);
    }
    template <typename... Args>
    void drawpoly(Args... args)
    {
        framepeek::drawpoly(frame, args...);
    }

    // Draws the line and compares the frame with `expect`, clearing as it goes.
    void expectline(double x1, double y1, double x2, double y2, const Pixels& expect)
    {
        drawline(x1, y1, x2, y2, "red");
        EXPECT_EQ(drawnpixels(), expect) << "line " << x1 << "," << y1 << " to " << x2 << "," << y2;
        clearframe();
    }

    void expectstepped(double x1, double y1, double x2, double y2)
    {
        expectline(x1, y1, x2, y2, stepped(x1, y1, x2, y2));
    }

    void expectfar(double x1, double y1, double x2, double y2)
    {
        expectline(x1, y1, x2, y2, steppedfar(x1, y1, x2, y2));
    }
};

TEST_F(Raster, BufferHoldsTheFrame)
{
    EXPECT_EQ(buflen, 1440000);
}

TEST_F(Raster, PixelOffsets)
{
    struct Case {
        int px, py;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {-400, 299, {2400, 2401, 2402}},           // row 1, column 0
        {399, -299, {1439997, 1439998, 1439999}},  // the last pixel
        {0, 0, {721200, 721201, 721202}},
        {-400, -299, {1437600, 1437601, 1437602}},
        {0, 300, {}},   // row 0 is never reached
        {0, -300, {}},  // passes the first test, one row past the end
        {400, 0, {}},
        {-401, 0, {}},
    };
    for (const Case& c : cases) {
        clearframe();
        drawpix(c.px, c.py, 1, 2, 3);
        EXPECT_EQ(touchedbytes(), c.bytes) << c.px << "," << c.py;
    }
}

TEST_F(Raster, PixelTakesTheLowByte)
{
    clearframe();
    drawpix(0, 0, 257, -1, 512 + 7);
    EXPECT_EQ(pixels[721200], 1);
    EXPECT_EQ(pixels[721201], 255);
    EXPECT_EQ(pixels[721202], 7);
}

TEST_F(Raster, ColourNames)
{
    struct Case {
        const char* name;
        unsigned char r, g, b;
    };
    const Case cases[] = {
        {"black", 0, 0, 0},
        {"slate", 64, 64, 64},
        {"grey", 128, 128, 128},
        {"silver", 192, 192, 192},
        {"red", 255, 0, 0},
        {"green", 0, 255, 0},
        {"blue", 0, 0, 255},
        {"yellow", 255, 255, 0},
        {"orange", 255, 128, 0},
        {"cyan", 0, 255, 255},
        {"magenta", 255, 0, 255},
        {"white", 255, 255, 255},
        {"cream", 255, 255, 192},
    };
    clearframe();
    for (const Case& c : cases) {
        std::memset(pixels + 721200, 17, 3);
        drawline(0, 0, 0, 0, c.name);
        EXPECT_EQ(pixels[721200], c.r) << c.name;
        EXPECT_EQ(pixels[721201], c.g) << c.name;
        EXPECT_EQ(pixels[721202], c.b) << c.name;
    }
}

TEST_F(Raster, UnknownColourDrawsNothing)
{
    clearframe();
    for (const char* name : {"Red", "gray", "", "red "})
        drawline(0, 0, 10, 10, name);
    EXPECT_TRUE(touchedbytes().empty());
}

TEST_F(Raster, LinesByCase)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        Pixels expect;
    };
    const Case cases[] = {
        {"a point truncates towards zero", -0.5, 0.5, -0.5, 0.5, {{-1, 1}}},
        {"rightwards, both ends", 0, 0, 10, 0, run(0, 30, 0)},
        {"leftwards, the same pixels", 10, 0, 0, 0, run(0, 30, 0)},
        {"upwards", 0, -1, 0, 1, column(0, -3, 3)},
        {"downwards", 0, 1, 0, -1, column(0, -3, 3)},
        {"from the lower end truncated", 0.5, -0.9, 0.5, 1.9, column(1, -2, 5)},
        {"loop starts beyond the end", -0.2, 0, -0.1, 0, {}},
        {"above the frame", -10, 100, 10, 100, {}},
        {"py -300 is past the end", -10, -100, 10, -100, {}},
        {"top row in reach", -10, 99.9, 10, 99.9, run(-30, 30, 299)},
        {"short slanted line: the start only", 0.1, 0.1, 0.3, 0.25, {{0, 0}}},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectline(c.x1, c.y1, c.x2, c.y2, c.expect);
    }
}

TEST_F(Raster, DiagonalStepsOnePixelLength)
{
    clearframe();
    drawline(0, 0, 10, 10, "red");
    Pixels up = drawnpixels();
    EXPECT_EQ(up, stepped(0, 0, 10, 10));
    EXPECT_TRUE(up.count({0, 0}));
    EXPECT_TRUE(up.count({29, 29}));
    EXPECT_FALSE(up.count({30, 30}));
    EXPECT_EQ(up.size(), 30u);  // 43 steps, some on the same pixel
    clearframe();
    drawline(10, 10, 0, 0, "red");
    Pixels down = drawnpixels();
    EXPECT_TRUE(down.count({30, 30}));
    EXPECT_TRUE(down.count({0, 0}));
}

TEST_F(Raster, RectangleAndTriangleOutlines)
{
    clearframe();
    drawrect(-1, -1, 2, 2, "blue");
    Pixels square;
    for (int i = -3; i <= 3; ++i)
        square.insert({{i, -3}, {i, 3}, {-3, i}, {3, i}});
    EXPECT_EQ(drawnpixels(), square);
    EXPECT_EQ(pixels[721200 + 3 * 3 + 2], 255);

    clearframe();
    drawpoly(0, 0, 20, 5, 7, 30, "red");
    Pixels edges = stepped(0, 0, 20, 5);
    for (const Pixel& p : stepped(20, 5, 7, 30))
        edges.insert(p);
    for (const Pixel& p : stepped(7, 30, 0, 0))
        edges.insert(p);
    EXPECT_EQ(drawnpixels(), edges);
}

// Lines crossing the frame from far outside, cut by the frame's edges,
// against the plain stepping.
TEST_F(Raster, FarLinesSetWhatTheSteppingSets)
{
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> near(-160, 160), far(-4000, 4000), tiny(-0.4, 0.4);
    clearframe();
    for (int i = 0; i < 150; ++i) {
        double x1 = near(gen), y1 = near(gen), x2 = far(gen), y2 = far(gen);
        expectstepped(x1, y1, x2, y2);
        expectstepped(x2, y2, x1, y1);
        expectstepped(far(gen), y1, far(gen), y2);
        expectstepped(x1, y1, x1 + tiny(gen), y1 + tiny(gen));
        expectstepped(x1, y1, x1 + 12 * tiny(gen), y1 + 12 * tiny(gen));
        expectstepped(far(gen), y1, far(gen), y1);
        expectstepped(x1, far(gen), x1, far(gen));
        // Short axis-parallel lines, the sides of the vertex markers, ending
        // anywhere within a pixel on either side of zero.
        expectstepped(x1, y1, x1 + 12 * tiny(gen), y1);
        expectstepped(x1, y1, x1, y1 + 12 * tiny(gen));
        expectstepped(tiny(gen), tiny(gen), tiny(gen), 0.5);
    }
}

TEST_F(Raster, InfiniteAndHugeEnds)
{
    const double inf = INFINITY;
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        Pixels expect;
    };
    const Case cases[] = {
        {"rightwards to infinity", 0, 0, inf, 0, run(0, 399, 0)},
        {"the whole row", -inf, 5, inf, 5, run(-400, 399, 15)},
        {"the whole column", 0, -1e10, 0, 1e10, column(0, -299, 299)},
        {"a column beyond an int", 1e10, -5, 1e10, 5, {}},
        {"a point beyond an int", -1e300, 1, -1e300, 1, {}},
        {"a point at infinity", inf, 0, inf, 0, {}},
        {"slanted towards an infinite end", 0, 0, inf, 1e-300, run(0, 399, 0)},
        {"slanted from an infinite start", inf, 0, 0, 5, {}},
        {"both ends infinite", -inf, -inf, inf, inf, {}},
        {"infinite direction", 0, 0, inf, inf, {}},
        {"the diagonal to a huge end", 0, 0, 1e300, 1e300, stepped(0, 0, 400, 400)},
        {"a start too far to reach", -1e300, 3, 1e300, 3.5, {}},
        {"length past 2^53 from the centre", 0, 0, 1e300, 1, run(0, 399, 0)},
        {"NaN start", NAN, 0, 1, 1, {}},
        {"NaN end", 0, 0, 1, NAN, {}},
        {"NaN column", 0, NAN, 0, 5, {}},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectline(c.x1, c.y1, c.x2, c.y2, c.expect);
    }
}

// Short edges that start or pass on whole pixel coordinates, where the
// truncation of a step hangs on the last bit of the direction.
TEST_F(Raster, ShortLinesThroughWholePixels)
{
    clearframe();
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            if (i == 0 || j == 0)
                continue;
            expectstepped(10, -20, 10 + i / 3.0, -20 + j / 3.0);
            expectstepped(-1.0 / 3, 7, -1.0 / 3 + i / 1.5, 7 + j / 1.5);
            expectstepped(0.1 * i, 0.1 * j, -0.1 * j, 0.1 * i);
        }
}

// A start 10^15 units out: the frame is crossed some 4 * 10^15 steps in,
// at coordinates that round to half pixels.
TEST_F(Raster, FarStartCrossesTheFrameWhereTheSteppingDoes)
{
    const double start = -1e15;
    const double X1 = 3 * start;
    double theta = angle(-2 * X1, -2 * X1);
    double c = std::cos(theta * pi / 180), s = std::sin(theta * pi / 180);
    double centre = std::floor(-X1 / c);
    Pixels expect;
    for (double t = centre - 5000; t <= centre + 5000; t++) {
        double px = std::trunc(X1 + c * t), py = std::trunc(X1 + s * t);
        if (px >= -400 && px <= 399 && py >= -299 && py <= 299)
            expect.insert({static_cast<int>(px), static_cast<int>(py)});
    }
    ASSERT_GT(expect.size(), 400u);
    clearframe();
    expectline(start, start, -start, -start, expect);
}

// Lines that come from far outside, at every magnitude up to where a step
// can no longer reach the frame, cut by the frame's edges where the
// computed steps cross them, whatever their rounding.
TEST_F(Raster, FarLinesAtEveryMagnitude)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"a far triangle's first edge", -2e15, -1.2e15, 2e15, 2e15},
        {"its second edge", 2e15, 2e15, 6e14, -2e15},
        {"its third edge", 6e14, -2e15, -2e15, -1.2e15},
        {"the first edge backwards", 2e15, 2e15, -2e15, -1.2e15},
        {"through the centre from 1e12", -1e12, -0.7e12, 1e12, 0.7e12},
        {"grazing the top row", -3e9, 99.95, 3e9, 99.95 + 1e-7},
        {"grazing the bottom row", -3e9, -99.95, 3e9, -99.95 - 1e-7},
        {"ending inside the frame", -5e13, 3e13, 10, 0},
        {"starting inside the frame", 10, 20, 5e14, -7e14},
        {"stopping short of the frame", -5e14, -5e14, -4e14, -3e14},
        // Slopes of 1e-15 cross an edge within the frame, where the
        // coordinate across moves by a rounding step only every 50 steps or
        // so, far from where the real quotient puts the crossing.
        {"nearly flat through the top edge", -3.333e12, 99.99666666666667, 3.333e12, 100.00333333333333},
        {"nearly flat through the bottom edge", 3.333e12, -99.99666666666667, -3.333e12, -100.00333333333333},
        {"nearly upright through the left edge", -133.66333333333333, 3.333e12, -133.67, -3.333e12},
        {"nearly upright through the right edge", 133.33, -3.333e12, 133.33666666666667, 3.333e12},
        // The frame is reached about 2^53 steps in, where the step counter
        // is the last exact double of its kind.
        {"crossing the frame at step 2^53", -0x1p53 / 3 + 100, -0.2, 0x1p53, 0.1},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectfar(c.x1, c.y1, c.x2, c.y2);
    }
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> near(-150, 150), unit(0, 1), turn(0, 2 * pi);
    for (int i = 0; i < 120; ++i) {
        double px = near(gen), py = near(gen), phi = turn(gen);
        double back = std::pow(10, 3 + 13 * unit(gen)), ahead = std::pow(10, 3 + 13 * unit(gen));
        double x1 = px - back * std::cos(phi), y1 = py - back * std::sin(phi);
        double x2 = px + ahead * std::cos(phi), y2 = py + ahead * std::sin(phi);
        SCOPED_TRACE(i);
        expectfar(x1, y1, x2, y2);
        expectfar(x2, y2, x1, y1);
    }
    // Nearly flat or upright lines crossing an edge of the frame at random
    // places, with slopes of 1e-16 to 1e-13: the edges lie at x -401 and
    // 400 pixels, y -300 and 300, a third of that in units.
    const double edges[] = {-401.0 / 3, 400.0 / 3, -100, 100};
    std::uniform_real_distribution<double> along(-90, 90);
    for (int i = 0; i < 80; ++i) {
        double slope = std::pow(10, -16 + 3 * unit(gen)), reach = 1e12 * (1 + unit(gen));
        double edge = edges[i % 4], cross = along(gen);
        double a1 = cross - reach, b1 = edge - slope * reach, a2 = cross + reach, b2 = edge + slope * reach;
        SCOPED_TRACE(i);
        if (i % 4 < 2)
            expectfar(b1, a1, b2, a2);
        else
            expectfar(a1, b1, a2, b2);
    }
}

// Steps that land exactly on the frame's edges in pixel units: x -401 and
// 400, y -300 and 300 lie outside, the steps next to them inside.
TEST_F(Raster, StepsOnTheFrameEdges)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"rightwards through x -401", -134, 0.1, 0, 0.1 + 1e-9},
        {"rightwards up to x 400", 130, 0.1, 134, 0.1 + 1e-9},
        {"leftwards through x 400", 134, -0.1, 100, -0.1 - 1e-9},
        {"leftwards down to x -401", -100, -0.1, -135, -0.1 + 1e-9},
        {"upwards through y -300", 0.2, -101, 0.2 + 1e-9, -90},
        {"upwards up to y 300", 0.2, 95, 0.2 - 1e-9, 101},
        {"downwards through y 300", -0.2, 101, -0.2 + 1e-9, 90},
        {"downwards down to y -300", -0.2, -95, -0.2 - 1e-9, -101},
        {"the diagonal corner to corner", -134, -101, 134, 101},
        {"the other diagonal", 134, -101, -134, 101},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectstepped(c.x1, c.y1, c.x2, c.y2);
    }
}

// What a far line costs against one in the frame (100,000 faces of a
// triangle whose corners lie 2e15 units out once took seconds) is timed by
// bench/framepeek_bench.cpp, BM_FarTriangle beside BM_FrameTriangle, not
// asserted here: the raster gives no count of the steps it takes, and a
// ratio of times depends on the machine and its load.

// Slanted lines within a few rounding steps of one pixel length either way:
// shorter ones take the step at t = 0 only, the others also t = 1.
TEST_F(Raster, LinesOfAboutOnePixelLength)
{
    std::mt19937_64 gen(13);
    std::uniform_real_distribution<double> near(-140, 140), turn(0, 2 * pi);
    std::uniform_int_distribution<int> ulps(-8, 8);
    clearframe();
    for (int i = 0; i < 600; ++i) {
        double x1 = near(gen), y1 = near(gen) * 0.75, phi = turn(gen);
        double third = (1 + ulps(gen) * 0x1p-52) / 3;
        expectstepped(x1, y1, x1 + third * std::cos(phi), y1 + third * std::sin(phi));
    }
}

// Rectangles of every orientation, flat ones, and ones at huge, infinite
// and NaN places: the four lines as the stepping sets them. (Infinite sides
// are left to InfiniteAndHugeEnds: the stepping would never finish them.)
TEST_F(Raster, RectanglesAsTheirFourLines)
{
    const double inf = INFINITY;
    struct Case {
        double x, y, w, h;
    };
    std::vector<Case> cases = {
        {-1, -1, 2, 2},
        {10, 5, -3, 4},
        {10, 5, 3, -4},
        {10, 5, -3, -4},
        {0, 0, 0, 2},
        {0, 0, 2, 0},
        {0, 0, 0, 0},
        {-0.2, -0.1, 0.3, 0.05},
        {-140, -105, 280, 210},
        {130, 95, 10, 10},
        {1e17, 3, 2, 2},
        {3, 1e17, 2, 2},
        {inf, 0, 2, 2},
        {0, -inf, 2, 2},
        {NAN, 0, 2, 2},
        {0, NAN, 2, 2},
        {0, 0, NAN, 2},
        {0, 0, 2, NAN},
    };
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> place(-140, 140), size(-4, 4);
    for (int i = 0; i < 300; ++i)
        cases.push_back({place(gen), place(gen) * 0.75, size(gen), size(gen)});
    clearframe();
    for (const Case& c : cases) {
        drawrect(c.x, c.y, c.w, c.h, "red");
        Pixels expect = stepped(c.x, c.y, c.x + c.w, c.y);
        for (const Pixel& p : stepped(c.x + c.w, c.y, c.x + c.w, c.y + c.h))
            expect.insert(p);
        for (const Pixel& p : stepped(c.x + c.w, c.y + c.h, c.x, c.y + c.h))
            expect.insert(p);
        for (const Pixel& p : stepped(c.x, c.y + c.h, c.x, c.y))
            expect.insert(p);
        EXPECT_EQ(drawnpixels(), expect) << "rectangle " << c.x << "," << c.y << " " << c.w << " by " << c.h;
        clearframe();
    }
}

// Lines long enough for the trigonometric stepping, whose steps are set two
// at a time: every count of steps left after the frame cuts them, odd and
// even, with the first or last kept step on the frame's outermost pixels.
TEST_F(Raster, LongLinesCutAtTheFrameBorders)
{
    // The frame's written pixels run from x -400 to 399 and y -299 to 299;
    // in units a third of that.
    const double left = -400.0 / 3, right = 400.0 / 3, bottom = -299.0 / 3, top = 300.0 / 3;
    std::mt19937_64 gen(19);
    std::uniform_real_distribution<double> across(-1, 1), slack(-3, 3), turn(0, 2 * pi), reach(16.0 / 3, 60.0 / 3);
    clearframe();
    for (int i = 0; i < 1500; ++i) {
        double bx = i % 2 ? left + slack(gen) : right + slack(gen);
        double by = i % 4 < 2 ? bottom + slack(gen) : top + slack(gen);
        double x1 = i % 3 ? bx : 130 * across(gen), y1 = i % 3 == 1 ? 95 * across(gen) : by;
        double phi = turn(gen), r = reach(gen);
        SCOPED_TRACE(i);
        expectstepped(x1, y1, x1 + r * std::cos(phi), y1 + r * std::sin(phi));
    }
}

// Slanted lines about the lengths where the short stepping gives way to the
// trigonometric one, and long ones whose step counts differ by one.
TEST_F(Raster, LinesAboutTheShortLength)
{
    struct Case {
        const char* name;
        double x1, y1, dx, dy;  // in pixel units
    };
    const Case cases[] = {
        {"just under 16 pixel lengths", 0.3, 0.2, 9.6, 12.79},
        {"16 pixel lengths", 0.3, 0.2, 9.6, 12.8},
        {"just over 16 pixel lengths", 0.3, 0.2, 9.6, 12.81},
        {"17 pixel lengths, downwards", 5.5, 7.25, 8, -15},
        {"18 pixel lengths, leftwards", -3.1, 2.7, -17.9, 1.9},
        {"one more step", -3.1, 2.7, -18.9, 1.9},
        {"through whole pixels", 1, 1, 30, 40},
        {"the long way across the frame", -399.5, -298.5, 798.9, 597.1},
        {"the other long way", 399.5, -298.5, -798.9, 597.1},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectstepped(c.x1 / 3, c.y1 / 3, (c.x1 + c.dx) / 3, (c.y1 + c.dy) / 3);
        expectstepped((c.x1 + c.dx) / 3, (c.y1 + c.dy) / 3, c.x1 / 3, c.y1 / 3);
    }
}

// Edges shorter than two pixel lengths whose step 1 lands near a whole
// pixel coordinate, within and beyond the margin that the estimated step
// keeps from integers, on either side and in either direction.
TEST_F(Raster, ShortEdgesNearWholePixels)
{
    const double offsets[] = {-2e-3, -1.1e-3, -1e-3, -9e-4, -4e-4, -1e-9, 0, 1e-9, 4e-4, 9e-4, 1e-3, 1.1e-3, 2e-3};
    const double lengths[] = {1, 1 + 0x1p-52, 1.5, 2 - 0x1p-52};
    clearframe();
    for (double offset : offsets)
        for (double length : lengths)
            for (double sign : {1.0, -1.0}) {
                // Step 1 lies the direction's cosine from the start: 11 + offset.
                double X1 = 10.3, Y1 = -20.6 * sign, cosine = sign * (0.7 + offset);
                double sine = std::sqrt(1 - cosine * cosine);
                SCOPED_TRACE(offset);
                SCOPED_TRACE(length);
                expectstepped(X1 / 3, Y1 / 3, (X1 + length * cosine) / 3, (Y1 + length * sine) / 3);
                expectstepped(Y1 / 3, X1 / 3, (Y1 + length * sine) / 3, (X1 + length * cosine) / 3);
            }
}

// Short edges from starts about the border of the region where both steps
// stay in the frame unchecked, and of the lengths 1 and 2, and short edges
// towards NaN and infinite ends.
TEST_F(Raster, ShortEdgesAtTheirLimits)
{
    const double inf = INFINITY;
    struct Case {
        const char* name;
        double X1, Y1, X2, Y2;  // in pixel units
    };
    const Case cases[] = {
        {"from just inside the left border", -398.999, 10.5, -400.2, 9.7},
        {"from just outside the left border", -399.001, 10.5, -400.2, 9.7},
        {"from just inside the right border", 397.999, 10.5, 399.6, 11.1},
        {"from just outside the right border", 398.001, 10.5, 399.6, 11.1},
        {"from just inside the top border", 3.5, 297.999, 4.1, 299.7},
        {"from just outside the top border", 3.5, 298.001, 4.1, 299.7},
        {"from just inside the bottom border", -3.5, -297.999, -4.1, -299.7},
        {"from just outside the bottom border", -3.5, -298.001, -4.1, -299.7},
        {"to the bottom row's edge", -3.5, -297.5, -3.2, -299.3},
        {"stepping past the right border", 398.9999, 10.5, 400.3, 10.6},
        {"stepping past the left border", -399.9999, 10.5, -401.3, 10.6},
        {"stepping past the top border", 10.5, 298.9999, 10.6, 300.3},
        {"stepping past the bottom border", 10.5, -298.9999, 10.6, -300.3},
        {"squares just under 1", 0.5, 0.5, 0.5 + 0.6, 0.5 + 0.7999999999999999},
        {"squares 1", 0.5, 0.5, 0.5 + 0.6, 0.5 + 0.8},
        {"squares just under 4", 0.25, 0.25, 0.25 + 1.2, 0.25 + 1.5999999999999999},
        {"squares 4", 0.25, 0.25, 0.25 + 1.2, 0.25 + 1.6},
    };
    clearframe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectstepped(c.X1 / 3, c.Y1 / 3, c.X2 / 3, c.Y2 / 3);
    }
    struct Unbounded {
        const char* name;
        double X1, Y1, X2, Y2;
        Pixels expect;
    };
    const Unbounded unbounded[] = {
        {"towards a NaN end", 1.5, 2.5, NAN, 3.5, {}},
        {"from a NaN start", NAN, 2.5, 1.5, 3.5, {}},
        {"towards an infinite end, along the row", 1.5, 2.5, inf, 3.5, run(1, 399, 2)},
    };
    for (const Unbounded& c : unbounded) {
        SCOPED_TRACE(c.name);
        expectline(c.X1 / 3, c.Y1 / 3, c.X2 / 3, c.Y2 / 3, c.expect);
    }
}

// Short edges all over the frame, its borders included, in every direction.
TEST_F(Raster, ShortEdgesAllOverTheFrame)
{
    std::mt19937_64 gen(23);
    std::uniform_real_distribution<double> wide(-402, 402), high(-302, 302), turn(0, 2 * pi), length(0.9, 2.1);
    clearframe();
    for (int i = 0; i < 3000; ++i) {
        double X1 = wide(gen), Y1 = high(gen), phi = turn(gen), r = length(gen);
        SCOPED_TRACE(i);
        expectstepped(X1 / 3, Y1 / 3, (X1 + r * std::cos(phi)) / 3, (Y1 + r * std::sin(phi)) / 3);
    }
}
