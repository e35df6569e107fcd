// The walls' faces made by their rule, batch by batch as the object file
// writer asks for them, against the faces the builders store.
#include "builders.h"
#include "mesh.h"
#include "settings.h"
#include "walls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace geomesh;
using namespace solidforge;

namespace {

struct WallCase {
    const char* name;
    Built (*stored)(const Settings&, int64_t);
    Built (*points)(const Settings&, int64_t);
    int teeth, fach, facv;
    bool inverse;
};

const WallCase wallcases[] = {
    {"gear", mkgear, mkgearpoints, 10, 0, 4, false},
    {"gear inverted", mkgear, mkgearpoints, 7, 0, 3, true},
    {"gear of one ring a wall", mkgear, mkgearpoints, 2, 0, 1, false},
    {"tube", mktube, mktubepoints, 0, 5, 2, false},
    {"tube inverted", mktube, mktubepoints, 0, 64, 62, true},
};

Settings settingsof(const WallCase& c)
{
    Settings s;
    s.w = 40, s.d = 30, s.h = 10, s.shaft = 8;
    s.teeth = c.teeth, s.fach = c.fach, s.facv = c.facv, s.inverse = c.inverse;
    return s;
}

std::vector<Face> madeinbatches(const QuadGrid& grid, int count, int batch)
{
    std::vector<Face> faces(static_cast<size_t>(count));
    for (int first = 0; first < count; first += batch)
        makequads(grid, first, std::min(batch, count - first), faces.data() + first);
    return faces;
}

bool samefaces(const Face* a, const Face* b, int count)
{
    for (int i = 0; i < count; ++i)
        if (a[i].a != b[i].a || a[i].b != b[i].b || a[i].c != b[i].c)
            return false;
    return true;
}

}  // namespace

// Batches that start and end halfway through a quad, at a ring's end, and
// the whole at once.
TEST(QuadRule, BatchesMakeTheStoredFaces)
{
    for (const WallCase& c : wallcases) {
        const Built stored = c.stored(settingsof(c), INT_MAX);
        const Built points = c.points(settingsof(c), INT_MAX);
        ASSERT_EQ(stored.status, Build::done) << c.name;
        ASSERT_EQ(points.status, Build::done) << c.name;
        const Mesh& m = stored.mesh;
        ASSERT_EQ(points.mesh.vertexcount, m.vertexcount) << c.name;
        ASSERT_EQ(points.mesh.facecount, m.facecount) << c.name;
        EXPECT_EQ(std::memcmp(points.mesh.vertices, m.vertices, sizeof(Vertex) * m.vertexcount), 0) << c.name;
        for (int batch : {1, 2, 3, 5, 7, 2 * points.quads.n - 1, 4096, m.facecount}) {
            const std::vector<Face> made = madeinbatches(points.quads, m.facecount, batch);
            EXPECT_TRUE(samefaces(made.data(), m.faces, m.facecount)) << c.name << ", batches of " << batch;
        }
    }
}

// A batch may begin anywhere: each face alone is the stored one.
TEST(QuadRule, EachFaceAlone)
{
    const WallCase& c = wallcases[1];
    const Built stored = c.stored(settingsof(c), INT_MAX);
    for (int k = 0; k < stored.mesh.facecount; ++k) {
        Face f;
        makequads(stored.quads, k, 1, &f);
        ASSERT_TRUE(samefaces(&f, stored.mesh.faces + k, 1)) << "face " << k;
    }
}

// Built without its faces, a solid is refused for memory exactly where it
// is refused with them; an empty one has a grid of no faces.
TEST(QuadRule, RefusedAsTheStoredBuild)
{
    const WallCase& c = wallcases[0];
    const int faces = c.stored(settingsof(c), INT_MAX).mesh.facecount;
    for (int64_t most : {int64_t{faces} - 1, int64_t{faces}, int64_t{faces} + 1}) {
        EXPECT_EQ(c.points(settingsof(c), most).status, c.stored(settingsof(c), most).status) << "most " << most;
    }
    Settings empty = settingsof(c);
    empty.facv = -1;
    const Built none = mkgearpoints(empty, INT_MAX);
    EXPECT_EQ(none.status, Build::done);
    EXPECT_EQ(none.mesh.facecount, 0);
    EXPECT_EQ(none.quads.n, 0);
}
