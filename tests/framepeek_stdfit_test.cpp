// framepeek run as a program on object files in the style of other
// producers (tests/fixtures: normals, texture coordinates, quads and
// n-gons, negative numbers, CRLF, tabs, vertex colours): what -std and -fit
// count, say and copy, the picture they draw, how the two options are
// matched, and that without them the files read by the old rules.
#include "settings.h"
#include "testutil.h"
#include "view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace geomesh;

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string fixtures = FIXTURES;

const std::vector<std::string> flat = {"-z", "0", "-x", "0", "-y", "0", "-p", "0"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A fixture copied into `dir` under its own name.
void place(const TempDir& dir, const std::string& name)
{
    writetext(dir / name, readfile(fixtures + "/" + name));
}

// The standard output after the status line.
std::string afterstatus(const std::string& out)
{
    size_t nl = out.find('\n');
    return nl == std::string::npos ? "" : out.substr(nl + 1);
}

std::string format(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The copy's vertex line for a point before the view: turned and corrected
// as `view` says.
std::string copyline(const Vertex& p, const framepeek::View& view)
{
    Vertex r = framepeek::viewpoint(view, p.x, p.y, p.z);
    return "v " + format(r.x) + " " + format(r.y) + " " + format(r.z) + "\n";
}

std::vector<Vertex> copyvertices(const std::string& copy)
{
    std::vector<Vertex> out;
    std::istringstream in(copy);
    for (std::string line; std::getline(in, line);) {
        if (line[0] != 'v')
            continue;
        std::istringstream fields(line.substr(2));
        Vertex v;
        fields >> v.x >> v.y >> v.z;
        out.push_back(v);
    }
    return out;
}

// Columns and rows spanned by the pixels where `image` differs from
// `empty`: the model, drawn over the grid.
struct Span {
    int left = 800, right = -1, top = 600, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Span modelspan(const std::string& image, const std::string& empty)
{
    const size_t header = 15;
    Span s;
    for (int row = 0; row < 600; ++row)
        for (int col = 0; col < 800; ++col) {
            size_t at = header + (static_cast<size_t>(row) * 800 + col) * 3;
            if (image.compare(at, 3, empty, at, 3) == 0)
                continue;
            s.left = std::min(s.left, col), s.right = std::max(s.right, col);
            s.top = std::min(s.top, row), s.bottom = std::max(s.bottom, row);
        }
    return s;
}

struct Fixture {
    const char* name;
    const char* oldcount;  // by the first letter of each line
    const char* stdcount;  // by the ordinary rules: vertices and triangles
    const char* fitline;   // under -fit -std
};

// Counted by hand from the files. crate: 8 v, 6 vn and 14 vt lines, 6
// quads. house: 22 v, 5 vt and 7 vn lines; 13 faces, 10 quads and 2
// pentagons among them. lantern: 17 v, 8 vt and one vp line; an octagon and
// 8 quads, and 8 triangles on lines that begin with blanks.
const Fixture fixturelist[] = {
    {"crate.obj", "28 vertices, 6 faces found.\n", "8 vertices, 12 faces found.\n",
     "Fit: scale 51.9615 about 0,0,0\n"},
    {"house.obj", "34 vertices, 13 faces found.\n", "22 vertices, 28 faces found.\n",
     "Fit: scale 15.4008 about 4,2.975,3\n"},
    {"lantern.obj", "26 vertices, 9 faces found.\n", "17 vertices, 30 faces found.\n",
     "Fit: scale 36.7423 about 0,0,2\n"},
};

// The old rules in the copy: vn lines are vertices, slash corners keep the
// number before the "/", and only the first three corners count.
const std::string smallquad =
    "v 0 0 0\nvt 0 0\nv 4 0 0\nvn 0 0 1\nv 4 3 0\nv 0 3 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\nf -4 -2 -1\n";

}  // namespace

// Without -std the counts are those of the first letter of each line, as
// they always were; with it, those of the ordinary rules.
TEST(StdFit, FixtureCounts)
{
    for (const Fixture& f : fixturelist) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        place(dir, f.name);
        struct Run {
            std::vector<std::string> options;
            std::string after;
        };
        const Run runs[] = {
            {{}, f.oldcount},
            {{"-std"}, f.stdcount},
            {{"-fit", "-std"}, std::string(f.stdcount) + f.fitline},
        };
        for (const Run& r : runs) {
            RunResult got = run(viewer, with({"-f", f.name}, r.options), dir.path);
            EXPECT_EQ(got.status, 0);
            EXPECT_EQ(got.err, "");
            EXPECT_EQ(afterstatus(got.out), r.after) << testing::PrintToString(r.options);
        }
    }
}

// The house by the old rules: the normals are vertices, the texture lines
// too short and the chimney's tab-separated lines unread, so the box is
// another one.
TEST(StdFit, FitByTheOldRules)
{
    TempDir dir;
    place(dir, "house.obj");
    RunResult r = run(viewer, {"-f", "house.obj", "-fit"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(afterstatus(r.out), "34 vertices, 13 faces found.\nFit: scale 13.9707 about 3.5,2.5,2\n");
}

// A small file whose copy can be worked out by hand: by the ordinary rules
// its four corners read, the quad fanned into two triangles and the
// negative corners resolved; under -fit the rectangle's centre (2, 1.5, 0)
// goes to the origin and its half-diagonal 2.5 becomes 90, a factor of 36.
// By the old rules the normal is a fifth point and the faces stay as read.
TEST(StdFit, CopyFiles)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string after;
        std::vector<Vertex> points;
        std::string facelines;
    };
    const std::string triangles = "f 1 2 3\nf 1 3 4\nf 1 3 4\n";
    const Case cases[] = {
        {"-std", {"-std"}, "4 vertices, 3 faces found.\n", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, triangles},
        {"-std -fit", {"-std", "-fit"}, "4 vertices, 3 faces found.\nFit: scale 36 about 2,1.5,0\n", {{-72, -54, 0}, {72, -54, 0}, {72, 54, 0}, {-72, 54, 0}}, triangles},
        {"the old rules", {}, "6 vertices, 2 faces found.\n", {{0, 0, 0}, {4, 0, 0}, {0, 0, 1}, {4, 3, 0}, {0, 3, 0}}, "f 1 2 3\nf -4 -2 -1\n"},
    };
    struct View {
        std::vector<std::string> args;
        double z, x, y, perspective;
    };
    const View views[] = {{{}, 45, 33, 0, 1500}, {flat, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        for (const View& view : views) {
            SCOPED_TRACE(std::string(c.name) + " " + testing::PrintToString(view.args));
            TempDir dir;
            writetext(dir / "quad.obj", smallquad);
            RunResult r = run(viewer, with(with({"-f", "quad.obj"}, c.options), view.args), dir.path);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(afterstatus(r.out), c.after);
            std::string expected;
            for (const Vertex& p : c.points)
                expected += copyline(p, {view.z, view.x, view.y, view.perspective});
            EXPECT_EQ(readfile(dir / "copyquad.obj"), expected + c.facelines);
        }
    }
}

// At the default view each fixture, fitted, spans at least 300 pixels and
// lies inside the frame; at other angles too it stays inside, as it must
// while the perspective distance is 1000 or more: 90 units grow by at most
// 9 per cent, to 294 pixels.
TEST(StdFit, PictureFillsTheFrame)
{
    const std::string empty = [] {
        TempDir dir;
        writetext(dir / "empty.obj", "");
        run(viewer, {"-f", "empty.obj", "-q", "-wire"}, dir.path);
        return readfile(dir / "empty.ppm");
    }();
    for (const Fixture& f : fixturelist) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        place(dir, f.name);
        ASSERT_EQ(run(viewer, {"-f", f.name, "-fit", "-std", "-wire", "-q"}, dir.path).status, 0);
        const std::string stem = std::string(f.name).substr(0, std::string(f.name).size() - 4);
        Span s = modelspan(readfile(dir / (stem + ".ppm")), empty);
        EXPECT_GE(std::max(s.width(), s.height()), 300) << s.width() << " x " << s.height();
        EXPECT_GT(s.left, 0);
        EXPECT_LT(s.right, 799);
        EXPECT_GT(s.top, 1);
        EXPECT_LT(s.bottom, 599);

        const std::vector<std::vector<std::string>> views = {
            {}, {"-z", "0", "-x", "90"}, {"-z", "200", "-x", "-60", "-y", "45"}, {"-x", "180", "-p", "1000"}};
        for (const auto& view : views) {
            ASSERT_EQ(run(viewer, with({"-f", f.name, "-fit", "-std", "-q"}, view), dir.path).status, 0);
            for (const Vertex& v : copyvertices(readfile(dir / ("copy" + std::string(f.name))))) {
                EXPECT_LT(std::fabs(v.x), 133.33) << testing::PrintToString(view);
                EXPECT_LT(std::fabs(v.y), 99.67) << testing::PrintToString(view);
            }
        }
    }
}

// Both options are switches matched by exact text like every other option,
// so the scan of an option's value sees them as well.
TEST(StdFit, OptionMatching)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const std::string status = " : Rotate Z 45 X 33 Y 0 Type 1\n";
    const std::string oldcount = "6 vertices, 2 faces found.\n", stdcount = "4 vertices, 3 faces found.\n";
    const std::string fitstd = "Fit: scale 36 about 2,1.5,0\n";
    const Case cases[] = {
        {"neither", {"-f", "quad.obj"}, "quad.obj" + status + oldcount},
        {"both, in either order", {"-std", "-f", "quad.obj", "-fit"}, "quad.obj" + status + stdcount + fitstd},
        {"both, last", {"-f", "quad.obj", "-fit", "-std"}, "quad.obj" + status + stdcount + fitstd},
        {"-fit is not -f", {"-fit", "quad.obj"}, status + "0 vertices, 0 faces found.\nFit: scale 1 about 0,0,0\n"},
        // By the old rules the normal widens the box: half-diagonal sqrt(6.5).
        {"-fit as the value of -f", {"-f", "-fit"}, "-fit" + status + oldcount + "Fit: scale 35.3009 about 2,1.5,0.5\n"},
        {"-std as the value of -f", {"-f", "-std"}, "-std" + status + stdcount},
        {"near misses", {"-f", "quad.obj", "-FIT", "--fit", "-fi", "-fit=1", "-st", "-STD", "-stdx", "-std=1"}, "quad.obj" + status + oldcount},
        {"quiet", {"-f", "quad.obj", "-fit", "-std", "-q"}, ""},
        {"twice", {"-f", "quad.obj", "-std", "-std", "-fit", "-fit"}, "quad.obj" + status + stdcount + fitstd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* name : {"quad.obj", "-fit", "-std"})
            writetext(dir / name, smallquad);
        RunResult r = run(viewer, c.args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
}

// Files that other systems write, under -std: a corner that names no
// vertex leaves its triangle out of the copy, which other readers would
// refuse whole (the count line keeps it); a UTF-8 byte-order mark before
// the first line, and carriage returns alone at the line ends, read as the
// lines they begin and end. And under -fit a centre at -0 reads 0 in every
// build.
TEST(StdFit, FilesOfOtherSystems)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string text;
        std::string after;
        std::vector<Vertex> points;
        std::string facelines;
    };
    const std::vector<Vertex> three = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    const Case cases[] = {
        {"a corner naming no vertex", {"-std"}, "v 0 0 0\nv 4 0 0\nv 4 3 0\nf 1 2 0\nf 1 2 3\nf 1 2 4\nf 3 -4 1\n", "3 vertices, 4 faces found.\n", three, "f 1 2 3\n"},
        {"a byte-order mark", {"-std"}, "\xEF\xBB\xBFv 0 0 0\nv 4 0 0\nv 4 3 0\nf 1 2 3\n", "3 vertices, 1 faces found.\n", three, "f 1 2 3\n"},
        {"old Mac line ends", {"-std"}, "v 0 0 0\rv 4 0 0\rv 4 3 0\rv 0 3 0\rf 1 2 3 4\r", "4 vertices, 2 faces found.\n", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, "f 1 2 3\nf 1 3 4\n"},
        {"a zero centre", {"-fit"}, "v 0 0 0\nv -0 0 0\nv -0 4 3\n", "3 vertices, 0 faces found.\nFit: scale 36 about 0,2,1.5\n", {{0, -72, -54}, {0, -72, -54}, {0, 72, 54}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "in.obj", c.text);
        RunResult r = run(viewer, with(with({"-f", "in.obj"}, c.options), flat), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(afterstatus(r.out), c.after);
        std::string expected;
        for (const Vertex& p : c.points)
            expected += copyline(p, {0, 0, 0, 0});
        EXPECT_EQ(readfile(dir / "copyin.obj"), expected + c.facelines);
    }
}
