// The shaded view's drawing: the brightness of a face by the angle of its
// normal to the view, the ramps, nearer faces hiding farther ones, the back
// ramp, the grid left behind the model, faces that cannot be filled drawn as
// outlines, the budget of pixel work and where it cuts, the wire view's
// visible edges, and closed solids whose outline holds no pixel of the grid.
#include "framepeek_shading.h"
#include "raster.h"
#include "scene.h"
#include "shade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace framepeek;

namespace framepeek {

// How a tint shows in a failure.
void PrintTo(const Tint& t, std::ostream* os)
{
    *os << int(t.r) << "," << int(t.g) << "," << int(t.b);
}

}  // namespace framepeek

namespace {

// A colour of the table as a tint.
Tint tint(const char* name)
{
    const Colour& c = *findcolour(name);
    return {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)};
}

// A mesh and a frame of its own to shade it in.
struct Canvas {
    Mesh store;
    Frame frame = newframe();

    // A mesh of the given points and faces (corners counted from 1), and
    // the frame all cream.
    void makestore(const std::vector<Vertex>& points, const std::vector<Face>& faceset)
    {
        ASSERT_TRUE(allocmesh(store, static_cast<int64_t>(points.size()), static_cast<int64_t>(faceset.size())));
        for (size_t i = 0; i < points.size(); ++i)
            store.vertices[i] = points[i];
        for (size_t i = 0; i < faceset.size(); ++i)
            store.faces[i] = faceset[i];
        paintbackground(frame);
    }

    ShadeWork drawshaded(const Colour& front, const Colour& back, bool edges, bool trace = false)
    {
        return framepeek::drawshaded(frame, store, front, back, edges, 0, trace);
    }

    Tint pixel(int px, int py) const
    {
        const unsigned char* p = frame.bytes() + coverindex(px, py) * 3;
        return {p[0], p[1], p[2]};
    }
};

const Colour& named(const char* name)
{
    return *findcolour(name);
}

// A triangle square to the view at depth z, counter-clockwise (its front),
// covering the model units' square (x0 ... x1) x (y0 ... y1) below its
// diagonal.
std::vector<Vertex> flat(double x0, double y0, double x1, double y1, double z)
{
    return {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}};
}

Face corners(int a, int b, int c)
{
    return {a, b, c};
}

// Each case shades a mesh of its own in a frame of its own.
struct Shaded : ::testing::Test, Canvas {};

}  // namespace

