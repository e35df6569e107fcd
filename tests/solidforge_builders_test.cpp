// The four builders driven in-process: the worked examples of each shape,
// the spline offsets, and the refusal of counts no mesh can be built from.
#include "builders.h"
#include "freshrun.h"
#include "mesh.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace geomesh;

using namespace solidforge;

using Closed = FreshRun<solidforge::restart>;
using Cylinder = FreshRun<solidforge::restart>;
using Gear = FreshRun<solidforge::restart>;
using Refusal = FreshRun<solidforge::restart>;
using Sphere = FreshRun<solidforge::restart>;
using Tube = FreshRun<solidforge::restart>;

namespace {

struct Tri {
    int a, b, c;
    bool operator==(const Tri&) const = default;
};

std::vector<Tri> storedfaces(int from, int count)
{
    std::vector<Tri> out;
    for (int i = from; i < from + count; ++i)
        out.push_back({face[i].a, face[i].b, face[i].c});
    return out;
}

void expectpoint(int index, double x, double y, double z)
{
    SCOPED_TRACE("vertex " + std::to_string(index));
    EXPECT_NEAR(vert[index].x, x, 5e-7);
    EXPECT_NEAR(vert[index].y, y, 5e-7);
    EXPECT_NEAR(vert[index].z, z, 5e-7);
}

void dimensions(double width, double depth, double height)
{
    w = width;
    d = depth;
    h = height;
}

}  // namespace

TEST_F(Sphere, FourFacetsThreeLayers)
{
    dimensions(20, 20, 30);
    fach = 4;
    facv = 3;
    ASSERT_EQ(mksphere(), Build::done);
    ASSERT_EQ(verts, 10);
    ASSERT_EQ(faces, 16);
    expectpoint(0, 0, 0, -15);
    const double ring[4][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (int t = 0; t < 4; ++t) {
        expectpoint(1 + t, ring[t][0], ring[t][1], -15);
        expectpoint(5 + t, ring[t][0], ring[t][1], 15);
    }
    expectpoint(9, 0, 0, 15);
    std::vector<Tri> want = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 6, 2}, {1, 5, 6}, {2, 7, 3}, {2, 6, 7}, {3, 8, 4}, {3, 7, 8}, {4, 5, 1}, {4, 8, 5}, {9, 5, 6}, {9, 6, 7}, {9, 7, 8}, {9, 8, 5}};
    EXPECT_EQ(storedfaces(0, 16), want);
}

TEST_F(Sphere, CountsAndRingsDoNotTaper)
{
    struct Case {
        int f, v, verts, faces;
    };
    for (Case c : {Case{16, 8, 114, 224}, Case{8, 16, 122, 240}}) {
        dimensions(20, 10, 30);
        fach = c.f;
        facv = c.v;
        ASSERT_EQ(mksphere(), Build::done);
        EXPECT_EQ(verts, c.verts);
        EXPECT_EQ(faces, c.faces);
        for (int i = 1 + c.f; i < verts - 1; ++i) {
            EXPECT_EQ(vert[i].x, vert[1 + (i - 1) % c.f].x);
            EXPECT_EQ(vert[i].y, vert[1 + (i - 1) % c.f].y);
        }
    }
}

