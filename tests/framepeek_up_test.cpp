// -up AXIS: each fixed axis draws and copies exactly as the file with its
// points written turned does without it (-up z as if not given, -up y the
// same bytes as -yup); the last of -up and -yup wins; a bad value is one
// error line before anything is read; and -up auto chooses the axis that a
// small model stands on, lies flat along or, with nothing to tell, y.
#include "mesh.h"
#include "testutil.h"
#include "upright.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace geomesh;

namespace {

using framepeek::Origin;
using framepeek::Up;

const std::string viewer = FRAMEPEEK_BIN;
const std::string fixtures = FIXTURES;

std::string exact(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

struct Shape {
    std::vector<Vertex> points;
    std::vector<Face> faces;  // 1-based corners
};

using Turn = std::function<Vertex(const Vertex&)>;

Shape turned(const Shape& m, const Turn& turn)
{
    Shape out = m;
    for (Vertex& p : out.points)
        p = turn(p);
    return out;
}

std::string objecttext(const Shape& m)
{
    std::string text = "# made by the test\n";
    for (const Vertex& p : m.points)
        text += "v " + exact(p.x) + " " + exact(p.y) + " " + exact(p.z) + "\n";
    for (const Face& f : m.faces)
        text += "f " + std::to_string(f.a) + " " + std::to_string(f.b) + " " + std::to_string(f.c) + "\n";
    return text;
}

// A square pyramid standing on its base in the plane z = 0, its apex up:
// +z up, closed, its faces wound outwards.
Shape pyramid()
{
    return {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 6}},
            {{1, 3, 2}, {1, 4, 3}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}};
}

// A closed box from `low` to `high`, twelve triangles.
Shape box(Vertex low, Vertex high)
{
    Shape m;
    for (int i = 0; i < 8; ++i)
        m.points.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    const int quads[6][4] = {{3, 4, 2}, {6, 8, 7}, {2, 6, 5}, {7, 8, 4}, {5, 7, 3}, {4, 8, 6}};
    for (const auto& q : quads) {
        m.faces.push_back({q[0], q[1], q[2]});
        m.faces.push_back({q[0], q[2], q[3]});
    }
    return m;
}

// A prism 10 high on a square stood on its corner, from z = 0 to 10: no
// face on the box's planes in x or y, its ends flat; without them open.
Shape diamondprism(bool closed)
{
    Shape m = {{{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}, {2, 0, 10}, {0, 2, 10}, {-2, 0, 10}, {0, -2, 10}}, {}};
    for (int i = 1; i <= 4; ++i) {
        const int next = i % 4 + 1;
        m.faces.push_back({i, next, next + 4});
        m.faces.push_back({i, next + 4, i + 4});
    }
    if (closed)
        m.faces.insert(m.faces.end(), {{1, 3, 2}, {1, 4, 3}, {5, 6, 7}, {5, 7, 8}});
    return m;
}

// The points that each fixed axis stands up as the +z-up point p: a model
// with +y up holds (x, z, -y), one with +x up (z, y, -x).
Vertex asyup(const Vertex& p)
{
    return {p.x, p.z, -p.y};
}

Vertex asxup(const Vertex& p)
{
    return {p.z, p.y, -p.x};
}

Up chosen(const Shape& m, Origin origin = Origin::objectfile)
{
    return framepeek::chooseup(m.points.data(), static_cast<int>(m.points.size()), m.faces.data(),
                               static_cast<int>(m.faces.size()), origin);
}

struct Outputs {
    RunResult result;
    std::string picture;
    std::string copy;
};

Outputs viewin(const TempDir& dir, const std::string& name, std::vector<std::string> args)
{
    args.insert(args.begin(), {"-f", name});
    Outputs o;
    o.result = run(viewer, args, dir.path);
    o.picture = readfile(dir / (name.substr(0, name.size() - 4) + ".ppm"));
    o.copy = readfile(dir / ("copy" + name));
    return o;
}

