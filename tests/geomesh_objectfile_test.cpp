// The object file writer: line layout, index shift, and replacing a file
// only when the new one is whole.
#include "mesh.h"
#include "objectfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace geomesh;

namespace {

void store(std::vector<Vertex> vs, std::vector<Face> fs)
{
    ASSERT_TRUE(allocstore(static_cast<int64_t>(vs.size()), static_cast<int64_t>(fs.size())));
    std::copy(vs.begin(), vs.end(), vert);
    std::copy(fs.begin(), fs.end(), face);
}

}  // namespace

TEST(ObjectFile, VerticesThenFacesWithTheIndexShift)
{
    TempDir dir;
    store({{0.5, -0.0, 10}, {1.0 / 3, 1000000, 0.0001}, {1, 2, 3}}, {{7, 0, 1, 2}, {0, 2, 1, 0}});
    ASSERT_EQ(writeobject(dir / "generated.obj", 1), Written::whole);
    EXPECT_EQ(readfile(dir / "generated.obj"),
              "v 0.5 -0 10\nv 0.333333 1e+06 0.0001\nv 1 2 3\nf 1 2 3\nf 3 2 1\n");
    ASSERT_EQ(writeobject(dir / "copy.obj", 0), Written::whole);
    EXPECT_EQ(readfile(dir / "copy.obj"),
              "v 0.5 -0 10\nv 0.333333 1e+06 0.0001\nv 1 2 3\nf 0 1 2\nf 2 1 0\n");
}

TEST(ObjectFile, EmptyStoreGivesZeroBytes)
{
    TempDir dir;
    writetext(dir / "old.obj", "v 1 2 3\n");
    freestore();
    ASSERT_EQ(writeobject(dir / "old.obj", 1), Written::whole);
    EXPECT_TRUE(exists(dir / "old.obj"));
    EXPECT_EQ(readfile(dir / "old.obj"), "");
}

TEST(ObjectFile, LargeStoreCrossesTheStagingBlocks)
{
    TempDir dir;
    const int n = 200000;
    ASSERT_TRUE(allocstore(n, n));
    for (int i = 0; i < n; ++i) {
        vert[i] = {i + 0.25, -i * 1.5, 1e-7 * i};
        face[i] = {0, i, (i + 1) % n, (i + 2) % n};
    }
    ASSERT_EQ(writeobject(dir / "big.obj", 1), Written::whole);
    std::string text = readfile(dir / "big.obj");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * n);
    EXPECT_NE(text.find("\nv 123456 -185184 0.0123456\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 14), "\nf 200000 1 2\n");
}

TEST(ObjectFile, UnwritablePathLeavesNothing)
{
    TempDir dir;
    store({{1, 2, 3}}, {});
    EXPECT_EQ(writeobject(dir / "missing/folder.obj", 1), Written::failed);
    EXPECT_TRUE(listdir(dir.path).empty());
}

// Rings of equal height repeat a z from vertex to vertex; a repeat must give
// the same text, and a change, even only of the sign of zero, new text.
TEST(ObjectFile, RepeatedHeights)
{
    TempDir dir;
    const double nan = std::nan("");
    store({{1, 1, 0}, {2, 2, -0.0}, {3, 3, -0.0}, {4, 4, 0}, {5, 5, 2.5}, {6, 6, 2.5}, {7, 7, nan}, {8, 8, -nan}},
          {});
    ASSERT_EQ(writeobject(dir / "rings.obj", 1), Written::whole);
    EXPECT_EQ(readfile(dir / "rings.obj"),
              "v 1 1 0\nv 2 2 -0\nv 3 3 -0\nv 4 4 0\nv 5 5 2.5\nv 6 6 2.5\nv 7 7 nan\nv 8 8 -nan\n");
}

// With shift 1 every index must be below INT_MAX: one at INT_MAX has no
// int one above it, and the store is refused whole, wherever the face
// stands, as is a shift other than 0 and 1. The old file stays.
TEST(ObjectFile, IndexShiftPastTheEndOfIntRefused)
{
    struct Case {
        const char* name;
        std::vector<Face> fs;
        int shift;
        std::string text;  // "" when refused
    };
    std::vector<Face> many(300000, Face{0, 4, 5, 6});  // past the first staging block
    many.push_back({0, 1, INT_MAX, 2});
    const std::vector<Case> cases = {
        {"the largest index that has one above it", {{0, INT_MAX - 1, 0, 99999999}}, 1, "f 2147483647 1 100000000\n"},
        {"INT_MAX, first corner", {{0, INT_MAX, 0, 1}}, 1, ""},
        {"INT_MAX, last corner of a later line", {{0, 0, 1, 2}, {0, 3, 4, INT_MAX}}, 1, ""},
        {"INT_MAX after many lines", many, 1, ""},
        {"INT_MAX unshifted", {{0, INT_MAX, INT_MIN, 0}}, 0, "f 2147483647 -2147483648 0\n"},
        {"negative indices shifted", {{0, -1, INT_MIN, -100000001}}, 1, "f 0 -2147483647 -100000000\n"},
        {"a shift of 2", {{0, 0, 1, 2}}, 2, ""},
        {"a shift of -1", {{0, 1, 2, 3}}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "old.obj", "old\n");
        store({}, c.fs);
        const Written w = writeobject(dir / "old.obj", c.shift);
        EXPECT_EQ(w, c.text.empty() ? Written::failed : Written::whole);
        EXPECT_EQ(readfile(dir / "old.obj"), c.text.empty() ? "old\n" : c.text);
        EXPECT_TRUE(listdir(dir.path) == std::vector<std::string>{"old.obj"});
    }
    freestore();
}
