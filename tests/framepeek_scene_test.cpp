// The picture and the copy file, from the built programs in a temporary
// folder: the road example's gear in each render type against a reference
// drawn by the plain stepping, and pixels whose colour follows from the
// geometry alone.
#include "copyfile.h"
#include "driver.h"
#include "framepeek_stepping.h"
#include "mesh.h"
#include "polar.h"
#include "raster.h"
#include "scene.h"
#include "settings.h"
#include "testutil.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string viewer = FRAMEPEEK_BIN;
const std::string& header = ppmheader;
const std::vector<std::string> roadgear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};

const Rgb cream{255, 255, 192}, silver{192, 192, 192}, grey{128, 128, 128}, slate{64, 64, 64}, blue{0, 0, 255};

Rgb pixelat(const std::string& image, int col, int row)
{
    size_t at = header.size() + (static_cast<size_t>(row) * 800 + col) * 3;
    return {static_cast<unsigned char>(image[at]), static_cast<unsigned char>(image[at + 1]),
            static_cast<unsigned char>(image[at + 2])};
}

// An object file's records as read, and its face lines as they stand; or
// the first line that did not read as solidforge writes it. A fault
// upstream then fails the case at once, by its line, instead of sending the
// reference's stepping through garbage.
struct FileMesh {
    std::vector<Vertex> read;
    std::vector<Face> faces;
    std::string facelines;
    std::string fault;  // "" when every line read whole
};

// The fields after the line's letter: exactly `count` numbers, separated by
// spaces, and nothing after them.
template <typename T>
bool readfields(const std::string& line, T* out, int count)
{
    std::istringstream fields(line.substr(1));
    for (int i = 0; i < count; ++i)
        if (!(fields >> out[i]))
            return false;
    fields >> std::ws;
    return fields.eof();
}

std::string linefault(size_t number, const std::string& line, const std::string& why)
{
    return "line " + std::to_string(number) + " \"" + line.substr(0, 80) + "\": " + why;
}

bool namesvertex(int index, size_t vertices)
{
    return index >= 1 && static_cast<size_t>(index) <= vertices;
}

// Every face's corners must name a vertex of the file: the reference
// indexes the points by them.
std::string unnamedcorner(const FileMesh& m)
{
    for (size_t i = 0; i < m.faces.size(); ++i) {
        const Face& f = m.faces[i];
        for (int corner : {f.a, f.b, f.c})
            if (!namesvertex(corner, m.read.size()))
                return "face " + std::to_string(i + 1) + " names vertex " + std::to_string(corner) + " of " +
                       std::to_string(m.read.size());
    }
    return "";
}

FileMesh readmesh(const std::string& text)
{
    FileMesh m;
    std::istringstream in(text);
    size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("v ", 0) == 0) {
            double xyz[3] = {0, 0, 0};
            if (!readfields(line, xyz, 3))
                m.fault = linefault(number, line, "not three numbers");
            else if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
                m.fault = linefault(number, line, "a coordinate that is not finite");
            m.read.push_back({xyz[0], xyz[1], xyz[2]});
        } else if (line.rfind("f ", 0) == 0) {
            int abc[3] = {0, 0, 0};
            if (!readfields(line, abc, 3))
                m.fault = linefault(number, line, "not three indices");
            m.faces.push_back({abc[0], abc[1], abc[2]});
            m.facelines += line + "\n";
        } else {
            m.fault = linefault(number, line, "neither a vertex nor a face");
        }
        if (!m.fault.empty())
            return m;
    }
    if (!text.empty() && text.back() != '\n')
        m.fault = "the last line has no line end";
    else
        m.fault = unnamedcorner(m);
    return m;
}

struct SceneView {
    double z, x, y;
    int rendertype;
};

std::vector<Vertex> inview(const std::vector<Vertex>& read, const SceneView& view)
{
    std::vector<Vertex> out;
    for (const Vertex& p : read) {
        Vertex r = rotate(p.x, p.y, p.z, view.z, view.x, view.y);
        out.push_back(persp(framepeek::View().perspective, r.x, r.y, r.z));
    }
    return out;
}

// The copy's text by the C library's %.6g, not by the writer's formatting.
std::string copytext(const std::vector<Vertex>& points, const std::string& facelines)
{
    std::string out;
    char line[128];
    for (const Vertex& p : points) {
        int n = std::snprintf(line, sizeof line, "v %.6g %.6g %.6g\n", p.x, p.y, p.z);
        out.append(line, static_cast<size_t>(n));
    }
    return out + facelines;
}

