// The whole-store turn against viewpoint() of each vertex alone, bit for
// bit: on rings that repeat (where the turns about z are reused), on rings
// that almost repeat, on points that never do, and on the values at the
// edges of double.
#include "mesh.h"
#include "ringperiod.h"
#include "view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

uint64_t bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// Each vertex turned alone by viewpoint(), then all of them at once: every
// vertex must come out with the same bits.
void expectviewpoints(const std::vector<Vertex>& points, const framepeek::View& view = {})
{
    std::vector<Vertex> turned = points;
    viewturn(view, turned.data(), static_cast<int>(turned.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        Vertex want = viewpoint(view, points[i].x, points[i].y, points[i].z);
        ASSERT_EQ(bits(turned[i].x), bits(want.x)) << "vertex " << i << " x";
        ASSERT_EQ(bits(turned[i].y), bits(want.y)) << "vertex " << i << " y";
        ASSERT_EQ(bits(turned[i].z), bits(want.z)) << "vertex " << i << " z";
    }
}

// `rings` rings of `size` points on a circle, one height each: every
// generated solid is made of such rings.
std::vector<Vertex> rings(int rings, int size, double radius)
{
    std::vector<Vertex> v;
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < size; ++k) {
            double a = 2 * M_PI * k / size;
            v.push_back({radius * std::cos(a), radius * std::sin(a), 0.75 * r});
        }
    return v;
}

std::vector<Vertex> randompoints(size_t n, uint64_t seed)
{
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> coordinate(-300, 300);
    std::vector<Vertex> v(n);
    for (Vertex& p : v)
        p = {coordinate(gen), coordinate(gen), coordinate(gen)};
    return v;
}

// Rings whose points differ from the ring before in the last bit, or in
// the sign of a zero, here and there: the reuse must not take them.
std::vector<Vertex> nearrings()
{
    std::vector<Vertex> v = rings(6, 40, 50);
    for (size_t i = 40; i < v.size(); i += 7)
        v[i].x = std::nextafter(v[i].x, inf);
    for (size_t i = 43; i < v.size(); i += 11)
        v[i].y = std::nextafter(v[i].y, -inf);
    for (size_t i = 0; i < v.size(); i += 40) {
        v[i].y = (i / 40) % 2 ? -0.0 : 0.0;
        v[i + 10].x = (i / 40) % 3 ? 0.0 : -0.0;
    }
    return v;
}

// Every awkward value in every role, the same few (x, y) coming back with
// different z, so that reused turns meet them too.
std::vector<Vertex> edgevalues()
{
    const double values[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, qnan, -qnan, std::bit_cast<double>(0x7ff4000000000001ull),
                             1e308, -1e308, 5e-324, -2.2250738585072014e-308, 1e-300, 123.456, -7.5e15};
    std::vector<Vertex> v;
    for (double z : {0.0, 2.5, -0.0, qnan})
        for (double x : values)
            for (double y : values)
                v.push_back({x, y, z});
    return v;
}

struct NamedView {
    const char* name;
    framepeek::View view;
};

const NamedView views[] = {
    {"the default view", {45, 33, 0, 1500}},
    {"no turn", {0, 0, 0, 0}},
    {"all three angles", {170, -33, 271, 100}},
    {"angles at the ends of int", {2147483647, -2147483648.0, 1215752191, -1e-300}},
    {"the perspective a NaN (-p nan)", {45, 33, 0, qnan}},
    {"the ends of int and a NaN", {2147483647, 0, 0, qnan}},
};

}  // namespace

// A grid's triangles as an STL file lists them, three corners each, so
// that every point comes again in the facets around it; every `odd`-th
// corner made a point of its own by a sign of zero, a NaN of the other
// sign or the last bit, which a repeat must not be taken for.
std::vector<Vertex> facetcorners(int side, int odd)
{
    std::vector<Vertex> grid;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            grid.push_back({i * 1.5 - 40, j * 2.25 - 30, (i * j) % 7 * 0.125});
    grid[0] = {0.0, -0.0, 0.0};
    grid[1] = {qnan, 1, 2};
    std::vector<Vertex> corners;
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            for (int k : {a, b, d, a, d, c})
                corners.push_back(grid[static_cast<size_t>(k)]);
        }
    for (size_t k = 0; k < corners.size(); k += static_cast<size_t>(odd)) {
        Vertex& p = corners[k];
        switch (k / odd % 3) {
        case 0:
            p.x = p.x == 0 ? -p.x : std::nextafter(p.x, inf);
            break;
        case 1:
            p.y = -qnan;
            break;
        default:
            p.z = std::nextafter(p.z, -inf);
            break;
        }
    }
    return corners;
}

// Points that never repeat for the first blocks, then repeat as facets'
// corners do.
std::vector<Vertex> repeatslate()
{
    std::vector<Vertex> v = randompoints(20000, 9);
    const std::vector<Vertex> corners = facetcorners(60, 13);
    v.insert(v.end(), corners.begin(), corners.end());
    return v;
}

TEST(ViewTurn, WholeStoreAsEachVertexAlone)
{
    struct Case {
        const char* name;
        std::vector<Vertex> points;
    };
    std::vector<Vertex> odd = rings(3, 41, 10);
    odd.pop_back();
    std::vector<Vertex> same(9, {3, 4, 5});
    for (size_t i = 0; i < same.size(); ++i)
        same[i].z = static_cast<double>(i);
    const Case cases[] = {
        {"no vertex", {}},
        {"one vertex", {{1, 2, 3}}},
        {"three vertices", {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}}},
        {"rings that repeat", rings(8, 120, 100)},
        {"rings of an odd size, one point short", odd},
        {"one point over and over", same},
        {"rings that almost repeat", nearrings()},
        {"points that never repeat", randompoints(5001, 3)},
        {"values at the edges of double", edgevalues()},
        {"an STL file's corners", facetcorners(120, 97)},
        {"corners that repeat only after the first blocks", repeatslate()},
    };
    for (const NamedView& named : views) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(named.name) + ", " + c.name);
            expectviewpoints(c.points, named.view);
        }
    }
}

// Rings that repeat only after the longest period looked for, and just
// within it: vertex 1 comes back one period later.
TEST(ViewTurn, PeriodsAtTheLimit)
{
    for (int period : {maxperiod, maxperiod + 1}) {
        SCOPED_TRACE(period);
        std::vector<Vertex> v = randompoints(static_cast<size_t>(period) + 300, 9);
        for (size_t i = static_cast<size_t>(period) + 1; i < v.size(); ++i)
            v[i] = {v[i - period].x, v[i - period].y, v[i].z};
        EXPECT_EQ(findperiod(v.data(), static_cast<int>(v.size())), period <= maxperiod ? period : 0);
        expectviewpoints(v);
    }
}
