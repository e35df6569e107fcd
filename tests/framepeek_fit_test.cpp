// -fit: the box of the finite points, the factor and centre that bring it to
// a 180-unit diagonal about the origin, the line that says so, and where
// the fit stands in the load: after the parsing pass, before the turn and
// the vertex trace.
#include "fit.h"
#include "framepeek_loadcase.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"
#include "testutil.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double notanumber = std::numeric_limits<double>::quiet_NaN();

// The loader's text for a point: six significant digits.
std::string text(const Vertex& p)
{
    std::ostringstream s;
    s << p.x << "," << p.y << "," << p.z;
    return s.str();
}

// A 4 by 3 rectangle: centre (2, 1.5, 0), half-diagonal 2.5, factor 36.
const std::string rectangle = "v 0 0 0\nv 4 0 0\nv 4 3 0\nv 0 3 0\nf 1 2 3\n";
const std::vector<Vertex> rectanglefitted = {{-72, -54, 0}, {72, -54, 0}, {72, 54, 0}, {-72, 54, 0}};

}  // namespace

// A case's settings and mesh, and the loads through them.
struct FitLoad : LoadCase {
    std::string tracevertex(int n, const Vertex& fitted)
    {
        return "Vertex " + std::to_string(n) + " added : " + text(fitted) + " (" +
               text(viewpoint(settings.view, fitted.x, fitted.y, fitted.z)) + ")\n";
    }

    std::string load(const std::string& file)
    {
        TempDir dir;
        writetext(dir / "in.obj", file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadobject(dir / "in.obj"), Load::done);
        return testing::internal::GetCapturedStdout();
    }

    // The store holds the fitted points turned and corrected.
    void expectstore(const std::vector<Vertex>& fitted)
    {
        ASSERT_EQ(store.vertexcount, static_cast<int>(fitted.size()));
        for (int i = 0; i < store.vertexcount; ++i) {
            Vertex r = viewpoint(settings.view, fitted[i].x, fitted[i].y, fitted[i].z);
            EXPECT_EQ(store.vertices[i].x, r.x) << "vertex " << i + 1;
            EXPECT_EQ(store.vertices[i].y, r.y) << "vertex " << i + 1;
            EXPECT_EQ(store.vertices[i].z, r.z) << "vertex " << i + 1;
        }
    }
};

TEST(Fit, FactorAndCentre)
{
    struct Case {
        const char* name;
        std::vector<Vertex> points;
        double scale;
        Vertex centre;
    };
    const double big = 1e308;
    const Case cases[] = {
        {"a rectangle off the origin", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 36, {2, 1.5, 0}},
        {"half-extents 1, 2, 2", {{-1, 0, 10}, {1, 4, 14}, {0, 2, 12}}, 30, {0, 2, 12}},
        {"a flat box", {{0, 0, -5}, {0, 10, -5}}, 18, {0, 5, -5}},
        {"points inside do not count", {{0, 0, 0}, {1, 1, 0}, {6, 8, 0}, {3, 4, 0}}, 18, {3, 4, 0}},
        {"non-finite points left out", {{inf, 0, 0}, {0, 0, 0}, {0, notanumber, 0}, {6, 8, 0}, {0, 0, -inf}}, 18, {3, 4, 0}},
        {"no point", {}, 1, {0, 0, 0}},
        {"no finite point", {{inf, 0, 0}, {notanumber, notanumber, notanumber}}, 1, {0, 0, 0}},
        {"one point", {{5, -5, 5}}, 1, {0, 0, 0}},
        {"all on one spot", {{5, -5, 5}, {5, -5, 5}, {inf, 1, 1}}, 1, {0, 0, 0}},
        {"a box too small for its factor", {{0, 0, 0}, {1e-310, 0, 0}}, 1, {0, 0, 0}},
        {"the range of the doubles", {{-big, -big, 0}, {big, big, 0}, {big, -big, 0}}, (90 / big) / std::sqrt(2.0), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Fit f = findfit(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(f.scale, c.scale) << c.name;
        EXPECT_EQ(f.centre.x, c.centre.x) << c.name;
        EXPECT_EQ(f.centre.y, c.centre.y) << c.name;
        EXPECT_EQ(f.centre.z, c.centre.z) << c.name;
    }
}

TEST(Fit, EveryPointMoved)
{
    std::vector<Vertex> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {inf, 0, 0}, {notanumber, 3, 0}};
    applyfit({36, {2, 1.5, 0}}, points.data(), static_cast<int>(points.size()));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].x, rectanglefitted[i].x);
        EXPECT_EQ(points[i].y, rectanglefitted[i].y);
        EXPECT_EQ(points[i].z, rectanglefitted[i].z);
    }
    EXPECT_EQ(points[4].x, inf);
    EXPECT_EQ(points[4].y, -54);
    EXPECT_TRUE(std::isnan(points[5].x));
    EXPECT_EQ(points[5].y, 54);
}

