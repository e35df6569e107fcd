// The four builders driven in-process: the worked examples of each shape,
// the spline offsets, and the refusal of counts no mesh can be built from.
// Faces are compared by their corners' 0-based positions.
#include "builders.h"
#include "mesh.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace geomesh;

using namespace solidforge;

namespace {

// Calls mksphere, mkcylinder, mktube and mkgear directly with hand-filled Settings, then compares
// the status, counts, coordinates and face corners with literal values. Small meshes are pinned
// corner by corner, larger ones by their counts or by the rule that each directed edge has one
// opposite twin. Stored faces number vertices from 1, so storedfaces shifts them to the 0-based
// indices of the vertex array before a comparison. The refusal tests call the builders through
// function pointers, so that one table covers several shapes.
struct Tri {
    int a, b, c;
    // Corner order counts: {0, 1, 2} and {1, 2, 0} are the same triangle with the same winding,
    // yet compare unequal, so the tests pin the starting corner too.
    bool operator==(const Tri&) const = default;
};

// The range is not checked here, so from + count must stay within the mesh's facecount. A stored
// face 1, 2, 6 comes back as {0, 1, 5}.
std::vector<Tri> storedfaces(const Mesh& mesh, int from, int count)
{
    std::vector<Tri> out;
    for (int i = from; i < from + count; ++i)
        out.push_back({mesh.faces[i].a - 1, mesh.faces[i].b - 1, mesh.faces[i].c - 1});
    return out;
}

// The tolerance is half a unit in the sixth decimal, matching how the expected values are written:
// 20 * cos 18° is 19.0211303 and passes as 19.021130. It also absorbs the noise left where a sine
// or cosine should be zero.
void expectpoint(const Mesh& mesh, int index, double x, double y, double z)
{
    SCOPED_TRACE("vertex " + std::to_string(index));
    EXPECT_NEAR(mesh.vertices[index].x, x, 5e-7);
    EXPECT_NEAR(mesh.vertices[index].y, y, 5e-7);
    EXPECT_NEAR(mesh.vertices[index].z, z, 5e-7);
}

// Fields other than w, d and h keep their Settings defaults, so a test sets just the counts and
// flags it depends on.
Settings dimensions(double width, double depth, double height)
{
    Settings s;
    s.w = width;
    s.d = depth;
    s.h = height;
    return s;
}

}  // namespace

// With facv 3 there are facv - 1 = 2 rings between the poles, giving 2 + 4 * 2 = 10 vertices. A
// fan of 4 triangles at each pole and one band of 4 quads cut in two give 4 + 8 + 4 = 16 faces.
TEST(Sphere, FourFacetsThreeLayers)
{
    Settings s = dimensions(20, 20, 30);
    s.fach = 4;
    s.facv = 3;
    const Built b = mksphere(s);
    ASSERT_EQ(b.status, Build::done);
    const Mesh& m = b.mesh;
    // Asserted rather than expected, because the lines below index into arrays of this size.
    ASSERT_EQ(m.vertexcount, 10);
    ASSERT_EQ(m.facecount, 16);
    expectpoint(m, 0, 0, 0, -15);
    // Both rings have the full radius 10 and lie at the height of the pole beside them, so the
    // ends are flat.
    const double ring[4][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (int t = 0; t < 4; ++t) {
        expectpoint(m, 1 + t, ring[t][0], ring[t][1], -15);
        expectpoint(m, 5 + t, ring[t][0], ring[t][1], 15);
    }
    expectpoint(m, 9, 0, 0, 15);
    std::vector<Tri> want = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 6, 2}, {1, 5, 6}, {2, 7, 3}, {2, 6, 7}, {3, 8, 4}, {3, 7, 8}, {4, 5, 1}, {4, 8, 5}, {9, 5, 6}, {9, 6, 7}, {9, 7, 8}, {9, 8, 5}};
    EXPECT_EQ(storedfaces(m, 0, 16), want);
}