void expectsame(const Outputs& got, const Outputs& want, const std::string& gotname, const std::string& wantname)
{
    EXPECT_EQ(got.result.status, want.result.status);
    EXPECT_EQ(got.result.err, want.result.err);
    EXPECT_FALSE(got.picture.empty());
    EXPECT_TRUE(got.picture == want.picture);
    EXPECT_TRUE(got.copy == want.copy);
    std::string expected = want.result.out;
    for (size_t at = expected.find(wantname); at != std::string::npos; at = expected.find(wantname, at + gotname.size()))
        expected.replace(at, wantname.size(), gotname);
    EXPECT_EQ(got.result.out, expected);
}

}  // namespace

// Each fixed axis on the real-style fixtures: the run with -up A is the run
// of the file whose points were stood up by hand, without it.
TEST(Up, EachAxisDrawsAsTheFileTurnedByHand)
{
    struct Case {
        const char* axis;
        Turn turn;
    };
    const Case cases[] = {
        {"z", [](const Vertex& p) { return p; }},
        {"y", [](const Vertex& p) { return Vertex{p.x, -p.z, p.y}; }},
        {"x", [](const Vertex& p) { return Vertex{-p.z, p.y, p.x}; }},
    };
    const std::vector<std::vector<std::string>> optionsets = {
        {"-std"}, {"-fit", "-std", "-shade"}, {"-fit", "-std", "-v"}, {"-std", "-wire", "-z", "-30", "-x", "70"}};
    const Shape models[] = {pyramid(), box({-1, 2, 3}, {5, 4, 11})};
    for (const Case& c : cases)
        for (const Shape& model : models)
            for (const auto& options : optionsets) {
                SCOPED_TRACE(std::string(c.axis) + " " + testing::PrintToString(options));
                TempDir dir;
                writetext(dir / "model.obj", objecttext(model));
                writetext(dir / "stood.obj", objecttext(turned(model, c.turn)));
                std::vector<std::string> up = options;
                up.insert(up.end(), {"-up", c.axis});
                expectsame(viewin(dir, "model.obj", up), viewin(dir, "stood.obj", options), "model.obj", "stood.obj");
            }
}

// -yup is another name for -up y, byte for byte, and -up z is the run
// without either; where both are given the last one wins, and a value
// option standing last changes nothing.
TEST(Up, TheLastOfUpAndYupWins)
{
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> sameas;
    };
    const Case cases[] = {
        {{"-up", "y"}, {"-yup"}},
        {{"-up", "z"}, {}},
        {{"-yup", "-up", "z"}, {}},
        {{"-up", "z", "-yup"}, {"-yup"}},
        {{"-up", "x", "-up", "y"}, {"-yup"}},
        {{"-up", "-yup"}, {"-yup"}},  // -up takes "-yup" for its value, then -yup is scanned itself
        {{"-yup", "-up"}, {"-yup"}},
        {{"-up", "x", "-up"}, {"-up", "x"}},
        {{"-up", "q", "-up", "x"}, {"-up", "x"}},
        {{"-UP", "x", "--up", "x", "-up=x", "-upx"}, {}},
    };
    const std::string chest = readfile(fixtures + "/chest.obj");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        for (const std::vector<std::string>& view : {std::vector<std::string>{"-std"}, {"-fit", "-std", "-shade"}}) {
            TempDir dir;
            writetext(dir / "chest.obj", chest);
            std::vector<std::string> given = view, sameas = view;
            given.insert(given.end(), c.given.begin(), c.given.end());
            sameas.insert(sameas.end(), c.sameas.begin(), c.sameas.end());
            expectsame(viewin(dir, "chest.obj", given), viewin(dir, "chest.obj", sameas), "chest.obj", "chest.obj");
        }
    }
}