// The reference steps a row or a column pixel by pixel with a double
// counter: where the counter stops growing, past 2^52, it never finishes,
// and over more pixels than this it keeps a case waiting. No case draws
// such a line, so one means a fault upstream. A NaN end passes: the
// stepping draws nothing for it.
constexpr double longeststraight = 1e7;

// Whether the reference's stepping finishes the line from `from` to `to`
// along a row or column, in pixel units.
bool stepsfinish(double from, double to)
{
    if (std::isnan(from) || std::isnan(to))
        return true;
    return std::fabs(to - from) <= longeststraight && std::fabs(from) < 0x1p52 && std::fabs(to) < 0x1p52;
}

// paintline, refusing by an exception a line the reference cannot finish.
void referenceline(Frame& image, double x1, double y1, double x2, double y2, Rgb c)
{
    const double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    const bool upright = X1 == X2, flat = Y1 == Y2;
    if ((upright && !flat && !stepsfinish(Y1, Y2)) || (flat && !upright && !stepsfinish(X1, X2))) {
        std::ostringstream what;
        what << "the reference cannot step the line from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
        throw std::runtime_error(what.str());
    }
    paintline(image, x1, y1, x2, y2, c);
}

void paintgrid(Frame& image, const SceneView& view)
{
    for (int k = 0; k <= 20; ++k) {
        double t = 10 * k - 100;
        std::vector<Vertex> ends = inview({{t, -100, 0}, {t, 100, 0}, {-100, t, 0}, {100, t, 0}}, view);
        Rgb c = k % 5 == 0 && k != 0 && k != 20 ? grey : silver;
        referenceline(image, ends[0].x, ends[0].y, ends[1].x, ends[1].y, c);
        referenceline(image, ends[2].x, ends[2].y, ends[3].x, ends[3].y, c);
    }
}

// The point a face's corner names, refusing by an exception a corner that
// names none.
const Vertex& cornerpoint(const std::vector<Vertex>& v, int index, size_t face)
{
    if (!namesvertex(index, v.size()))
        throw std::out_of_range("face " + std::to_string(face + 1) + " names vertex " + std::to_string(index) +
                                " of " + std::to_string(v.size()));
    return v[static_cast<size_t>(index) - 1];
}

// The picture as the scene composes it: background, grid, markers, faces.
std::string reference(const std::vector<Vertex>& v, const std::vector<Face>& faces, const SceneView& view)
{
    Frame image = newframe();
    paintbackground(image);
    paintgrid(image, view);
    for (size_t l = 0; view.rendertype == 2 && l < v.size(); ++l) {
        double x = v[l].x - 1, y = v[l].y - 1;
        referenceline(image, x, y, x + 2, y, blue);
        referenceline(image, x + 2, y, x + 2, y + 2, blue);
        referenceline(image, x + 2, y + 2, x, y + 2, blue);
        referenceline(image, x, y + 2, x, y, blue);
    }
    const Rgb front[] = {silver, silver, slate, blue};
    for (size_t n = 0; n < faces.size(); ++n) {
        const Face& f = faces[n];
        const Vertex &p1 = cornerpoint(v, f.a, n), &p2 = cornerpoint(v, f.b, n), &p3 = cornerpoint(v, f.c, n);
        Rgb c = area(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y) < 0 ? silver : front[view.rendertype];
        referenceline(image, p1.x, p1.y, p2.x, p2.y, c);
        referenceline(image, p2.x, p2.y, p3.x, p3.y, c);
        referenceline(image, p3.x, p3.y, p1.x, p1.y, c);
    }
    return ppmimage(image);
}

std::vector<std::string> viewargs(const SceneView& view)
{
    std::vector<std::string> args = {"-z", std::to_string(int(view.z)), "-x", std::to_string(int(view.x)),
                                     "-y", std::to_string(int(view.y))};
    if (view.rendertype == 2)
        args.push_back("-wire");
    if (view.rendertype == 3)
        args.push_back("-render");
    return args;
}

// Two triangles in the z = 0 plane, seen straight from above: the first runs
// counter-clockwise, the second clockwise.
const char* const twotriangles =
    "v 10.5 10.5 0\nv 40.5 10.5 0\nv 10.5 40.5 0\n"
    "v -10.5 -10.5 0\nv -10.5 -40.5 0\nv -40.5 -10.5 0\n"
    "f 1 2 3\nf 4 5 6\n";