// The counts follow 2 + f * (v - 1) vertices and 2 * f * (v - 1) faces: 16 and 8 give 2 + 16 * 7 =
// 114 and 2 * 16 * 7 = 224.
TEST(Sphere, CountsAndRingsDoNotTaper)
{
    struct Case {
        int f, v, verts, faces;
    };
    for (Case c : {Case{16, 8, 114, 224}, Case{8, 16, 122, 240}}) {
        Settings s = dimensions(20, 10, 30);
        s.fach = c.f;
        s.facv = c.v;
        const Built b = mksphere(s);
        ASSERT_EQ(b.status, Build::done);
        const Mesh& m = b.mesh;
        EXPECT_EQ(m.vertexcount, c.verts);
        EXPECT_EQ(m.facecount, c.faces);
        // Each ring point after the first ring is held against the point of the same column in the
        // first ring. With f = 8, vertex 9 maps to 1 + 8 % 8 = 1. Equality is exact, so the rings
        // must not differ even by rounding.
        for (int i = 1 + c.f; i < m.vertexcount - 1; ++i) {
            EXPECT_EQ(m.vertices[i].x, m.vertices[1 + (i - 1) % c.f].x);
            EXPECT_EQ(m.vertices[i].y, m.vertices[1 + (i - 1) % c.f].y);
        }
    }
}