// Whatever the points, the fitted box has its centre on the origin and a
// diagonal of 180, to rounding.
TEST(Fit, FittedBoxes)
{
    const std::vector<std::vector<Vertex>> sets = {
        {{0.001, 0.002, 0.003}, {0.004, -0.002, 0.001}, {0.0005, 0, 0}},
        {{1e6, 2e6, -3e6}, {-1e6, 5e6, 0}, {7e5, 0, 1}},
        {{-1e308, 0, 0}, {1e308, 1e308, 1e308}},
        {{3, 3, 3}, {3, 3, 4}},
    };
    for (const auto& set : sets) {
        std::vector<Vertex> points = set;
        applyfit(findfit(points.data(), static_cast<int>(points.size())), points.data(), static_cast<int>(points.size()));
        Vertex low = points[0], high = points[0];
        for (const Vertex& p : points) {
            low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
            high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
        }
        EXPECT_NEAR(low.x + high.x, 0, 1e-9);
        EXPECT_NEAR(low.y + high.y, 0, 1e-9);
        EXPECT_NEAR(low.z + high.z, 0, 1e-9);
        EXPECT_NEAR(std::hypot(high.x - low.x, high.y - low.y, high.z - low.z), 180, 1e-9);
    }
}

TEST(Fit, Line)
{
    EXPECT_EQ(fitline({36, {2, 1.5, 0}}), "Fit: scale 36 about 2,1.5,0");
    EXPECT_EQ(fitline({1.0 / 3, {-0.5, 0.00001, 1234567}}), "Fit: scale 0.333333 about -0.5,1e-05,1.23457e+06");
    EXPECT_EQ(fitline({1, {0, 0, 0}}), "Fit: scale 1 about 0,0,0");
}