// The picture drawn in-process from a store that holds `points` as they
// are seen and `triangles` as the file numbers them.
std::string drawninprocess(const std::vector<Vertex>& points, const std::vector<Face>& triangles, const SceneView& view)
{
    Mesh mesh;
    if (!allocmesh(mesh, static_cast<int64_t>(points.size()), static_cast<int64_t>(triangles.size())))
        return "";
    std::copy(points.begin(), points.end(), mesh.vertices);
    std::copy(triangles.begin(), triangles.end(), mesh.faces);
    Frame frame = newframe();
    paintbackground(frame);
    drawgrid(frame, {view.z, view.x, view.y});
    if (view.rendertype == 2)
        drawmarkers(frame, mesh);
    drawfaces(frame, mesh, view.rendertype);
    return ppmimage(frame);
}

// A jittered height field seen from above: every coordinate differs, most
// edges are shorter than two pixels, and the field runs past the frame's
// edges on all sides.
struct Field {
    std::vector<Vertex> points;
    std::vector<Face> triangles;
};

Field jitteredfield(int across, int down, std::mt19937_64& gen)
{
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    Field f;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            f.points.push_back({-140 + 280.0 * (i + jitter(gen)) / (across - 1),
                                -105 + 210.0 * (j + jitter(gen)) / (down - 1), jitter(gen)});
    for (int j = 0; j + 1 < down; ++j)
        for (int i = 0; i + 1 < across; ++i) {
            int a = j * across + i + 1, b = a + 1, c = a + across, d = c + 1;
            f.triangles.push_back({a, b, d});
            f.triangles.push_back({a, d, c});
        }
    return f;
}

}  // namespace

// Markers of neighbouring vertices that set the same pixels, vertices
// met again after others, markers cut by the frame's edges, and vertices
// at huge, infinite and NaN places, each marker against its plain drawing.
TEST(Picture, MarkersAsEachIsDrawnAlone)
{
    const double inf = INFINITY;
    std::vector<Vertex> points = {
        {10, 10, 0},
        {10.01, 10, 0},
        {10, 10.2, 0},
        {10.5, 10, 0},
        {10, 10, 0},
        {-0.2, -0.1, 0},
        {-0.1, -0.2, 0},
        {0.1, 0.1, 0},
        {-133.5, 0, 0},
        {-133.6, 0.1, 0},
        {133.2, 99.8, 0},
        {133.3, 99.9, 0},
        {0, -99.5, 0},
        {0, -99.4, 0},
        {1e17, 3, 0},
        {3, 1e17, 0},
        {-1e300, 0, 0},
        {inf, 2, 0},
        {2, -inf, 0},
        {NAN, 1, 0},
        {1, NAN, 0},
        {5, 5, 0},
        {5, 5, 0},
    };
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> place(-140, 140), nudge(-0.3, 0.3);
    for (int i = 0; i < 300; ++i) {
        double x = place(gen), y = place(gen) * 0.75;
        for (int k = 0; k < 4; ++k)
            points.push_back({x + nudge(gen), y + nudge(gen), 0});
    }
    const SceneView view{0, 0, 0, 2};
    EXPECT_TRUE(drawninprocess(points, {}, view) == reference(points, {}, view));
}

// A dense mesh, with a few corners far out, in every render type: the
// picture as the plain stepping paints it.
TEST(Picture, DenseMeshAsTheSteppingPaintsIt)
{
    std::mt19937_64 gen(9);
    Field field = jitteredfield(70, 55, gen);
    const int n = static_cast<int>(field.points.size());
    field.points.push_back({4e4, -3e4, 0});
    field.points.push_back({-2e3, 5e3, 0});
    field.triangles.push_back({n + 1, 1, n});
    field.triangles.push_back({n / 2, n + 2, n + 1});
    const SceneView views[] = {{0, 0, 0, 1}, {0, 0, 0, 2}, {45, 33, 0, 3}};
    for (const SceneView& view : views) {
        SCOPED_TRACE("render type " + std::to_string(view.rendertype));
        EXPECT_TRUE(drawninprocess(field.points, field.triangles, view) == reference(field.points, field.triangles, view));
    }
}