TEST(Cylinder, FourFacetsOneBand)
{
    struct Case {
        const char* name;
        bool base, cap, inverse;
        int verts;
        std::vector<Tri> faces;
    };
    // An inverse solid keeps its vertices and the order of its faces, and swaps the last two
    // corners of each: {0, 2, 1} becomes {0, 1, 2}. Without a base there is no centre vertex 0, so
    // the side faces start one index lower.
    const Case cases[] = {
        {"base and cap", true, true, false, 10, {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {9, 5, 6}, {9, 6, 7}, {9, 7, 8}, {9, 8, 5}}},
        {"base and cap, inverse", true, true, true, 10, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 6, 2}, {1, 5, 6}, {2, 7, 3}, {2, 6, 7}, {3, 8, 4}, {3, 7, 8}, {4, 5, 1}, {4, 8, 5}, {9, 6, 5}, {9, 7, 6}, {9, 8, 7}, {9, 5, 8}}},
        {"cap only", false, true, false, 9, {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {8, 4, 5}, {8, 5, 6}, {8, 6, 7}, {8, 7, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = dimensions(20, 20, 30);
        s.fach = 4;
        s.facv = 1;
        s.base = c.base;
        s.cap = c.cap;
        s.inverse = c.inverse;
        const Built b = mkcylinder(s);
        ASSERT_EQ(b.status, Build::done);
        const Mesh& m = b.mesh;
        ASSERT_EQ(m.vertexcount, c.verts);
        ASSERT_EQ(m.facecount, static_cast<int>(c.faces.size()));
        EXPECT_EQ(storedfaces(m, 0, m.facecount), c.faces);
        // The base centre, when present, takes index 0 and pushes the rings up by one. Point first
        // + 5 is the second point of the upper ring, hence (0, 10, 15).
        const int first = c.base ? 1 : 0;
        expectpoint(m, first + 0, 10, 0, -15);
        expectpoint(m, first + 5, 0, 10, 15);
        if (c.cap)
            expectpoint(m, m.vertexcount - 1, 0, 0, 15);
    }
}

// The open wall has 16 * (4 + 1) = 80 vertices and 2 * 16 * 4 = 128 faces. Each closed end adds
// one centre vertex and a fan of 16 faces.
TEST(Cylinder, CountsWithAndWithoutEnds)
{
    struct Case {
        bool base, cap;
        int verts, faces;
    };
    for (Case c : {Case{false, false, 80, 128}, Case{true, false, 81, 144},
                   Case{false, true, 81, 144}, Case{true, true, 82, 160}}) {
        Settings s = dimensions(20, 10, 30);
        s.fach = 16;
        s.facv = 4;
        s.base = c.base;
        s.cap = c.cap;
        const Built b = mkcylinder(s);
        ASSERT_EQ(b.status, Build::done);
        EXPECT_EQ(b.mesh.vertexcount, c.verts);
        EXPECT_EQ(b.mesh.facecount, c.faces);
    }
}

// The tube of the worked example: w 40, d 20, h 10, four facets, one band.
Built exampletube(bool inverse)
{
    Settings s = dimensions(40, 20, 10);
    s.fach = 4;
    s.facv = 1;
    s.shaft = 10;
    s.inverse = inverse;
    Built b = mktube(s);
    // The ASSERT macros return void and cannot be used in a function that returns a value, so a
    // mismatch is recorded and the run goes on. Callers that index the arrays assert the count
    // again.
    EXPECT_EQ(b.status, Build::done);
    EXPECT_EQ(b.mesh.vertexcount, 16);
    EXPECT_EQ(b.mesh.facecount, 32);
    return b;
}

// Rings follow the section round: outer wall at z 0 and 10, then bore at z 10 and 0. Those 4 rings
// of 4 points give 16 vertices, and the 4 bands between them 4 * 4 * 2 = 32 faces.
TEST(Tube, WorkedExample)
{
    const Built b = exampletube(false);
    const Mesh& m = b.mesh;
    ASSERT_EQ(m.facecount, 32);
    const double outer[4][2] = {{20, 0}, {0, 10}, {-20, 0}, {0, -10}};
    const double bore[4][2] = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
    for (int p = 0; p < 4; ++p) {
        expectpoint(m, p, outer[p][0], outer[p][1], 0);
        expectpoint(m, 4 + p, outer[p][0], outer[p][1], 10);
        expectpoint(m, 8 + p, bore[p][0], bore[p][1], 10);
        expectpoint(m, 12 + p, bore[p][0], bore[p][1], 0);
    }
    EXPECT_EQ(storedfaces(m, 0, 2), (std::vector<Tri>{{0, 1, 5}, {0, 5, 4}}));
    // The last quad of a band wraps to the band's first column, and the last band, faces 24 to 31,
    // wraps from the fourth ring back to ring 0.
    EXPECT_EQ(storedfaces(m, 6, 2), (std::vector<Tri>{{3, 0, 4}, {3, 4, 7}}));
    EXPECT_EQ(storedfaces(m, 8, 2), (std::vector<Tri>{{4, 5, 9}, {4, 9, 8}}));
    EXPECT_EQ(storedfaces(m, 30, 2), (std::vector<Tri>{{15, 12, 0}, {15, 0, 3}}));
}

TEST(Tube, InverseMovesBoreOutsideAndSwapsWinding)
{
    const Built plainbuilt = exampletube(false);
    const std::vector<Tri> plain = storedfaces(plainbuilt.mesh, 0, plainbuilt.mesh.facecount);
    const Built b = exampletube(true);
    const Mesh& m = b.mesh;
    ASSERT_EQ(m.facecount, static_cast<int>(plain.size()));
    // The bore radius 10 / 2 is added to the outer half axes instead of standing alone: 20 + 5 =
    // 25 in x and 10 + 5 = 15 in y.
    expectpoint(m, 8, 25, 0, 10);
    expectpoint(m, 9, 0, 15, 10);
    for (int i = 0; i < m.facecount; ++i) {
        EXPECT_EQ(m.faces[i].a - 1, plain[i].a);
        EXPECT_EQ(m.faces[i].b - 1, plain[i].c);
        EXPECT_EQ(m.faces[i].c - 1, plain[i].b);
    }
}

TEST(Tube, SplineMinusOneTurnsOuterWallOnly)
{
    Settings s = dimensions(40, 40, 10);
    s.fach = 8;
    s.facv = 1;
    s.shaft = 10;
    s.spattern = -1;
    s.spratio = 0.5;
    const Built b = mktube(s);
    ASSERT_EQ(b.status, Build::done);
    // Eight facets are 45 degrees apart, and spratio 0.5 turns the ring by half of that: 20 * cos
    // 22.5° and 20 * sin 22.5°. Vertex 16 opens the first bore ring, which stays on the axis.
    expectpoint(b.mesh, 0, 18.477591, 7.653669, 0);
    expectpoint(b.mesh, 16, 5, 0, 10);
}

// A gear's whole vertex array, to compare meshes built from other settings.
std::vector<double> gearcoordinates(const Mesh& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.vertexcount; ++i)
        out.insert(out.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z});
    return out;
}

