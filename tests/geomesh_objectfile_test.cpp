// The object file writer: line layout, face numbers as they stand, and
// replacing a file only when the new one is whole.
#include "mesh.h"
#include "objectfile.h"
#include "ringperiod.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace geomesh;

namespace {

Mesh meshof(const std::vector<Vertex>& vs, const std::vector<Face>& fs)
{
    Mesh mesh;
    EXPECT_TRUE(allocmesh(mesh, static_cast<int64_t>(vs.size()), static_cast<int64_t>(fs.size())));
    std::copy(vs.begin(), vs.end(), mesh.vertices);
    std::copy(fs.begin(), fs.end(), mesh.faces);
    return mesh;
}

}  // namespace

TEST(ObjectFile, VerticesThenFaces)
{
    TempDir dir;
    const Mesh mesh = meshof({{0.5, -0.0, 10}, {1.0 / 3, 1000000, 0.0001}, {1, 2, 3}}, {{1, 2, 3}, {3, 2, 1}});
    ASSERT_EQ(writeobject(dir / "generated.obj", mesh), Written::whole);
    EXPECT_EQ(readfile(dir / "generated.obj"),
              "v 0.5 -0 10\nv 0.333333 1e+06 0.0001\nv 1 2 3\nf 1 2 3\nf 3 2 1\n");
}

TEST(ObjectFile, EmptyMeshGivesZeroBytes)
{
    TempDir dir;
    writetext(dir / "old.obj", "v 1 2 3\n");
    ASSERT_EQ(writeobject(dir / "old.obj", Mesh()), Written::whole);
    EXPECT_TRUE(exists(dir / "old.obj"));
    EXPECT_EQ(readfile(dir / "old.obj"), "");
}

namespace {

void copyvertices(const void* rule, int first, int count, Vertex* out)
{
    const Vertex* all = static_cast<const std::vector<Vertex>*>(rule)->data();
    std::copy(all + first, all + first + count, out);
}

// Rings of `ring` points after a pole, one height after another, so that a
// point's x and y come back a ring later; the ring holds zeros of both signs
// and a NaN, which repeat only with their own bits.
std::vector<Vertex> ringsof(int count, int ring)
{
    std::vector<Vertex> vs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int p = (i - 1) % ring;
        const double x = p == 0 ? -0.0 : p == 1 ? std::nan("")
                                                : 0.25 * p;
        vs[i] = i == 0 ? Vertex{0, 0, -1} : Vertex{x, p == 2 ? 0.0 : -1.0 / (p + 1), (i - 1) / ring * 0.5};
    }
    return vs;
}

std::vector<Face> gridfaces(const QuadGrid& g)
{
    std::vector<Face> faces(static_cast<size_t>(2) * g.n * g.rings);
    makequads(g, 0, static_cast<int>(faces.size()), faces.data());
    return faces;
}

}  // namespace

// Points from a rule, in batches, and the faces of a grid write the bytes
// of a mesh that holds them. The points: counts below, at and across a
// batch, and none; rings whose period is found in the first batch, across
// batches, past the longest period looked for, and no rings at all. The
// grids: either winding, one point a ring or one ring, indices whose last
// digit carries and whose texts grow a digit within a ring and at a ring's
// end, and more faces than a staging block holds.
TEST(ObjectFile, RulesWriteAsStored)
{
    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
        QuadGrid faces;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one point, no faces", ringsof(1, 5), {}},
        {"three points, a grid of one point and one ring", ringsof(3, 2), {1, 1, false}},
        {"rings of 5, one ring turned", ringsof(2049, 5), {5, 1, true}},
        {"rings of 3000 and a grid of 3 x 3", ringsof(10000, 3000), {3, 3, false}},
        {"rings of 2047, digits growing within a ring", ringsof(4096, 2047), {97, 11, false}},
        {"no rings, digits growing at a ring's end", ringsof(5000, 6000), {100, 10, true}},
        {"rings past the longest period looked for", ringsof(maxperiod + 20, maxperiod + 1), {7, 2, false}},
        {"more faces than a block", ringsof(3, 2), {1001, 99, true}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const Mesh stored = meshof(c.vertices, gridfaces(c.faces));
        ASSERT_EQ(writeobject(dir / "stored.obj", stored), Written::whole);
        const VertexRule rule{static_cast<int>(c.vertices.size()), &c.vertices, copyvertices};
        ASSERT_EQ(writeobject(dir / "rule.obj", rule, c.faces), Written::whole);
        EXPECT_EQ(readfile(dir / "rule.obj"), readfile(dir / "stored.obj")) << c.name;
    }
}