TEST(Picture, ImageAndCopyNames)
{
    struct Case {
        std::string input, image, copy;
    };
    const Case cases[] = {
        {"gear.obj", "gear.ppm", "copygear.obj"},
        {"models/gear.obj", "models/gear.ppm", "copymodels/gear.obj"},
        {"abcd", ".ppm", "copyabcd"},
        {"ab", "ab.ppm", "copyab"},
        {"", ".ppm", "copy"},
        {"model.x", "mod.ppm", "copymodel.x"},
        {"a.b.obj", "a.b.ppm", "copya.b.obj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imagename(c.input), c.image) << c.input;
        EXPECT_EQ(copyname(c.input), c.copy) << c.input;
    }
}

TEST(Picture, RoadGearInEachRenderType)
{
    TempDir dir;
    ASSERT_EQ(run(solidforge, roadgear, dir.path).status, 0);
    const std::string input = readfile(dir / "gear.obj");
    const FileMesh mesh = readmesh(input);
    ASSERT_EQ(mesh.fault, "");
    ASSERT_EQ(mesh.read.size(), 120u);
    ASSERT_EQ(mesh.faces.size(), 240u);
    const SceneView views[] = {{45, 33, 0, 1}, {45, 33, 0, 2}, {45, 33, 0, 3}, {0, 0, 0, 2}, {-30, 60, 20, 3}};
    for (const SceneView& view : views) {
        SCOPED_TRACE("render type " + std::to_string(view.rendertype) + ", z " + std::to_string(int(view.z)));
        std::vector<std::string> args = {"-f", "gear.obj"};
        for (const std::string& a : viewargs(view))
            args.push_back(a);
        RunResult r = run(viewer, args, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        std::ostringstream status;
        status << "gear.obj : Rotate Z " << view.z << " X " << view.x << " Y " << view.y << " Type "
               << view.rendertype << "\n120 vertices, 240 faces found.\n";
        EXPECT_EQ(r.out, status.str());
        const std::vector<Vertex> points = inview(mesh.read, view);
        EXPECT_EQ(readfile(dir / "copygear.obj"), copytext(points, mesh.facelines));
        const std::string image = readfile(dir / "gear.ppm");
        ASSERT_EQ(image.size(), 1440015u);
        EXPECT_EQ(image.substr(0, 15), header);
        EXPECT_TRUE(image == reference(points, mesh.faces, view)) << "the picture differs from its reference";
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    }
}

// Seen straight from above, the grid's lines at x = 0 and y = 0 are grey;
// the lowest vertex's marker has a bottom side that nothing covers.
TEST(Picture, RoadGearFromAbove)
{
    TempDir dir;
    ASSERT_EQ(run(solidforge, roadgear, dir.path).status, 0);
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-z", "0", "-x", "0", "-y", "0", "-wire"}, dir.path).status, 0);
    const std::string image = readfile(dir / "gear.ppm");
    ASSERT_EQ(image.size(), 1440015u);
    EXPECT_EQ(pixelat(image, 0, 0), cream) << "row 0 is never drawn";
    EXPECT_EQ(pixelat(image, 799, 599), cream);
    EXPECT_EQ(pixelat(image, 400, 135), grey) << "x = 0 at y = 55";
    EXPECT_EQ(pixelat(image, 205, 300), grey) << "y = 0 at x = -65";

    const FileMesh mesh = readmesh(readfile(dir / "gear.obj"));
    ASSERT_EQ(mesh.fault, "");
    ASSERT_EQ(mesh.read.size(), 120u);
    const std::vector<Vertex> points = inview(mesh.read, {0, 0, 0, 2});
    Vertex lowest = points[0];
    for (const Vertex& p : points)
        if (p.y < lowest.y)
            lowest = p;
    int px = int(3 * lowest.x), py = int(3 * (lowest.y - 1));
    EXPECT_EQ(pixelat(image, px + 400, 300 - py), blue);
}

TEST(Picture, FrontSlateBackSilverMarkersBlue)
{
    struct Case {
        const char* flag;
        Rgb frontedge, backedge, marker;
    };
    const Case cases[] = {
        {"-q", silver, silver, cream},
        {"-wire", slate, silver, blue},
        {"-render", blue, silver, cream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        TempDir dir;
        writetext(dir / "two.obj", twotriangles);
        ASSERT_EQ(run(viewer, {"-f", "two.obj", "-z", "0", "-x", "0", "-y", "0", c.flag}, dir.path).status, 0);
        const std::string image = readfile(dir / "two.ppm");
        ASSERT_EQ(image.size(), 1440015u);
        EXPECT_EQ(pixelat(image, 400 + 75, 300 - 31), c.frontedge) << "y = 10.5 at x = 25";
        EXPECT_EQ(pixelat(image, 400 - 31, 300 + 75), c.backedge) << "x = -10.5 at y = -25";
        EXPECT_EQ(pixelat(image, 400 + 33, 300 - 28), c.marker) << "below the vertex at 10.5, 10.5";
    }
}