// A gear of w 40, d 40, h 10 under `s`'s other settings.
Built examplegear(Settings s, int teeth, int facv)
{
    // The Settings came by value, so overwriting these fields leaves the caller's copy alone. A
    // caller's own w, d, h, teeth or facv would be lost.
    s.w = 40;
    s.d = 40;
    s.h = 10;
    s.teeth = teeth;
    s.facv = facv;
    Built b = mkgear(s);
    EXPECT_EQ(b.status, Build::done);
    return b;
}

TEST(Gear, WorkedExample)
{
    const Built b = examplegear({}, 10, 1);
    const Mesh& m = b.mesh;
    ASSERT_EQ(m.vertexcount, 80);
    ASSERT_EQ(m.facecount, 160);
    // Ten teeth make 20 points a ring, roots at even indices and tips at odd ones. The depth
    // equals the circumference 40 * pi shared among those 20 points, 2 * pi, so the root lies at
    // 20 - 6.283185 = 13.716815.
    const double depth = 2 * 3.141592653589793;
    expectpoint(m, 0, 20 - depth, 0, 0);
    expectpoint(m, 1, 19.021130, 6.180340, 0);
    expectpoint(m, 20, 13.716815, 0, 10);
    // With the default shaft the bore has no radius: its two rings collapse onto the axis but keep
    // their 40 separate vertices.
    for (int i = 40; i < 80; ++i)
        expectpoint(m, i, 0, 0, i < 60 ? 10 : 0);
    EXPECT_EQ(storedfaces(m, 0, 2), (std::vector<Tri>{{0, 1, 21}, {0, 21, 20}}));
    EXPECT_EQ(storedfaces(m, 158, 2), (std::vector<Tri>{{79, 60, 0}, {79, 0, 19}}));
}

TEST(Gear, DepthOfAnEllipticGear)
{
    Settings s = dimensions(60, 30, 10);
    s.teeth = 10;
    s.facv = 1;
    const Built b = mkgear(s);
    ASSERT_EQ(b.status, Build::done);
    // Point 0 is a root on the +x axis: w / 2 less the depth 7.266316.
    EXPECT_NEAR(b.mesh.vertices[0].x, 30 - 7.266316, 5e-7);
    // Dividing by cos 18° undoes the tip's angle and leaves the full half width 30, which shows
    // that tips are not cut by the depth.
    EXPECT_NEAR(b.mesh.vertices[1].x / std::cos(18 * 3.141592653589793 / 180), 30, 1e-9);
}

// Two teeth give 4 points a ring, so the face numbers match those of the four-facet tube.
TEST(Gear, TwoTeethQuads)
{
    const Built b = examplegear({}, 2, 1);
    const Mesh& m = b.mesh;
    ASSERT_EQ(m.vertexcount, 16);
    ASSERT_EQ(m.facecount, 32);
    EXPECT_EQ(storedfaces(m, 6, 2), (std::vector<Tri>{{3, 0, 4}, {3, 4, 7}}));
    EXPECT_EQ(storedfaces(m, 30, 2), (std::vector<Tri>{{15, 12, 0}, {15, 0, 3}}));
}