// A bad value is refused before anything is read or written: one line,
// exit 1, no status line, the last picture and copy left as they were.
TEST(Up, ABadValueIsOneErrorLine)
{
    const char* const values[] = {"q", "X", "Y", "Z", "AUTO", "Auto", "", " z", "z ", "+z", "-z", "xy", "zz", "0", "-q"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        TempDir dir;
        writetext(dir / "chest.obj", readfile(fixtures + "/chest.obj"));
        writetext(dir / "chest.ppm", "the last picture");
        RunResult r = run(viewer, {"-f", "chest.obj", "-std", "-up", value}, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("Error : -up takes x, y, z or auto, not \"") + value + "\"\n");
        EXPECT_EQ(readfile(dir / "chest.ppm"), "the last picture");
        EXPECT_FALSE(exists(dir / "copychest.obj"));
    }
}

// The choice on small models, one line a case.
TEST(Up, AutoChoosesFromTheModel)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    Shape pyramidwithstray = pyramid();
    pyramidwithstray.points.push_back({nan, 50, inf});  // not in the box
    pyramidwithstray.points.push_back({inf, 0, 0});     // nor this one
    pyramidwithstray.faces.push_back({1, 2, 7});        // its z on the base, its x not finite: no base
    pyramidwithstray.faces.push_back({1, 2, 99});       // names no vertex: left out
    struct Case {
        const char* what;
        Shape mesh;
        Origin origin;
        Up up;
    };
    const Case cases[] = {
        {"a pyramid on its base, +z up", pyramid(), Origin::objectfile, Up::z},
        {"the same with +y up", turned(pyramid(), asyup), Origin::objectfile, Up::y},
        {"the same with +x up", turned(pyramid(), asxup), Origin::objectfile, Up::x},
        {"upside down: its base on top tells nothing", turned(pyramid(), [](const Vertex& p) {
             return Vertex{p.x, -p.y, -p.z};
         }),
         Origin::objectfile, Up::y},
        {"the +y-up pyramid read from an STL file", turned(pyramid(), asyup), Origin::stl, Up::z},
        {"stray points and faces that cannot be drawn", pyramidwithstray, Origin::objectfile, Up::z},
        {"a plate thin along z", box({0, 0, 0}, {30, 20, 2}), Origin::objectfile, Up::z},
        {"a plate thin along y", box({0, 0, 0}, {30, 2, 20}), Origin::objectfile, Up::y},
        {"a plate thin along x", box({0, 0, 0}, {2, 30, 20}), Origin::objectfile, Up::x},
        {"a plate just a third as thick", box({0, 0, 0}, {9, 12, 3}), Origin::objectfile, Up::z},
        {"a slab a little thicker: a box", box({0, 0, 0}, {9, 12, 3.0001}), Origin::objectfile, Up::y},
        {"a rod, thin along two axes: no plate", box({0, 0, 0}, {1, 1, 30}), Origin::objectfile, Up::y},
        {"a needle, no thickness along y and z: the tie", {{{0, 0, 0}, {5, 0, 0}, {2, 0, 0}}, {{1, 2, 3}}}, Origin::objectfile, Up::y},
        {"a prism, flat at both ends alone", diamondprism(true), Origin::objectfile, Up::z},
        {"the same with +y up", turned(diamondprism(true), asyup), Origin::objectfile, Up::y},
        {"the same with +x up", turned(diamondprism(true), asxup), Origin::objectfile, Up::x},
        {"the prism open at both ends", diamondprism(false), Origin::objectfile, Up::y},
        {"a box, flat on every side", box({-1, -2, -3}, {4, 5, 6}), Origin::objectfile, Up::y},
        {"a wedge eight times as long as wide on a flat end of half its cross-section: no stand", {{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {2, 1, 32}}, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}}, Origin::objectfile, Up::y},
        {"a spire eight times as tall as wide on its whole base: a stand", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 32}}, {{1, 3, 2}, {1, 4, 3}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}}, Origin::objectfile, Up::z},
        {"a single triangle in the plane z = 5", {{{0, 0, 5}, {3, 0, 5}, {0, 2, 5}}, {{1, 2, 3}}}, Origin::objectfile, Up::z},
        {"a single triangle in the plane y = 0", {{{0, 0, 0}, {3, 0, 0}, {0, 0, 2}}, {{1, 2, 3}}}, Origin::objectfile, Up::y},
        {"a single triangle standing slanted", {{{0, 0, 0}, {3, 3, 0}, {0, 0, 2}}, {{1, 2, 3}}}, Origin::objectfile, Up::y},
        {"corners on one spot", {{{1, 2, 3}, {1, 2, 3}}, {{1, 2, 1}}}, Origin::objectfile, Up::z},
        {"points without faces, a plate of them", {{{0, 0, 0}, {0, 9, 0}, {9, 0, 1}}, {}}, Origin::objectfile, Up::z},
        {"points without faces, no plate", {{{0, 0, 0}, {0, 9, 0}, {9, 0, 9}}, {}}, Origin::objectfile, Up::y},
        {"an empty mesh", {}, Origin::objectfile, Up::z},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosen(c.mesh, c.origin), c.up) << c.what;
}

