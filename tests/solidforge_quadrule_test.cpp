// The walls' points and faces made by their rules, batch by batch as the
// object file writer asks for them, against those the builders store.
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
    Built (*byrule)(const Settings&, int64_t);
    int teeth, fach, facv;
    bool inverse;
    int spattern = 0;
    double spratio = 1;
};

const WallCase wallcases[] = {
    {"gear", mkgear, mkgearbyrule, 10, 0, 4, false},
    {"gear inverted", mkgear, mkgearbyrule, 7, 0, 3, true},
    {"gear of one ring a wall", mkgear, mkgearbyrule, 2, 0, 1, false},
    {"gear, rings turned in turn", mkgear, mkgearbyrule, 9, 0, 5, false, 1, 0.37},
    {"gear, the other rings turned", mkgear, mkgearbyrule, 9, 0, 5, true, -1, 2.5},
    {"gear, inner rings turned", mkgear, mkgearbyrule, 6, 0, 6, false, 2, 1},
    {"gear, inner rings turned back", mkgear, mkgearbyrule, 6, 0, 6, false, -2, -0.75},
    {"tube", mktube, mktubebyrule, 0, 5, 2, false},
    {"tube inverted", mktube, mktubebyrule, 0, 64, 62, true},
    {"tube, outer wall turned", mktube, mktubebyrule, 0, 11, 3, false, -1, 0.5},
};

Settings settingsof(const WallCase& c)
{
    Settings s;
    s.w = 40, s.d = 30, s.h = 10, s.shaft = 8;
    s.teeth = c.teeth, s.fach = c.fach, s.facv = c.facv, s.inverse = c.inverse;
    s.spattern = c.spattern, s.spratio = c.spratio;
    return s;
}

std::vector<Vertex> pointsinbatches(const WallPoints& walls, int count, int batch)
{
    std::vector<Vertex> points(static_cast<size_t>(count));
    for (int first = 0; first < count; first += batch)
        makewallpoints(walls, first, std::min(batch, count - first), points.data() + first);
    return points;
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

// Batches that start and end halfway through a ring or a quad, at a ring's
// end, and the whole at once; the points compared as bits.
TEST(QuadRule, BatchesMakeTheStoredPointsAndFaces)
{
    for (const WallCase& c : wallcases) {
        const Built stored = c.stored(settingsof(c), INT_MAX);
        const Built ruled = c.byrule(settingsof(c), INT_MAX);
        ASSERT_EQ(stored.status, Build::done) << c.name;
        ASSERT_EQ(ruled.status, Build::done) << c.name;
        const Mesh& m = stored.mesh;
        ASSERT_EQ(ruled.mesh.vertexcount, m.vertexcount) << c.name;
        ASSERT_EQ(ruled.mesh.facecount, m.facecount) << c.name;
        const int n = ruled.walls.grid.n;
        for (int batch : {1, 2, 3, n - 1, n, n + 1, 2 * n + 3, 2048, m.vertexcount}) {
            const std::vector<Vertex> made = pointsinbatches(*ruled.walls.points, m.vertexcount, batch);
            EXPECT_EQ(std::memcmp(made.data(), m.vertices, sizeof(Vertex) * m.vertexcount), 0)
                << c.name << ", points in batches of " << batch;
        }
        for (int batch : {1, 2, 3, 5, 7, 2 * n - 1, 4096, m.facecount}) {
            const std::vector<Face> made = madeinbatches(ruled.walls.grid, m.facecount, batch);
            EXPECT_TRUE(samefaces(made.data(), m.faces, m.facecount)) << c.name << ", faces in batches of " << batch;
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
        makequads(stored.walls.grid, k, 1, &f);
        ASSERT_TRUE(samefaces(&f, stored.mesh.faces + k, 1)) << "face " << k;
    }
}

// Built by rule, a solid is refused for memory exactly where it is refused
// stored; an empty one has a grid of no faces and nothing to make points.
TEST(QuadRule, RefusedAsTheStoredBuild)
{
    const WallCase& c = wallcases[0];
    const int faces = c.stored(settingsof(c), INT_MAX).mesh.facecount;
    for (int64_t most : {int64_t{faces} - 1, int64_t{faces}, int64_t{faces} + 1}) {
        EXPECT_EQ(c.byrule(settingsof(c), most).status, c.stored(settingsof(c), most).status) << "most " << most;
    }
    Settings empty = settingsof(c);
    empty.facv = -1;
    const Built none = mkgearbyrule(empty, INT_MAX);
    EXPECT_EQ(none.status, Build::done);
    EXPECT_EQ(none.mesh.facecount, 0);
    EXPECT_EQ(none.walls.grid.n, 0);
    EXPECT_EQ(none.walls.points, nullptr);
}