TEST(ObjectFile, LargeMeshCrossesTheStagingBlocks)
{
    TempDir dir;
    const int n = 200000;
    Mesh mesh;
    ASSERT_TRUE(allocmesh(mesh, n, n));
    for (int i = 0; i < n; ++i) {
        mesh.vertices[i] = {i + 0.25, -i * 1.5, 1e-7 * i};
        mesh.faces[i] = {i + 1, (i + 1) % n + 1, (i + 2) % n + 1};
    }
    ASSERT_EQ(writeobject(dir / "big.obj", mesh), Written::whole);
    std::string text = readfile(dir / "big.obj");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * n);
    EXPECT_NE(text.find("\nv 123456 -185184 0.0123456\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 14), "\nf 200000 1 2\n");
}

TEST(ObjectFile, UnwritablePathLeavesNothing)
{
    TempDir dir;
    EXPECT_EQ(writeobject(dir / "missing/folder.obj", meshof({{1, 2, 3}}, {})), Written::failed);
    EXPECT_TRUE(listdir(dir.path).empty());
}

// Rings of equal height repeat a z from vertex to vertex; a repeat must give
// the same text, and a change, even only of the sign of zero, new text.
TEST(ObjectFile, RepeatedHeights)
{
    TempDir dir;
    const double nan = std::nan("");
    const Mesh mesh =
        meshof({{1, 1, 0}, {2, 2, -0.0}, {3, 3, -0.0}, {4, 4, 0}, {5, 5, 2.5}, {6, 6, 2.5}, {7, 7, nan}, {8, 8, -nan}}, {});
    ASSERT_EQ(writeobject(dir / "rings.obj", mesh), Written::whole);
    EXPECT_EQ(readfile(dir / "rings.obj"),
              "v 1 1 0\nv 2 2 -0\nv 3 3 -0\nv 4 4 0\nv 5 5 2.5\nv 6 6 2.5\nv 7 7 nan\nv 8 8 -nan\n");
}

// The viewer's copy keeps a file's numbers whatever they are: every int is
// written as it stands, on the short route and the long, after the table of
// short indices has been filled by many lines as well.
TEST(ObjectFile, FaceNumbersWrittenAsTheyStand)
{
    struct Case {
        const char* name;
        std::vector<Face> fs;
        std::string lastline;
    };
    std::vector<Face> many(300000, Face{4, 5, 6});  // past the first staging block
    many.push_back({1, INT_MAX, 2});
    const std::vector<Case> cases = {
        {"the ends of int", {{INT_MAX, INT_MIN, 0}}, "f 2147483647 -2147483648 0\n"},
        {"the last short index and the first long", {{99999999, 100000000, 1}}, "f 99999999 100000000 1\n"},
        {"negative", {{-1, -2147483647, -100000001}}, "f -1 -2147483647 -100000001\n"},
        {"INT_MAX after many lines", many, "f 1 2147483647 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(writeobject(dir / "copy.obj", meshof({}, c.fs)), Written::whole);
        const std::string text = readfile(dir / "copy.obj");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(c.fs.size()));
        ASSERT_GE(text.size(), c.lastline.size());
        EXPECT_EQ(text.substr(text.size() - c.lastline.size()), c.lastline);
    }
}