// Run as a program: the choice is named on a line after the count line
// (before the fit line, none under -q), and the model chosen for is drawn
// and copied exactly as the +z-up file is without -up.
TEST(Up, AutoStandsTheModelAsTheFileWithZUp)
{
    struct Case {
        const char* what;
        Turn turn;
        const char* line;
    };
    const Case cases[] = {
        {"+z up", [](const Vertex& p) { return p; }, "Up: z\n"},
        {"+y up", asyup, "Up: y\n"},
        {"+x up", asxup, "Up: x\n"},
    };
    const std::string counted = "5 vertices, 6 faces found.\n";
    for (const Case& c : cases)
        for (const std::vector<std::string>& options : {std::vector<std::string>{"-std"}, {"-fit", "-std", "-shade"}}) {
            SCOPED_TRACE(std::string(c.what) + " " + testing::PrintToString(options));
            TempDir dir;
            writetext(dir / "model.obj", objecttext(turned(pyramid(), c.turn)));
            writetext(dir / "stood.obj", objecttext(pyramid()));
            std::vector<std::string> up = options;
            up.insert(up.end(), {"-up", "auto"});
            Outputs got = viewin(dir, "model.obj", up);
            Outputs want = viewin(dir, "stood.obj", options);
            const size_t at = want.result.out.find(counted);
            ASSERT_NE(at, std::string::npos);
            want.result.out.insert(at + counted.size(), c.line);
            expectsame(got, want, "model.obj", "stood.obj");
            EXPECT_EQ(run(viewer, {"-f", "model.obj", "-up", "auto", "-q"}, dir.path).out, "");
        }
}

// Traced, -up auto turns after the pass, as -fit does: the faces first,
// then each vertex as stood up and as the view stores it, the same points
// as the fixed axis chosen gives.
TEST(Up, AutoTracesAfterThePass)
{
    TempDir dir;
    writetext(dir / "model.obj", objecttext(turned(pyramid(), asyup)));
    Outputs chosen = viewin(dir, "model.obj", {"-std", "-v", "-up", "auto"});
    Outputs fixed = viewin(dir, "model.obj", {"-std", "-v", "-up", "y"});
    EXPECT_TRUE(chosen.picture == fixed.picture);
    EXPECT_TRUE(chosen.copy == fixed.copy);
    const std::string& out = chosen.result.out;
    EXPECT_LT(out.find("Face 6 added"), out.find("Up: y\n"));
    EXPECT_LT(out.find("Up: y\n"), out.find("Vertex 1 added : 0,0,0 ("));
    std::istringstream lines(fixed.result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Vertex ", 0) == 0) {
            EXPECT_NE(out.find(line.substr(line.find(" ("))), std::string::npos) << line;
        }
    }
}