TEST(Gear, SplineOffsetsByRing)
{
    struct Case {
        int pattern;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {1, {1, 0, 1, 0}},
        {-1, {0, 1, 0, 1}},
        {2, {0, 1, 1, 0}},
        {-2, {0, -1, -1, 0}},
        {0, {0, 0, 0, 0}},
        {3, {0, 0, 0, 0}},
        {4, {0, 0, 0, 0}},
        {-3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern));
        Settings s;
        s.spattern = c.pattern;
        const Built b = examplegear(s, 10, 3);
        // Vertex r * 20 is the first point of outer ring r. An offset of 1 turns it by one point
        // step, 360 / 20 = 18 degrees; since w equals d, its angle shows the turn directly.
        for (int r = 0; r <= 3; ++r) {
            const Vertex& first = b.mesh.vertices[r * 20];
            double degrees = std::atan2(first.y, first.x) * 180 / 3.141592653589793;
            EXPECT_NEAR(degrees, 18.0 * c.offsets[r], 1e-9) << "ring " << r;
        }
    }
}

TEST(Gear, DiamondPatternFirstRings)
{
    Settings s;
    s.spattern = 1;
    const Built b = examplegear(s, 10, 3);
    // The root keeps its radius when its ring turns: 13.716815 * cos 18° is 13.045466. The next
    // ring, at z 10 / 3, is not turned.
    expectpoint(b.mesh, 0, 13.045466, 4.238729, 0);
    expectpoint(b.mesh, 20, 13.716815, 0, 3.333333);
}

TEST(Gear, PatternsThatLeaveTheGearStandard)
{
    const std::vector<double> standard = gearcoordinates(examplegear({}, 10, 2).mesh);
    struct Case {
        int pattern;
        double ratio;
    };
    // Patterns 2 and -2 do turn rings at facv 3, but at facv 2 they leave the gear as it was.
    // Patterns 1 and -1 are neutral here because a ratio of 0 makes their turn zero.
    for (Case c : {Case{3, 1}, Case{4, 1}, Case{-4, 1}, Case{2, 1}, Case{-2, 1}, Case{1, 0},
                   Case{-1, 0}}) {
        Settings s;
        s.spattern = c.pattern;
        s.spratio = c.ratio;
        EXPECT_EQ(gearcoordinates(examplegear(s, 10, 2).mesh), standard)
            << "pattern " << c.pattern << " ratio " << c.ratio;
    }
}

TEST(Gear, InverseMovesBoreOutsideTheTips)
{
    Settings s;
    s.shaft = 8;
    s.inverse = true;
    const Built b = examplegear(s, 10, 1);
    // Vertex 40 follows the two outer rings and opens the bore: tip radius 20 plus shaft radius 4.
    expectpoint(b.mesh, 40, 24, 0, 10);
    EXPECT_EQ(storedfaces(b.mesh, 0, 2), (std::vector<Tri>{{0, 21, 1}, {0, 20, 21}}));
}