// A centre coordinate of -0 is printed as 0, whichever zero the box's
// bounds gave: fmin and fmax may give either for -0 and 0, and builds did
// differ.
TEST(Fit, ZeroCentreWithoutItsSign)
{
    struct Case {
        Vertex centre;
        const char* line;
    };
    const Case cases[] = {
        {{-0.0, 0.5, 0.5}, "Fit: scale 2 about 0,0.5,0.5"},
        {{0.0, -0.0, -0.0}, "Fit: scale 2 about 0,0,0"},
        {{-0.0, -0.0, -0.0}, "Fit: scale 2 about 0,0,0"},
        {{-1e-300, -0.0, 4}, "Fit: scale 2 about -1e-300,0,4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitline({2, c.centre}), c.line);
}

// Whichever zero fmin and fmax give for bounds of -0 and 0, the centre is
// +0, so that the fitted points are the same in every build.
TEST(Fit, CentreOfZerosIsPositive)
{
    const std::vector<std::vector<Vertex>> sets = {
        {{0, 0, 0}, {-0.0, 1, 1}},
        {{-0.0, 0, -0.0}, {0, 1, -0.0}, {-0.0, -0.0, 0}},
        {{-0.0, -0.0, -0.0}, {-0.0, 3, -0.0}},
        {{-2, 0, 0}, {2, -0.0, 7}},
    };
    for (const auto& set : sets) {
        Fit f = findfit(set.data(), static_cast<int>(set.size()));
        EXPECT_FALSE(std::signbit(f.centre.x));
        EXPECT_FALSE(std::signbit(f.centre.y));
        EXPECT_FALSE(std::signbit(f.centre.z));
    }
}

TEST_F(FitLoad, NegativeZeroInTheFile)
{
    settings.fit = true;
    EXPECT_EQ(load("v 0 0 0\nv -0 1 1\n"), "2 vertices, 0 faces found.\nFit: scale 127.279 about 0,0.5,0.5\n");
    EXPECT_EQ(load("v -0 0 -0\nv 0 1 -0\nv -0 -0 0\n"), "3 vertices, 0 faces found.\nFit: scale 180 about 0,0.5,0\n");
}

TEST_F(FitLoad, LineAfterTheCountLine)
{
    settings.fit = true;
    EXPECT_EQ(load(rectangle), "4 vertices, 1 faces found.\nFit: scale 36 about 2,1.5,0\n");
    expectstore(rectanglefitted);
}

TEST_F(FitLoad, QuietSaysNothing)
{
    settings.fit = true;
    settings.quiet = true;
    EXPECT_EQ(load(rectangle), "");
    expectstore(rectanglefitted);
}

// The vertex trace shows the fitted points, so it comes after the fit, that
// is after the parsing pass with its face and marker lines.
TEST_F(FitLoad, VerboseTraceAfterTheFit)
{
    settings.fit = true;
    settings.verbose = true;
    settings.view.rotz = 10;
    const std::string out = load("v 0 0 0\nv 4 0 0\n# <object a>\nv 4 3 0\nf 1 2 3\nv 0 3 0\n");
    std::string expected = "4 vertices, 1 faces found.\nSub-object 1 <a> merged.\nFace 1 added : 1,2,3\n"
                           "Fit: scale 36 about 2,1.5,0\n";
    for (int i = 0; i < 4; ++i)
        expected += tracevertex(i + 1, rectanglefitted[i]);
    EXPECT_EQ(out, expected);
    expectstore(rectanglefitted);
}

// Without -v the store is the same, whichever way the trace goes.
TEST_F(FitLoad, SamePointsWithAndWithoutTrace)
{
    std::vector<Vertex> stores[2];
    for (bool trace : {false, true}) {
        reset();
        settings.fit = true;
        settings.verbose = trace;
        settings.quiet = true;
        load("v 1 2 3\nv -7 0.5 2\nv 4 4 -9\nf 1 2 3\n");
        stores[trace].assign(store.vertices, store.vertices + store.vertexcount);
    }
    ASSERT_EQ(stores[0].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stores[0][i].x, stores[1][i].x);
        EXPECT_EQ(stores[0][i].y, stores[1][i].y);
        EXPECT_EQ(stores[0][i].z, stores[1][i].z);
    }
}

// The fit works on whatever the reading in force read: by the default
// rules a normal is a vertex, and it widens the box.
TEST_F(FitLoad, OfThePointsRead)
{
    settings.fit = true;
    std::vector<Vertex> read = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 1}};
    Fit f = findfit(read.data(), 5);
    applyfit(f, read.data(), 5);
    EXPECT_EQ(load(rectangle + "vn 0 0 1\n"), "5 vertices, 1 faces found.\n" + fitline(f) + "\n");
    expectstore(read);

    reset();
    settings.fit = true;
    settings.wavefront = true;
    EXPECT_EQ(load(rectangle + "vn 0 0 1\n"), "4 vertices, 1 faces found.\nFit: scale 36 about 2,1.5,0\n");
    expectstore(rectanglefitted);
}

TEST_F(FitLoad, NothingToFit)
{
    settings.fit = true;
    EXPECT_EQ(load(""), "0 vertices, 0 faces found.\nFit: scale 1 about 0,0,0\n");
    EXPECT_EQ(load("v 5 6 7\nv inf 0 0\n"), "2 vertices, 0 faces found.\nFit: scale 1 about 0,0,0\n");
    ASSERT_EQ(store.vertexcount, 2);
    Vertex r = viewpoint(settings.view, 5, 6, 7);
    EXPECT_EQ(store.vertices[0].x, r.x);
    EXPECT_EQ(store.vertices[0].y, r.y);
    EXPECT_EQ(store.vertices[0].z, r.z);
}