TEST_F(Cylinder, FourFacetsOneBand)
{
    struct Case {
        const char* name;
        bool base, cap, inverse;
        int verts;
        std::vector<Tri> faces;
    };
    const Case cases[] = {
        {"base and cap", true, true, false, 10, {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {9, 5, 6}, {9, 6, 7}, {9, 7, 8}, {9, 8, 5}}},
        {"base and cap, inverse", true, true, true, 10, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 6, 2}, {1, 5, 6}, {2, 7, 3}, {2, 6, 7}, {3, 8, 4}, {3, 7, 8}, {4, 5, 1}, {4, 8, 5}, {9, 6, 5}, {9, 7, 6}, {9, 8, 7}, {9, 5, 8}}},
        {"cap only", false, true, false, 9, {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {8, 4, 5}, {8, 5, 6}, {8, 6, 7}, {8, 7, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dimensions(20, 20, 30);
        fach = 4;
        facv = 1;
        base = c.base;
        cap = c.cap;
        inverse = c.inverse;
        ASSERT_EQ(mkcylinder(), Build::done);
        ASSERT_EQ(verts, c.verts);
        ASSERT_EQ(faces, static_cast<int>(c.faces.size()));
        EXPECT_EQ(storedfaces(0, faces), c.faces);
        const int s = c.base ? 1 : 0;
        expectpoint(s + 0, 10, 0, -15);
        expectpoint(s + 5, 0, 10, 15);
        if (c.cap)
            expectpoint(verts - 1, 0, 0, 15);
    }
}

TEST_F(Cylinder, CountsWithAndWithoutEnds)
{
    struct Case {
        bool base, cap;
        int verts, faces;
    };
    for (Case c : {Case{false, false, 80, 128}, Case{true, false, 81, 144},
                   Case{false, true, 81, 144}, Case{true, true, 82, 160}}) {
        dimensions(20, 10, 30);
        fach = 16;
        facv = 4;
        base = c.base;
        cap = c.cap;
        ASSERT_EQ(mkcylinder(), Build::done);
        EXPECT_EQ(verts, c.verts);
        EXPECT_EQ(faces, c.faces);
        freestore();
    }
}

// The tube of the worked example: w 40, d 20, h 10, four facets, one band.
void exampletube(bool inv)
{
    dimensions(40, 20, 10);
    fach = 4;
    facv = 1;
    shaft = 10;
    inverse = inv;
    ASSERT_EQ(mktube(), Build::done);
    ASSERT_EQ(verts, 16);
    ASSERT_EQ(faces, 32);
}

TEST_F(Tube, WorkedExample)
{
    exampletube(false);
    const double outer[4][2] = {{20, 0}, {0, 10}, {-20, 0}, {0, -10}};
    const double bore[4][2] = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
    for (int p = 0; p < 4; ++p) {
        expectpoint(p, outer[p][0], outer[p][1], 0);
        expectpoint(4 + p, outer[p][0], outer[p][1], 10);
        expectpoint(8 + p, bore[p][0], bore[p][1], 10);
        expectpoint(12 + p, bore[p][0], bore[p][1], 0);
    }
    EXPECT_EQ(storedfaces(0, 2), (std::vector<Tri>{{0, 1, 5}, {0, 5, 4}}));
    EXPECT_EQ(storedfaces(6, 2), (std::vector<Tri>{{3, 0, 4}, {3, 4, 7}}));
    EXPECT_EQ(storedfaces(8, 2), (std::vector<Tri>{{4, 5, 9}, {4, 9, 8}}));
    EXPECT_EQ(storedfaces(30, 2), (std::vector<Tri>{{15, 12, 0}, {15, 0, 3}}));
}

TEST_F(Tube, InverseMovesBoreOutsideAndSwapsWinding)
{
    exampletube(false);
    std::vector<Tri> plain = storedfaces(0, faces);
    freestore();
    exampletube(true);
    expectpoint(8, 25, 0, 10);
    expectpoint(9, 0, 15, 10);
    for (int i = 0; i < faces; ++i) {
        EXPECT_EQ(face[i].a, plain[i].a);
        EXPECT_EQ(face[i].b, plain[i].c);
        EXPECT_EQ(face[i].c, plain[i].b);
    }
}

TEST_F(Tube, SplineMinusOneTurnsOuterWallOnly)
{
    dimensions(40, 40, 10);
    fach = 8;
    facv = 1;
    shaft = 10;
    spattern = -1;
    spratio = 0.5;
    ASSERT_EQ(mktube(), Build::done);
    expectpoint(0, 18.477591, 7.653669, 0);
    expectpoint(16, 5, 0, 10);
}

// A gear's whole vertex array, to compare meshes built from other settings.
std::vector<double> gearcoordinates()
{
    std::vector<double> out;
    for (int i = 0; i < verts; ++i)
        out.insert(out.end(), {vert[i].x, vert[i].y, vert[i].z});
    return out;
}

void examplegear(int t, int fv)
{
    dimensions(40, 40, 10);
    teeth = t;
    facv = fv;
    ASSERT_EQ(mkgear(), Build::done);
}

TEST_F(Gear, WorkedExample)
{
    examplegear(10, 1);
    ASSERT_EQ(verts, 80);
    ASSERT_EQ(faces, 160);
    const double depth = 2 * 3.141592653589793;
    expectpoint(0, 20 - depth, 0, 0);
    expectpoint(1, 19.021130, 6.180340, 0);
    expectpoint(20, 13.716815, 0, 10);
    for (int i = 40; i < 80; ++i)
        expectpoint(i, 0, 0, i < 60 ? 10 : 0);
    EXPECT_EQ(storedfaces(0, 2), (std::vector<Tri>{{0, 1, 21}, {0, 21, 20}}));
    EXPECT_EQ(storedfaces(158, 2), (std::vector<Tri>{{79, 60, 0}, {79, 0, 19}}));
}

TEST_F(Gear, DepthOfAnEllipticGear)
{
    dimensions(60, 30, 10);
    teeth = 10;
    facv = 1;
    ASSERT_EQ(mkgear(), Build::done);
    // Point 0 is a root on the +x axis: w / 2 less the depth 7.266316.
    EXPECT_NEAR(vert[0].x, 30 - 7.266316, 5e-7);
    EXPECT_NEAR(vert[1].x / std::cos(18 * 3.141592653589793 / 180), 30, 1e-9);
}

TEST_F(Gear, TwoTeethQuads)
{
    examplegear(2, 1);
    ASSERT_EQ(verts, 16);
    ASSERT_EQ(faces, 32);
    EXPECT_EQ(storedfaces(6, 2), (std::vector<Tri>{{3, 0, 4}, {3, 4, 7}}));
    EXPECT_EQ(storedfaces(30, 2), (std::vector<Tri>{{15, 12, 0}, {15, 0, 3}}));
}

TEST_F(Gear, SplineOffsetsByRing)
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
        spattern = c.pattern;
        examplegear(10, 3);
        for (int r = 0; r <= 3; ++r) {
            const Vertex& first = vert[r * 20];
            double degrees = std::atan2(first.y, first.x) * 180 / 3.141592653589793;
            EXPECT_NEAR(degrees, 18.0 * c.offsets[r], 1e-9) << "ring " << r;
        }
        freestore();
    }
}