// Every directed edge a -> b must be met once by its twin b -> a: the mesh is
// closed and consistently wound. Every number must name a vertex.
void expectclosed(const Mesh& m)
{
    std::map<std::pair<int, int>, int> edges;
    for (int i = 0; i < m.facecount; ++i) {
        const int c[3] = {m.faces[i].a, m.faces[i].b, m.faces[i].c};
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(c[k], 1);
            ASSERT_LE(c[k], m.vertexcount);
            // The key keeps direction, so two neighbours wound the same way both store a -> b and
            // raise its count to 2.
            ++edges[{c[k], c[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u)
            << "edge " << edge.first << "-" << edge.second << " has no twin";
    }
}

TEST(Closed, GearTubeAndClosedCylinder)
{
    struct Case {
        const char* shape;
        int teeth, fach, facv, pattern;
        bool inverse;
    };
    const Case cases[] = {
        {"gear", 10, 0, 2, 0, false},
        {"gear", 7, 0, 5, 1, true},
        {"gear", 3, 0, 4, -2, false},
        {"tube", 0, 4, 1, 0, false},
        {"tube", 0, 9, 3, -1, true},
        {"cylinder", 0, 16, 4, 0, false},
        {"cylinder", 0, 5, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " inverse " + (c.inverse ? "on" : "off"));
        Settings s = dimensions(40, 30, 10);
        s.teeth = c.teeth;
        s.fach = c.fach;
        s.facv = c.facv;
        s.spattern = c.pattern;
        s.inverse = c.inverse;
        s.shaft = 6;
        // The cylinder needs both ends, since an open rim would leave edges without a twin.
        s.base = s.cap = true;
        const std::string shape = c.shape;
        const Built b = shape == "gear" ? mkgear(s) : shape == "tube" ? mktube(s)
                                                                      : mkcylinder(s);
        ASSERT_EQ(b.status, Build::done);
        expectclosed(b.mesh);
    }
}

TEST(Refusal, CountsNoBuilderCanBuild)
{
    struct Case {
        const char* name;
        // Default arguments are not part of a pointer's type, so the second argument has to be
        // passed in the call.
        Built (*build)(const Settings&, int64_t);
        int teeth, fach, facv;
    };
    // The gear of 8000000 teeth would have 2 * 16000000 * 63 = 2016000000 vertices, which fits an
    // int, but twice as many faces, which does not.
    const Case cases[] = {
        {"sphere facv 2", mksphere, 1, 8, 2},
        {"sphere facv 1", mksphere, 1, 8, 1},
        {"sphere negative fach", mksphere, 1, -4, 4},
        {"cylinder facv 0", mkcylinder, 1, 8, 0},
        {"cylinder negative fach", mkcylinder, 1, -4, 1},
        {"tube facv 0", mktube, 1, 8, 0},
        {"tube facv -2", mktube, 1, 8, -2},
        {"tube negative fach", mktube, 1, -4, 1},
        {"tube beyond 32 bits", mktube, 1, 2000000000, 62},
        {"gear facv 0", mkgear, 1, 0, 0},
        {"gear negative teeth", mkgear, -1, 0, 1},
        {"gear facv -2", mkgear, 1, 0, -2},
        {"gear beyond 32 bits", mkgear, 8000000, 0, 62},
        {"gear most teeth", mkgear, 2147483647, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.teeth = c.teeth;
        s.fach = c.fach;
        s.facv = c.facv;
        const Built b = c.build(s, INT_MAX);
        EXPECT_EQ(b.status, Build::badcounts);
        // A refusal must also leave the mesh empty.
        EXPECT_EQ(b.mesh.vertexcount, 0);
        EXPECT_EQ(b.mesh.facecount, 0);
    }
}

TEST(Refusal, EmptyMeshesStillBuild)
{
    struct Case {
        const char* name;
        Built (*build)(const Settings&, int64_t);
        int teeth, fach, facv, verts;
    };
    // A zero factor wins over a huge one: 1500000000 teeth mean 3000000000 points a ring, past
    // int, yet facv -1 means no rings and a total of 0. Poles and end centres do not depend on
    // fach, so 2 vertices remain. The tube of 3 facets does have a mesh, 2 * 3 * 2 = 12 vertices.
    const Case cases[] = {
        {"tube facv -1", mktube, 1, 8, -1, 0},
        {"tube fach 0", mktube, 1, 0, 3, 0},
        {"gear facv -1", mkgear, 1, 0, -1, 0},
        {"gear no teeth", mkgear, 0, 8, 3, 0},
        {"sphere fach 0: the poles", mksphere, 1, 0, 4, 2},
        {"cylinder fach 0 with ends", mkcylinder, 1, 0, 2, 2},
        {"tube fach 3", mktube, 1, 3, 1, 12},
        {"gear facv -1, teeth past half of int", mkgear, 1500000000, 0, -1, 0},
        {"gear facv -1, most teeth", mkgear, 2147483647, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = dimensions(20, 20, 20);
        s.teeth = c.teeth;
        s.fach = c.fach;
        s.facv = c.facv;
        s.base = s.cap = true;
        const Built b = c.build(s, INT_MAX);
        ASSERT_EQ(b.status, Build::done);
        EXPECT_EQ(b.mesh.vertexcount, c.verts);
    }
}
