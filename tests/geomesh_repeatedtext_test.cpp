// The object writer's copied text against the plain path: whole files of
// meshes made to hit and to miss every kept text (periods that hold, break
// and come back, signed zeros, NaNs of every sign and payload, infinities,
// indices that share a slot, corners stepped from the line two back,
// negative and long indices), compared byte for byte with the same mesh
// printed line by line with %.6g and %d.
#include "mesh.h"
#include "objectfile.h"
#include "repeatedtext.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

using namespace geomesh;

namespace {

const double inf = std::numeric_limits<double>::infinity();

double frombits(uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The plain path: every number printed by the C library, one line at a time.
std::string plainobject(const std::vector<Vertex>& vs, const std::vector<Face>& fs)
{
    std::string text;
    char line[160];
    for (const Vertex& v : vs)
        text.append(line, static_cast<size_t>(std::snprintf(line, sizeof line, "v %.6g %.6g %.6g\n", v.x, v.y, v.z)));
    for (const Face& f : fs)
        text.append(line, static_cast<size_t>(std::snprintf(line, sizeof line, "f %d %d %d\n", f.a, f.b, f.c)));
    return text;
}

std::string written(const std::vector<Vertex>& vs, const std::vector<Face>& fs)
{
    TempDir dir;
    Mesh mesh;
    if (!allocmesh(mesh, static_cast<int64_t>(vs.size()), static_cast<int64_t>(fs.size())))
        return "allocmesh failed";
    std::copy(vs.begin(), vs.end(), mesh.vertices);
    std::copy(fs.begin(), fs.end(), mesh.faces);
    const Written w = writeobject(dir / "mesh.obj", mesh);
    return w == Written::whole ? readfile(dir / "mesh.obj") : "not written";
}

// Every number of every face `by` more: the same corners met at the other
// side of each change of route.
std::vector<Face> moved(std::vector<Face> fs, int by)
{
    for (Face& f : fs)
        f = {f.a + by, f.b + by, f.c + by};
    return fs;
}

// `rings` rings of the same n plane points, one height each, as the
// generator makes them.
std::vector<Vertex> rings(int n, int count)
{
    std::vector<Vertex> vs;
    for (int r = 0; r < count; ++r)
        for (int p = 0; p < n; ++p)
            vs.push_back({std::cos(p * 0.7) * 19.5, std::sin(p * 0.7) * 7.25, r * 0.3});
    return vs;
}

// Quads from each ring to the next, by 0-based positions.
std::vector<Face> quads(int n, int count)
{
    std::vector<Face> fs;
    for (int r = 0; r + 1 < count; ++r) {
        for (int p = 0; p < n; ++p) {
            const int next = (p + 1) % n;
            const int tl = r * n + p, tr = r * n + next, bl = (r + 1) * n + p, br = (r + 1) * n + next;
            fs.push_back({tl, tr, br});
            fs.push_back({tl, br, bl});
        }
    }
    return fs;
}

// Points whose only difference from their ring's is the sign of a zero, a
// NaN's sign or payload, the last bit, or one of x and y alone.
std::vector<Vertex> nearmisses()
{
    const double nan = std::nan(""), othernan = frombits(0x7ff8000000000001ull);
    std::vector<Vertex> ring = {{0.0, 1, 2}, {1, 0.0, 2}, {nan, 1, 2}, {1, nan, 2}, {inf, -inf, 2}, {1e-7, 3e9, 2}, {5e-324, 1, 2}, {0.1, 0.2, 2}, {123456.5, 2, 2}, {-0.0, -0.0, 2}};
    std::vector<Vertex> twin = {{-0.0, 1, 2}, {1, -0.0, 2}, {-nan, 1, 2}, {1, othernan, 2}, {inf, inf, 2}, {1e-7, 3e9, 2}, {5e-324, 1, 2}, {std::nextafter(0.1, 1.0), 0.2, 2}, {123456.5, 3, 2}, {0.0, -0.0, 2}};
    std::vector<Vertex> vs = {{9, 9, 9}};  // a pole that never comes back
    for (int r = 0; r < 6; ++r)
        for (const Vertex& v : r == 3 ? twin : ring)
            vs.push_back({v.x, v.y, r * 1.5});
    return vs;
}

// Rings whose period holds, breaks for one ring (moved points), and holds
// again.
std::vector<Vertex> brokenperiod()
{
    std::vector<Vertex> vs = rings(23, 12);
    for (int p = 0; p < 23; ++p)
        vs[7 * 23 + p].x += 1;
    return vs;
}

std::vector<Vertex> randombits(int count)
{
    std::mt19937_64 rng(97);
    std::vector<Vertex> vs;
    for (int i = 0; i < count; ++i)
        vs.push_back({frombits(rng()), frombits(rng()), frombits(rng())});
    return vs;
}

// Two indices of one slot each, alternating, so that each replaces the
// other; and the values on both sides of every change of route.
std::vector<Face> hardindices()
{
    int a = 5, b = 6;
    while (slotof(b) != slotof(a))
        ++b;
    std::vector<Face> fs = {{a, b, a}, {b, a, b}, {a, a, b}};
    const int edges[] = {0, 1, 9, 10, 99, 100, 9999999, 10000000, 99999999, 100000000, 100000001,
                         999999999, 1000000000, 2147483646, -1, -9, -10, -99999999, -100000000,
                         -2147483647, 7, 99999999, 7, 100000000};
    for (size_t i = 0; i + 2 < std::size(edges); ++i)
        fs.push_back({edges[i], edges[i + 1], edges[i + 2]});
    return fs;
}

// Corners that step from the same corner two lines back by 0 to 10 (10
// never steps), from starts where the last digit carries and the length
// grows, up to the long route; then corners that go down, and a line with a
// negative and a long index between two that would step.
std::vector<Face> steppedindices()
{
    std::vector<Face> fs;
    const int starts[] = {0, 5, 89, 990, 9999990, 99999985};
    for (int start : starts)
        for (int step = 0; step <= 10; ++step)
            for (int k = 0; k < 12; ++k) {
                const int v = start + k * step;
                fs.push_back({v, v + 1, v + 9});
                fs.push_back({v + 2, v, v + 10});
            }
    const std::vector<Face> others = {{50, 51, 52}, {60, 61, 62}, {49, 50, 51}, {59, -3, 100000000}, {50, 51, 52}, {60, 61, 62}};
    fs.insert(fs.end(), others.begin(), others.end());
    return fs;
}

}  // namespace

TEST(RepeatedText, WholeFilesAsThePlainPathPrintsThem)
{
    struct Case {
        const char* name;
        std::vector<Vertex> vs;
        std::vector<Face> fs;
    };
    const std::vector<Case> cases = {
        {"rings of one period, with their quads", rings(37, 50), quads(37, 50)},
        {"a pole, then rings that differ only in a bit, a sign or a NaN", nearmisses(), {}},
        {"a period broken by one ring", brokenperiod(), quads(23, 12)},
        {"random bit patterns, no period", randombits(20000), {}},
        {"indices that share a slot, and every change of route", {}, hardindices()},
        {"corners stepped from two lines back, across carries and lengths", {}, steppedindices()},
        {"the longest period looked for", rings(maxperiod, 2), {}},
        {"a period just longer than that", rings(maxperiod + 1, 2), {}},
        {"two vertices", rings(1, 2), {}},
    };
    for (const Case& c : cases) {
        for (int by = 0; by <= (c.fs.empty() ? 0 : 1); ++by) {
            SCOPED_TRACE(std::string(c.name) + ", numbers " + std::to_string(by) + " more");
            const std::vector<Face> fs = moved(c.fs, by);
            const std::string text = written(c.vs, fs);
            const std::string plain = plainobject(c.vs, fs);
            ASSERT_EQ(text.size(), plain.size());
            EXPECT_TRUE(text == plain);
        }
    }
}

TEST(RepeatedText, EndsOfInt)
{
    const std::vector<Face> fs = {{INT_MAX, INT_MIN, 0}, {INT_MIN, INT_MAX, INT_MAX}};
    EXPECT_EQ(written({}, fs), plainobject({}, fs));
}