// A face whose normal n = u x v makes the angle with cosine |n.z| / |n|
// with the view: its level is that cosine times 256, rounded down, at most
// 255.
TEST(ShadeLight, LevelFollowsTheAngleToTheView)
{
    struct Case {
        const char* name;
        Vertex u, v;  // the edges from the first corner
        int level;
    };
    const Case cases[] = {
        {"square to the view", {1, 0, 0}, {0, 1, 0}, 255},
        {"square to the view, turned away", {0, 1, 0}, {1, 0, 0}, 255},
        {"normal (0, 3, 4): cosine 0.8", {1, 0, 0}, {0, 4, -3}, 204},
        {"normal (0, 4, 3): cosine 0.6", {1, 0, 0}, {0, 3, -4}, 153},
        {"normal (1, 1, 1): cosine 0.577", {1, -1, 0}, {0, 1, -1}, 147},
        {"normal (0, 1, 1): cosine 0.7071, 181.02 levels", {1, 0, 0}, {0, 1, -1}, 181},
        {"normal (0, 1, 0): edge-on", {1, 0, 0}, {0, 0, -1}, 0},
        {"long and thin, square to the view", {1e5, 0, 0}, {0, 1e-5, 0}, 255},
        {"no area", {1, 1, 1}, {2, 2, 2}, 0},
        {"a corner twice", {0, 0, 0}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        const Vertex p1{10, -20, 5};
        const Vertex p2{p1.x + c.u.x, p1.y + c.u.y, p1.z + c.u.z}, p3{p1.x + c.v.x, p1.y + c.v.y, p1.z + c.v.z};
        EXPECT_EQ(facelevel(p1, p2, p3), c.level) << c.name;
    }
}

TEST(ShadeLight, RampsOfTheRenderTypesAndTheBack)
{
    struct Case {
        const char* colour;
        Tint dark, bright;
    };
    const Case cases[] = {
        {"silver", {48, 48, 48}, {223, 223, 223}},
        {"slate", {16, 16, 16}, {159, 159, 159}},
        {"blue", {0, 0, 63}, {127, 127, 255}},
    };
    for (const Case& c : cases) {
        Ramp r = frontramp(named(c.colour));
        EXPECT_EQ(r.dark, c.dark) << c.colour;
        EXPECT_EQ(r.bright, c.bright) << c.colour;
        EXPECT_EQ(rampcolour(r, 0), c.dark) << c.colour;
        EXPECT_EQ(rampcolour(r, 255), c.bright) << c.colour;
    }
    EXPECT_EQ(rampcolour(frontramp(named("silver")), 128), (Tint{135, 135, 135}));  // 48 + 175 * 128 / 255
    EXPECT_EQ(rampcolour(backramp, 0), (Tint{24, 10, 8}));
    EXPECT_EQ(rampcolour(backramp, 255), (Tint{144, 72, 56}));
    EXPECT_EQ(rampcolour(backramp, 100), (Tint{71, 34, 26}));
    // Darker than every front ramp at every level, and never grey.
    for (const Case& c : cases)
        for (int level = 0; level < 256; ++level) {
            Tint f = rampcolour(frontramp(named(c.colour)), level), b = rampcolour(backramp, level);
            EXPECT_LT(b.r + b.g + b.b, f.r + f.g + f.b) << c.colour << " " << level;
            EXPECT_GT(b.r, b.g);
        }
}

TEST_F(Shaded, NearerFacesHideFartherOnesInEitherOrder)
{
    // A far face square to the view and a near one tilted, over each other.
    std::vector<Vertex> points = flat(-20, -20, 20, 20, 0);
    for (Vertex p : std::vector<Vertex>{{-10, -10, 30}, {30, -10, 30}, {-10, 30, 10}})
        points.push_back(p);
    const Ramp silver = frontramp(named("silver"));
    const Tint far = rampcolour(silver, facelevel(points[0], points[1], points[2]));
    const Tint near = rampcolour(silver, facelevel(points[3], points[4], points[5]));
    ASSERT_NE(far, near);
    for (bool nearfirst : {false, true}) {
        SCOPED_TRACE(nearfirst ? "near face first" : "far face first");
        makestore(points, nearfirst ? std::vector<Face>{corners(4, 5, 6), corners(1, 2, 3)}
                                    : std::vector<Face>{corners(1, 2, 3), corners(4, 5, 6)});
        ShadeWork w = drawshaded(named("silver"), named("silver"), false);
        EXPECT_EQ(w.cutat, 2);
        EXPECT_EQ(w.beyond, 0);
        EXPECT_EQ(pixel(-15, -15), near);  // both cover it
        EXPECT_EQ(pixel(-45, -45), far);   // the far one alone
        EXPECT_EQ(pixel(60, -15), near);   // the near one alone
        EXPECT_EQ(pixel(100, 100), (Tint{255, 255, 192}));
    }
}

// The same corners in both windings: the same depth in every pixel, the
// front or the back ramp by which comes first.
TEST_F(Shaded, OnEqualDepthTheEarlierFaceStays)
{
    const Ramp silver = frontramp(named("silver"));
    makestore(flat(-20, -20, 20, 20, 5), {corners(1, 2, 3), corners(1, 3, 2)});
    drawshaded(named("silver"), named("silver"), false);
    EXPECT_EQ(pixel(-30, -30), rampcolour(silver, 255));
    makestore(flat(-20, -20, 20, 20, 5), {corners(1, 3, 2), corners(1, 2, 3)});
    drawshaded(named("silver"), named("silver"), false);
    EXPECT_EQ(pixel(-30, -30), rampcolour(backramp, 255));
}

TEST_F(Shaded, FacesTurnedAwayTakeTheBackRamp)
{
    makestore(flat(-20, -20, 20, 20, 0), {corners(1, 3, 2)});
    drawshaded(named("blue"), named("silver"), false);
    EXPECT_EQ(pixel(-30, -30), rampcolour(backramp, 255));
}

TEST_F(Shaded, WhatNoFaceCoversIsLeftAsItWas)
{
    makestore(flat(-20, -20, 20, 20, 0), {corners(1, 2, 3), corners(0, 1, 2), corners(1, 2, 4), corners(-1, 2, 3)});
    drawgrid(frame, View());
    std::vector<unsigned char> before(frame.bytes(), frame.bytes() + buflen);
    drawshaded(named("silver"), named("silver"), false);
    Layers layers = countlayers(store);  // faces naming no vertex are left out here too
    int covered = 0;
    for (int py = -299; py <= 299; ++py)
        for (int px = -400; px <= 399; ++px) {
            const size_t i = coverindex(px, py);
            const bool filled = layers.front[i] + layers.back[i] > 0;
            covered += filled;
            if (!filled) {
                ASSERT_EQ(std::memcmp(frame.bytes() + i * 3, before.data() + i * 3, 3), 0) << px << "," << py;
            }
        }
    // The square from -60 to 60 pixels holds 119 x 119 centres, 119 of them
    // on its diagonal, which the face leaves to the square's other half.
    EXPECT_EQ(covered, (119 * 119 - 119) / 2);
}

// A corner out of the exact arithmetic's reach: the face is drawn as the
// outline draws it, on top of the filled ones.
TEST_F(Shaded, FacesBeyondReachAreDrawnAsOutlines)
{
    std::vector<Vertex> points = flat(-20, -20, 20, 20, 0);
    points.push_back({-50, 10, 0});
    points.push_back({1e7, 10, 0});
    points.push_back({-50, 1e300, 0});
    makestore(points, {corners(1, 2, 3), corners(4, 5, 6)});
    ShadeWork w = drawshaded(named("blue"), named("silver"), false);
    EXPECT_EQ(w.beyond, 1);
    EXPECT_EQ(w.cutat, 2);
    EXPECT_EQ(pixel(-150, 30), tint("blue"));           // its edge along y = 10, over the cream
    EXPECT_EQ(pixel(-45, 30), tint("blue"));            // and over the filled face
    EXPECT_EQ(pixel(-120, 60), (Tint{255, 255, 192}));  // not filled
}

// Faces that fill the frame, each nearer than the one before: each costs its
// 599 rows and 479,200 pixels, so the budget of 2^26 runs out after the
// 140th, on every run; a small face after them is drawn as its outline, in
// the outline's colour, and not filled.
TEST_F(Shaded, TheBudgetCutsAtTheSameFaceAndOutlinesTheRest)
{
    std::vector<Vertex> points;
    std::vector<Face> faceset;
    for (int n = 0; n < 150; ++n) {
        const double z = n, shift = n * 0.5;
        points.push_back({-500 + shift, -500, z});
        points.push_back({1500, -500 + shift, z});
        points.push_back({-500, 1500, z});
        faceset.push_back(corners(3 * n + 1, 3 * n + 2, 3 * n + 3));
    }
    for (Vertex p : std::vector<Vertex>{{-20, -20, 1000}, {20, -20, 1000}, {-20, 20, 1040}})
        points.push_back(p);
    faceset.push_back(corners(451, 452, 453));
    makestore(points, faceset);
    const int64_t perface = 599 + 599 * 800;
    const int filled = static_cast<int>((shadebudget + perface - 1) / perface);
    ASSERT_EQ(filled, 140);
    ShadeWork w = drawshaded(named("slate"), named("silver"), false);
    EXPECT_EQ(w.cutat, filled);
    EXPECT_EQ(w.spent, filled * perface);
    EXPECT_EQ(w.beyond, 0);
    const Tint last = rampcolour(frontramp(named("slate")), 255);
    EXPECT_EQ(pixel(-300, 200), last);
    EXPECT_EQ(pixel(-30, -30), last);         // inside the small face, which is not filled
    EXPECT_EQ(pixel(0, -60), tint("slate"));  // its lower edge
    EXPECT_EQ(pixel(-60, 0), tint("slate"));  // its left edge
    makestore(points, faceset);
    EXPECT_EQ(drawshaded(named("slate"), named("silver"), false).cutat, filled);
}

// With the wire view's edges, a far face's edge shows where nothing nearer
// covers it and not where a nearer face does; the near face's own edges
// show whole.
TEST_F(Shaded, TheWireViewDrawsTheEdgesThatShow)
{
    // The far face's edge along x = 10 units (pixel column 30) runs from
    // y = -20 to 20; the near face covers y from 0 upwards there.
    std::vector<Vertex> points = {{10, -20, 0}, {10, 20, 0}, {-20, 0, 0}, {-30, 0, 10}, {40, 0, 10}, {-30, 40, 10}};
    makestore(points, {corners(1, 2, 3), corners(4, 5, 6)});
    ShadeWork w = drawshaded(named("slate"), named("silver"), true);
    ASSERT_EQ(w.cutat, 2);
    const Tint nearfill = rampcolour(frontramp(named("slate")), 255);
    EXPECT_EQ(pixel(30, -30), tint("slate"));  // the far edge, uncovered
    EXPECT_EQ(pixel(30, 30), nearfill);        // the far edge under the near face
    EXPECT_EQ(pixel(60, 0), tint("slate"));    // the near face's lower edge, along y = 0
    EXPECT_EQ(pixel(-60, 60), nearfill);       // inside the near face
}

TEST_F(Shaded, TheTraceNamesEveryFaceAsTheOutlineDoes)
{
    makestore(flat(-20, -20, 20, 20, 0), {corners(1, 2, 3), corners(7, 1, 2), corners(3, 2, 1)});
    std::ostringstream shadedtrace, outlinetrace;
    std::streambuf* was = std::cout.rdbuf(shadedtrace.rdbuf());
    drawshaded(named("silver"), named("silver"), false, true);
    std::cout.rdbuf(outlinetrace.rdbuf());
    drawfaces(frame, store, 1, true);
    std::cout.rdbuf(was);
    EXPECT_EQ(shadedtrace.str(), "1\n7\n3\n");
    EXPECT_EQ(outlinetrace.str(), shadedtrace.str());
}

// Closed solids from many views, drawn as the program draws them under
// -shade -render (whose ramps share no colour with the background or the
// grid): every pixel a face covers holds a ramp's colour, none of the grid
// or the background is left inside the outline, and every other pixel is
// as the grid left it.
TEST_F(Shaded, NoGridOrBackgroundInsideTheOutlineOfAClosedSolid)
{
    const std::vector<std::vector<std::string>> forges = {
        {"gear", "-w", "60", "-d", "60", "-h", "12", "-t", "12", "-fv", "3", "-s", "15", "-sp", "2", "-sr", "0.5"},
        {"tube", "-w", "60", "-d", "50", "-h", "15", "-fh", "20", "-fv", "4", "-s", "20"},
        {"sphere", "-w", "30", "-d", "20", "-h", "40", "-fh", "13", "-fv", "9"},
    };
    for (const auto& forge : forges) {
        TempDir dir;
        const std::string path = forgesolid(dir, forge);
        for (const ShadeView& v : manyviews()) {
            SCOPED_TRACE(forge[0] + " seen from " + std::to_string(v.z) + " " + std::to_string(v.x) + " " +
                         std::to_string(v.y) + " p " + std::to_string(v.p));
            loadinview(path, v, store);
            Settings settings;
            settings.view = {v.z, v.x, v.y, v.p};
            settings.rendertype = 3;
            settings.shade = true;
            paintbackground(frame);
            drawgrid(frame, settings.view);
            std::vector<unsigned char> grid(frame.bytes(), frame.bytes() + buflen);
            drawmodel(frame, store, settings);
            Layers layers = countlayers(store);
            for (int py = -299; py <= 299; ++py)
                for (int px = -400; px <= 399; ++px) {
                    const size_t i = coverindex(px, py);
                    const Tint t = pixel(px, py);
                    if (layers.front[i] + layers.back[i] == 0) {
                        ASSERT_EQ(std::memcmp(frame.bytes() + i * 3, grid.data() + i * 3, 3), 0) << px << "," << py;
                        continue;
                    }
                    const bool front = t.r == t.g && t.b >= 63 && t.b > t.r;
                    const bool back = t.r > t.g && t.g >= t.b;
                    ASSERT_TRUE(front || back) << px << "," << py << ": " << testing::PrintToString(t);
                }
        }
    }
}

namespace {

// A mesh's points and faces, as a case writes them.
struct Sketch {
    std::vector<Vertex> points;
    std::vector<Face> faces;
};

// Each three points one face, counter-clockwise as given.
Sketch triangles(const std::vector<Vertex>& points)
{
    Sketch m{points, {}};
    for (int n = 0; n + 2 < static_cast<int>(points.size()); n += 3)
        m.faces.push_back(corners(n + 1, n + 2, n + 3));
    return m;
}

// `count` faces on the corners `points` (three), after the faces of `m`.
void addcopies(Sketch& m, const std::vector<Vertex>& points, int count)
{
    const int first = static_cast<int>(m.points.size()) + 1;
    m.points.insert(m.points.end(), points.begin(), points.end());
    m.faces.insert(m.faces.end(), static_cast<size_t>(count), corners(first, first + 1, first + 2));
}

// The units of work the filling spends on one face alone.
int64_t workof(const std::vector<Vertex>& points)
{
    const Sketch m = triangles(points);
    Canvas canvas;
    canvas.makestore(m.points, m.faces);
    return canvas.drawshaded(named("blue"), named("silver"), false).spent;
}

// Faces that spend exactly the whole budget: faces that fill the frame, then
// two kinds of small ones for the rest, and `last` after them, the face at
// the cut.
Sketch budgetspentexactly(const std::vector<Vertex>& last)
{
    const std::vector<Vertex> whole = {{-500, -500, 0}, {1500, -500, 0}, {-500, 1500, 0}};
    const std::vector<Vertex> onepixel = {{3.4, 3.4, 0}, {10.9 / 3, 3.4, 0}, {3.4, 10.9 / 3, 0}};
    const std::vector<Vertex> twopixels = {{3.4, 3.4, 0}, {4.3, 3.4, 0}, {3.4, 3.65, 0}};
    const int64_t big = workof(whole), small = workof(onepixel), other = workof(twopixels);
    const int64_t rest = shadebudget % big;
    int64_t others = 0;
    while (others * other <= rest && (rest - others * other) % small != 0)
        ++others;
    EXPECT_EQ((rest - others * other) % small, 0) << big << " " << small << " " << other;
    Sketch m;
    addcopies(m, whole, static_cast<int>(shadebudget / big));
    addcopies(m, onepixel, static_cast<int>((rest - others * other) / small));
    addcopies(m, twopixels, static_cast<int>(others));
    addcopies(m, last, 1);
    return m;
}

// Faces just right of the frame, from its bottom row to its top: together
// more rows than the budget, were any of them to count its rows.
Sketch offframethen(const std::vector<Vertex>& last)
{
    const int rows = covertoprow - coverbottomrow + 1;
    Sketch m;
    addcopies(m, {{134, -110, 0}, {140, -110, 0}, {137, 110, 0}}, static_cast<int>(shadebudget / rows + 1));
    addcopies(m, last, 1);
    return m;
}

// A pixel and what it must hold once the model is drawn.
struct Look {
    int px, py;
    Tint holds;
};

// Every pixel that one of the model's faces, drawn alone in the wire view,
// paints in the edges' colour.
std::vector<Look> edgesofeachalone(const Sketch& m, Tint edge)
{
    std::vector<Look> looks;
    for (const Face& f : m.faces) {
        Canvas canvas;
        canvas.makestore(m.points, {f});
        canvas.drawshaded(named("blue"), named("silver"), true);
        for (int py = coverbottomrow; py <= covertoprow; ++py)
            for (int px = coverleftcolumn; px <= coverrightcolumn; ++px)
                if (canvas.pixel(px, py) == edge)
                    looks.push_back({px, py, edge});
    }
    return looks;
}

// The looks strictly within the pixels (left, bottom) ... (right, top).
std::vector<Look> within(const std::vector<Look>& looks, int left, int bottom, int right, int top)
{
    std::vector<Look> kept;
    for (const Look& look : looks)
        if (look.px > left && look.px < right && look.py > bottom && look.py < top)
            kept.push_back(look);
    return kept;
}

Tint filltint(const std::vector<Vertex>& p)
{
    return rampcolour(frontramp(named("blue")), facelevel(p[0], p[1], p[2]));
}

}  // namespace

// Edges of the shaded view's reach, of the frame, of the budget and of the
// wire view's edges, each on a small model in view coordinates (as
// `-z 0 -x 0 -y 0 -p 0` leaves a file's points), drawn in blue (front
// faces) over cream: the pixels that tell whether the edge is held.
TEST_F(Shaded, EdgeCases)
{
    const Tint cream{255, 255, 192}, outline = tint("blue"), square = filltint(flat(0, 0, 1, 1, 0));
    const std::vector<Vertex> deep = {{0, 0, 1e18}, {30, 0, 0}, {0, 30, 0}};
    const std::vector<Vertex> tilted = {{-20, -20, 100}, {20, -20, 100}, {-20, 20, 140}};
    // Corners given in pixels.
    auto at = [](double px, double py, double z) { return Vertex{px / 3, py / 3, z}; };
    // Two flat quads of two triangles each, split along opposite diagonals,
    // their corners on whole pixels, where a step along an edge may land on
    // a pixel's border, and the two faces along a diagonal step it apart.
    const Sketch wholequads = triangles({at(-120, 10, 0), at(-30, 10, 0), at(-120, 100, 0), at(-30, 10, 0),
                                         at(-30, 100, 0), at(-120, 100, 0), at(30, 10, 0), at(120, 10, 0),
                                         at(30, 100, 0), at(120, 10, 0), at(120, 100, 0), at(30, 100, 0)});
    // Where the tilted quad's sides pass a pixel that the other face fills,
    // nearer, they are hidden; its diagonal never is.
    const Sketch wholetilted = triangles({at(30, 10, 0), at(120, 10, 0), at(30, 100, 45), at(120, 10, 0),
                                          at(120, 100, 45), at(30, 100, 45)});
    struct Case {
        const char* name;
        Sketch model;
        bool wire;
        std::vector<Look> looks;
    };
    const Case cases[] = {
        {"a corner a third beyond reach in x, the picture's x being three times the point's: outlined",
         triangles({{-800000, -10, 0}, {800000, -10, 0}, {0, 10, 0}}),
         false,
         {{0, -30, outline}, {-200, -30, outline}, {200, -30, outline}, {0, 0, cream}}},
        {"a corner at depth 1e18, within reach (2^60): filled", triangles(deep), false, {{20, 20, filltint(deep)}}},
        {"a corner at depth 2^60, beyond reach: outlined, not filled",
         triangles({{0, 0, 0x1p60}, {30, 0, 0}, {0, 30, 0}}),
         false,
         {{20, 20, cream}, {0, 45, outline}, {45, 0, outline}}},
        {"a sliver ending past the frame's right edge: its run stops at the last column",
         triangles({{131, 0, 0}, {140, -0.4, 0}, {140, 0.4, 0}}),
         false,
         {{399, 0, square}, {-400, -1, cream}}},
        {"the wire view's edges reach the frame's last column",
         triangles({{100, -20, 0}, {160, -10, 0}, {100, 20, 0}}),
         true,
         {{399, 10, outline}, {399, -43, outline}}},
        {"the wire view's flat quads, corners on whole pixels: no edge hidden, each shows as it does alone",
         wholequads,
         true,
         edgesofeachalone(wholequads, outline)},
        {"the wire view's quad tilted, corners on whole pixels: its diagonal shows as it does alone",
         wholetilted,
         true,
         within(edgesofeachalone(wholetilted, outline), 32, 12, 118, 98)},
        {"the wire view's edges of a face in the plane of another, over it",
         triangles({{-30, -20, 0}, {30, -20, 0}, {0, 30, 0}, {-30, 20, 0}, {0, -30, 0}, {30, 20, 0}}),
         true,
         {{-15, 60, outline}, {0, 60, outline}, {15, 60, outline}, {-15, -60, outline}, {0, -60, outline}, {15, -60, outline}}},
        {"faces off the frame spend nothing of the budget: the face after them filled",
         offframethen(tilted),
         false,
         {{-30, -30, filltint(tilted)}, {399, 0, cream}}},
        {"the budget spent exactly: the next face is the cut, outlined and not filled",
         budgetspentexactly(tilted),
         false,
         {{-30, -30, square}, {0, -60, outline}, {-60, 0, outline}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.looks.empty());
        makestore(c.model.points, c.model.faces);
        drawshaded(named("blue"), named("silver"), c.wire);
        for (const Look& look : c.looks)
            EXPECT_EQ(pixel(look.px, look.py), look.holds) << "pixel " << look.px << "," << look.py;
    }
}
