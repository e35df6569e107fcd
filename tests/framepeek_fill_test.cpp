// -fill and -clear. The fill is measured on the pictures the built program
// writes: with -clear the model's pixels are the opaque ones of the PNG, so
// their box gives how much of the frame the model fills and its margins,
// for the models that a fill made before the turn gets wrong (a needle, a
// plate, a single triangle, a model far from the origin, a tiny one) and the
// degenerate ones (a point, three equal corners). The transparent background
// is read back through libpng, alpha and all, at full size and reduced,
// against a reduction worked out here pixel by pixel.
#include "fill.h"
#include "framepeek_clearreduction.h"
#include "pngread.h"
#include "raster.h"
#include "rgbimage.h"
#include "shade.h"
#include "shrink.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;

// The opaque pixels' box in a picture of 4 bytes a pixel; empty when none.
struct PixelBox {
    int left = framewidth, right = -1, top = frameheight, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

PixelBox opaquebox(const Decoded& picture)
{
    PixelBox box;
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            if (picture.rgb[(static_cast<size_t>(row) * picture.width + column) * 4 + 3] == 255) {
                box.left = std::min(box.left, column), box.right = std::max(box.right, column);
                box.top = std::min(box.top, row), box.bottom = std::max(box.bottom, row);
            }
    return box;
}

struct FilledRun {
    RunResult result;
    Decoded picture;  // 4 bytes a pixel
};

FilledRun fillrun(const std::string& model, const std::vector<std::string>& options)
{
    TempDir dir;
    writetext(dir / "m.obj", model);
    std::vector<std::string> args = {"-f", "m.obj", "-nocopy", "-fill", "-clear", "-o", "m.png"};
    args.insert(args.end(), options.begin(), options.end());
    FilledRun r{run(viewer, args, dir.path), {}};
    r.picture = decodepngalpha(readfile(dir / "m.png"));
    return r;
}

// Each model is an object file read by the default rules; the view options
// are added to -fill -clear.
struct FillCase {
    const char* name;
    const char* model;
    std::vector<std::string> options;
};

const std::string tetrahedron = "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 0 0 10\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

const FillCase fillcases[] = {
    {"needle across", "v -500 0 0\nv 500 0 0\nv 500 0.5 0\nv -500 0.5 0\nf 1 2 3\nf 1 3 4\n", {}},
    {"needle across, shaded", "v -500 0 0\nv 500 0 0\nv 500 0.5 0\nv -500 0.5 0\nf 1 2 3\nf 1 3 4\n", {"-shade"}},
    {"needle upright", "v 0 0 -500\nv 0 0 500\nv 0.5 0 500\nv 0.5 0 -500\nf 1 2 3\nf 1 3 4\n", {}},
    {"needle upright, wire", "v 0 0 -500\nv 0 0 500\nv 0.5 0 500\nv 0.5 0 -500\nf 1 2 3\nf 1 3 4\n", {"-wire"}},
    {"plate", "v -100 -100 0\nv 100 -100 0\nv 100 100 0\nv -100 100 0\nf 1 2 3\nf 1 3 4\n", {"-shade"}},
    {"plate seen edge on", "v -100 -100 0\nv 100 -100 0\nv 100 100 0\nv -100 100 0\nf 1 2 3\nf 1 3 4\n", {"-x", "90", "-z", "0"}},
    {"triangle", "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n", {"-shade"}},
    {"triangle, no perspective", "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n", {"-p", "0"}},
    {"tetrahedron, wire", tetrahedron.c_str(), {"-wire"}},
    {"far from the origin",
     "v 1000000 1000000 1000000\nv 1000010 1000000 1000000\nv 1000000 1000010 1000000\n"
     "v 1000000 1000000 1000010\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n",
     {"-shade"}},
    {"far, no perspective",
     "v -3000000 5000000 1000000\nv -2999990 5000000 1000000\nv -3000000 5000010 1000000\n"
     "v -3000000 5000000 1000010\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n",
     {"-p", "0"}},
    {"tiny", "v 0 0 0\nv 1e-9 0 0\nv 0 1e-9 0\nv 0 0 1e-9\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n", {"-shade"}},
    {"unnamed vertices far off leave the box",
     "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 5000 5000 5000\nf 1 2 3\n",
     {"-shade"}},
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class FillPicture : public testing::TestWithParam<FillCase> {};

// The limiting direction is filled to 90 % (85 % at least), with margins
// on its two sides equal to a few pixels (the truncation of the raster and
// a line's last step), and the model centred in the other direction too.
TEST_P(FillPicture, FillsTheFrameWithEvenMargins)
{
    const FillCase& c = GetParam();
    const FilledRun r = fillrun(c.model, c.options);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    ASSERT_TRUE(r.picture.ok);
    ASSERT_EQ(r.picture.width, framewidth);
    const PixelBox box = opaquebox(r.picture);
    ASSERT_FALSE(box.empty());
    const double across = box.width() / double(framewidth), up = box.height() / double(frameheight);
    const double filled = std::max(across, up);
    EXPECT_GE(filled, 0.85) << across << " across, " << up << " up";
    EXPECT_LE(filled, 0.93) << across << " across, " << up << " up";
    const int leftmargin = box.left, rightmargin = framewidth - 1 - box.right;
    const int topmargin = box.top, bottommargin = frameheight - 1 - box.bottom;
    EXPECT_LE(std::abs(leftmargin - rightmargin), 4) << leftmargin << " left, " << rightmargin << " right";
    EXPECT_LE(std::abs(topmargin - bottommargin), 4) << topmargin << " top, " << bottommargin << " bottom";
    EXPECT_EQ(r.result.out.find("nan"), std::string::npos) << r.result.out;
}

INSTANTIATE_TEST_SUITE_P(Models, FillPicture, testing::ValuesIn(fillcases),
                         [](const testing::TestParamInfo<FillCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A model with no extent in the picture keeps its size, centred: no
// division by zero, no NaN, the point in the frame's middle pixel.
struct SpotCase {
    const char* name;
    const char* model;
    std::vector<std::string> options;
};

const SpotCase spotcases[] = {
    {"a point", "v 3 4 5\nf 1 1 1\n", {}},
    {"a point, wire", "v 3 4 5\nf 1 1 1\n", {"-wire"}},
    {"three equal corners", "v 3 4 5\nv 3 4 5\nv 3 4 5\nf 1 2 3\n", {}},
    {"a point far off", "v 1e6 -2e6 3e5\nf 1 1 1\n", {"-wire"}},
};

TEST(FillSpot, KeepsTheSizeAndCentresIt)
{
    for (const SpotCase& c : spotcases) {
        SCOPED_TRACE(c.name);
        const FilledRun r = fillrun(c.model, c.options);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_NE(r.result.out.find("Fill: scale 1 about "), std::string::npos) << r.result.out;
        EXPECT_EQ(r.result.out.find("nan"), std::string::npos) << r.result.out;
        const PixelBox box = opaquebox(r.picture);
        ASSERT_FALSE(box.empty());
        EXPECT_LE(box.width(), 8);  // the point, or its marker of 2 units
        EXPECT_LE(std::abs((box.left + box.right) / 2 - framewidth / 2), 1);
        EXPECT_LE(std::abs((box.top + box.bottom) / 2 - frameheight / 2), 1);
    }
}

// findfill on the cases the pictures cannot show: what the degenerate
// boxes give, and boxes at the ends of the doubles' range.
struct FindCase {
    const char* name;
    std::vector<Vertex> points;
    double scale;  // the factor expected, or NAN for "finite and positive"
    Vertex centre;
};

constexpr double inf = std::numeric_limits<double>::infinity();

const FindCase findcases[] = {
    {"no point", {}, 1, {0, 0, 0}},
    {"only infinite points", {{inf, 0, 0}, {0, NAN, 0}}, 1, {0, 0, 0}},
    {"one point", {{3, -4, 5}}, 1, {3, -4, 5}},
    {"equal points", {{3, -4, 5}, {3, -4, 5}}, 1, {3, -4, 5}},
    {"a needle towards the viewer", {{1, 2, -50}, {1, 2, 50}}, 1, {1, 2, 0}},
    {"width alone decides", {{-10, 7, 0}, {10, 7, 0}}, fillhalfwidth / 10, {0, 7, 0}},
    {"height alone decides", {{2, -10, 0}, {2, 30, 0}}, fillhalfheight / 20, {2, 10, 0}},
    {"the tighter of the two", {{-10, -10, 0}, {10, 10, 0}}, fillhalfheight / 10, {0, 0, 0}},
    {"infinite points left out", {{-10, -1, 0}, {10, 1, 0}, {inf, 0, 0}}, fillhalfwidth / 10, {0, 0, 0}},
    {"the doubles' whole range", {{-1.7e308, -1.7e308, 0}, {1.7e308, 1.7e308, 0}}, NAN, {0, 0, 0}},
    {"a subnormal box", {{0, 0, 0}, {5e-324, 5e-324, 0}}, 1, {5e-324 / 2, 5e-324 / 2, 0}},
};

TEST(FindFill, DegenerateAndExtremeBoxes)
{
    for (const FindCase& c : findcases) {
        SCOPED_TRACE(c.name);
        const Fill f = findfill({c.points.data(), static_cast<int>(c.points.size()), nullptr, 0, true});
        if (std::isnan(c.scale)) {
            EXPECT_TRUE(std::isfinite(f.scale) && f.scale > 0) << f.scale;
        } else {
            EXPECT_EQ(f.scale, c.scale);
        }
        EXPECT_EQ(f.centre.x, c.centre.x);
        EXPECT_EQ(f.centre.y, c.centre.y);
        EXPECT_EQ(f.centre.z, c.centre.z);
        for (double coordinate : {f.centre.x, f.centre.y, f.centre.z}) {
            if (coordinate == 0) {
                EXPECT_FALSE(std::signbit(coordinate)) << "a centre of -0";
            }
        }
    }
}

// Without the markers only the corners of drawable faces count.
TEST(FindFill, OnlyDrawnCornersCount)
{
    const Vertex points[] = {{-10, 0, 0}, {10, 0, 0}, {0, 1, 0}, {900, 900, 0}};
    const Face faces[] = {{1, 2, 3}, {1, 2, 9}};
    const Fill corners = findfill({points, 4, faces, 2, false});
    EXPECT_EQ(corners.scale, fillhalfwidth / 10);
    const Fill all = findfill({points, 4, faces, 2, true});
    EXPECT_LT(all.scale, corners.scale);
}

namespace {

bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samefill(const Fill& a, const Fill& b)
{
    return samebits(a.scale, b.scale) && samebits(a.centre.x, b.centre.x) && samebits(a.centre.y, b.centre.y) &&
           samebits(a.centre.z, b.centre.z);
}

// Points drawn from a few values, zeros of both signs and points beyond
// the box's reach among them, so that bounds tie and repeat; faces that
// name them in any order, some more than once, some naming no vertex.
struct RandomMesh {
    std::vector<Vertex> points;
    std::vector<Face> faces;
};

RandomMesh randommesh(unsigned seed, int npoints, int nfaces)
{
    const double values[] = {0.0, -0.0, 1.5, -1.5, 3, -7, 1e-300, -5e-324, inf, NAN};
    std::mt19937 random(seed);
    const auto value = [&] { return values[random() % std::size(values)]; };
    RandomMesh m;
    for (int i = 0; i < npoints; ++i)
        m.points.push_back({value(), value(), value()});
    const auto corner = [&] { return static_cast<int>(random() % (npoints + 2)); };  // 0 and npoints + 1 name none
    for (int n = 0; n < nfaces; ++n)
        m.faces.push_back({corner(), corner(), corner()});
    return m;
}

}  // namespace

// Each named vertex once against every corner in turn: the same fill, bit
// for bit, on meshes of tied bounds and signed zeros.
TEST(FindFill, NamedPointsAsEveryCorner)
{
    const struct {
        unsigned seed;
        int npoints, nfaces;
    } cases[] = {{1, 3, 1}, {2, 5, 40}, {3, 40, 5}, {4, 200, 600}, {5, 1, 3}, {6, 0, 4}, {7, 12, 0}};
    for (const auto& c : cases) {
        const RandomMesh m = randommesh(c.seed, c.npoints, c.nfaces);
        const DrawnPoints drawn{m.points.data(), c.npoints, m.faces.data(), c.nfaces, false};
        EXPECT_TRUE(samefill(findfillnamed(drawn), findfillplain(drawn))) << "seed " << c.seed;
    }
    for (unsigned seed = 100; seed < 400; ++seed) {
        const RandomMesh m = randommesh(seed, 6, 4);
        const DrawnPoints drawn{m.points.data(), 6, m.faces.data(), 4, false};
        ASSERT_TRUE(samefill(findfillnamed(drawn), findfillplain(drawn))) << "seed " << seed;
    }
}

// ---- -clear ----

constexpr Rgb cream = background;

bool iscream(const unsigned char* px)
{
    return px[0] == cream.r && px[1] == cream.g && px[2] == cream.b;
}

// The gear of make demo drawn with `options` into `name`, in a fresh folder.
std::string gearpicture(const std::vector<std::string>& options, const std::string& name)
{
    TempDir dir;
    EXPECT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"},
                  dir.path)
                  .status,
              0);
    std::vector<std::string> args = {"-f", "gear.obj", "-nocopy", "-o", name};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(run(viewer, args, dir.path).status, 0);
    return readfile(dir / name);
}

// The views -clear is used with, each with and without the fill.
const std::vector<std::string> clearviews[] = {
    {"-clear"},
    {"-clear", "-wire"},
    {"-clear", "-shade"},
    {"-clear", "-shade", "-wire", "-fill"},
    {"-clear", "-fill"},
};

// At full size: the PPM of -clear is the picture without the grid, and the
// PNG holds those very colours, cream pixels with alpha 0, all others
// opaque, some of each.
TEST(ClearBackground, FullSizeAlphaIsTheModel)
{
    for (const std::vector<std::string>& view : clearviews) {
        SCOPED_TRACE(view.back());
        const Decoded ppm = decodeppm(gearpicture(view, "g.ppm"));
        PngHeader header;
        const Decoded png = decodepngalpha(gearpicture(view, "g.png"), &header);
        ASSERT_TRUE(ppm.ok && png.ok);
        ASSERT_EQ(png.rgb.size(), ppm.rgb.size() / 3 * 4);
        size_t clear = 0, opaque = 0;
        for (size_t n = 0; n < ppm.rgb.size() / 3; ++n) {
            const unsigned char* colour = &ppm.rgb[n * 3];
            const unsigned char* withalpha = &png.rgb[n * 4];
            ASSERT_TRUE(std::equal(colour, colour + 3, withalpha)) << "pixel " << n;
            ASSERT_EQ(withalpha[3], iscream(colour) ? 0 : 255) << "pixel " << n;
            (iscream(colour) ? clear : opaque) += 1;
        }
        EXPECT_GT(clear, 0u);
        EXPECT_GT(opaque, 0u);
    }
}

// The grid is left out: a file with nothing to draw gives a cream frame.
TEST(ClearBackground, NoGrid)
{
    TempDir dir;
    writetext(dir / "empty.obj", "v 1 2 3\n");
    ASSERT_EQ(run(viewer, {"-f", "empty.obj", "-nocopy", "-clear"}, dir.path).status, 0);
    const Decoded ppm = decodeppm(readfile(dir / "empty.ppm"));
    ASSERT_TRUE(ppm.ok);
    for (size_t n = 0; n < ppm.rgb.size() / 3; ++n)
        ASSERT_TRUE(iscream(&ppm.rgb[n * 3])) << "pixel " << n;
    ASSERT_EQ(run(viewer, {"-f", "empty.obj", "-nocopy", "-clear", "-o", "e.png", "-size", "100"}, dir.path).status,
              0);
    const Decoded png = decodepngalpha(readfile(dir / "e.png"));
    ASSERT_TRUE(png.ok);
    for (size_t n = 0; n < png.rgb.size() / 4; ++n)
        ASSERT_EQ(png.rgb[n * 4 + 3], 0) << "pixel " << n;
}

// Reduced: each pixel's alpha is the share of it that the model covers and
// its colour the mean of the model's pixels under it, as worked out here
// from the full-size PPM of the same run; the corners are clear and the
// gear's middle opaque.
TEST(ClearBackground, ReducedAlphaIsCoverage)
{
    for (const char* size : {"256", "17", "799", "400"}) {
        for (const std::vector<std::string>& view : clearviews) {
            SCOPED_TRACE(std::string(size) + " " + view.back());
            const Decoded frame = decodeppm(gearpicture(view, "g.ppm"));
            std::vector<std::string> reducedview = view;
            reducedview.insert(reducedview.end(), {"-size", size});
            const Decoded png = decodepngalpha(gearpicture(reducedview, "g.png"));
            ASSERT_TRUE(frame.ok && png.ok);
            const ImageSize expected = shrunksize(std::atoi(size));
            ASSERT_EQ(png.width, expected.width);
            ASSERT_EQ(png.height, expected.height);
            EXPECT_EQ(png.rgb, clearreduction(frame.rgb, cream, png.width, png.height));
            EXPECT_EQ(png.rgb[3], 0);
            EXPECT_EQ(png.rgb.back(), 0);
        }
    }
    const Decoded shaded = decodepngalpha(gearpicture({"-clear", "-shade", "-fill", "-size", "256"}, "g.png"));
    ASSERT_TRUE(shaded.ok);
    // Left of the bore, inside the gear's top.
    const size_t inside = (static_cast<size_t>(shaded.height) / 2 * shaded.width + shaded.width / 4) * 4;
    EXPECT_EQ(shaded.rgb[inside + 3], 255);
}

// The key that -clear takes for background is no colour a model is drawn
// in: not one of the outlines' and markers', nor of any level of the
// shaded view's ramps.
TEST(ClearBackground, CreamIsNoModelColour)
{
    auto notcream = [](int r, int g, int b) { return !(r == cream.r && g == cream.g && b == cream.b); };
    for (const char* name : {"slate", "blue", "silver", "grey"}) {
        const Colour& c = *findcolour(name);
        EXPECT_TRUE(notcream(c.r, c.g, c.b)) << name;
        const Ramp ramp = frontramp(c);
        for (int level = 0; level < 256; ++level) {
            const Tint t = rampcolour(ramp, level);
            EXPECT_TRUE(notcream(t.r, t.g, t.b)) << name << " level " << level;
        }
    }
    for (int level = 0; level < 256; ++level) {
        const Tint t = rampcolour(backramp, level);
        EXPECT_TRUE(notcream(t.r, t.g, t.b)) << "back level " << level;
    }
}

// ---- without the options ----

// -fill changes the picture only: the copy holds the turned mesh as it
// would without it. And -clear into a PPM changes nothing but the grid.
TEST(FillClearLeaveTheRest, CopyAndGridless)
{
    TempDir dir;
    ASSERT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}, dir.path)
                  .status,
              0);
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-wire"}, dir.path).status, 0);
    const std::string copy = readfile(dir / "copygear.obj");
    const Decoded plain = decodeppm(readfile(dir / "gear.ppm"));
    const RunResult filled = run(viewer, {"-f", "gear.obj", "-wire", "-fill"}, dir.path);
    ASSERT_EQ(filled.status, 0);
    EXPECT_EQ(readfile(dir / "copygear.obj"), copy);
    EXPECT_EQ(filled.out, "gear.obj : Rotate Z 45 X 33 Y 0 Type 2\n120 vertices, 240 faces found.\n"
                          "Fill: scale 4.65547 about 0.0224401,2.64638,4.19335\n");
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-wire", "-clear", "-q"}, dir.path).out, "");
    const Decoded gridless = decodeppm(readfile(dir / "gear.ppm"));
    ASSERT_TRUE(plain.ok && gridless.ok);
    // Every pixel the run without -clear drew in a model colour (not cream,
    // not the grid's grey) is the same; the grid's pixels are cream.
    size_t differ = 0;
    for (size_t n = 0; n < plain.rgb.size(); n += 3) {
        const bool same = std::equal(&plain.rgb[n], &plain.rgb[n] + 3, &gridless.rgb[n]);
        if (!same) {
            ++differ;
            EXPECT_TRUE(iscream(&gridless.rgb[n])) << "pixel " << n / 3;
        }
    }
    EXPECT_GT(differ, 0u);
}

}  // namespace