TEST_F(Gear, DiamondPatternFirstRings)
{
    spattern = 1;
    examplegear(10, 3);
    expectpoint(0, 13.045466, 4.238729, 0);
    expectpoint(20, 13.716815, 0, 3.333333);
}

TEST_F(Gear, PatternsThatLeaveTheGearStandard)
{
    examplegear(10, 2);
    const std::vector<double> standard = gearcoordinates();
    struct Case {
        int pattern;
        double ratio;
    };
    for (Case c : {Case{3, 1}, Case{4, 1}, Case{-4, 1}, Case{2, 1}, Case{-2, 1}, Case{1, 0},
                   Case{-1, 0}}) {
        freestore();
        spattern = c.pattern;
        spratio = c.ratio;
        examplegear(10, 2);
        EXPECT_EQ(gearcoordinates(), standard) << "pattern " << c.pattern << " ratio " << c.ratio;
    }
}

TEST_F(Gear, InverseMovesBoreOutsideTheTips)
{
    shaft = 8;
    inverse = true;
    examplegear(10, 1);
    expectpoint(40, 24, 0, 10);
    EXPECT_EQ(storedfaces(0, 2), (std::vector<Tri>{{0, 21, 1}, {0, 20, 21}}));
}

// Every directed edge a -> b must be met once by its twin b -> a: the mesh is
// closed and consistently wound. Every index must name a vertex.
void expectclosed()
{
    std::map<std::pair<int, int>, int> edges;
    for (int i = 0; i < faces; ++i) {
        const int c[3] = {face[i].a, face[i].b, face[i].c};
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(c[k], 0);
            ASSERT_LT(c[k], verts);
            ++edges[{c[k], c[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u)
            << "edge " << edge.first << "-" << edge.second << " has no twin";
    }
}

TEST_F(Closed, GearTubeAndClosedCylinder)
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
        dimensions(40, 30, 10);
        teeth = c.teeth;
        fach = c.fach;
        facv = c.facv;
        spattern = c.pattern;
        inverse = c.inverse;
        shaft = 6;
        base = cap = true;
        std::string shape = c.shape;
        Build b = shape == "gear" ? mkgear() : shape == "tube" ? mktube()
                                                               : mkcylinder();
        ASSERT_EQ(b, Build::done);
        expectclosed();
        freestore();
    }
}

TEST_F(Refusal, CountsNoBuilderCanBuild)
{
    struct Case {
        const char* name;
        Build (*build)();
        int teeth, fach, facv;
    };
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
        teeth = c.teeth;
        fach = c.fach;
        facv = c.facv;
        EXPECT_EQ(c.build(), Build::badcounts);
        EXPECT_EQ(verts, 0);
        EXPECT_EQ(faces, 0);
    }
}

TEST_F(Refusal, EmptyMeshesStillBuild)
{
    struct Case {
        const char* name;
        Build (*build)();
        int teeth, fach, facv, verts;
    };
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
        dimensions(20, 20, 20);
        teeth = c.teeth;
        fach = c.fach;
        facv = c.facv;
        base = cap = true;
        ASSERT_EQ(c.build(), Build::done);
        EXPECT_EQ(verts, c.verts);
        freestore();
    }
}
