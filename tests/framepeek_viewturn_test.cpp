// The whole-store turn against viewpoint() of each vertex alone, bit for
// bit: on rings that repeat (where the turns about z are reused), on rings
// that almost repeat, on points that never do, and on the values at the
// edges of double.
#include "freshrun.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"
#include "viewturn.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

using ViewTurn = FreshRun<framepeek::restart>;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

uint64_t bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// Each vertex turned alone by the plain path, then all of them at once:
// every vertex is turned to the same bits, or left as read and listed,
// which only a view point with a NaN and the last of an odd count may be.
void expectplainturn(const std::vector<Vertex>& points)
{
    std::vector<Vertex> turned = points;
    std::vector<size_t> plain;
    viewturn(turned.data(), turned.size(), plain);
    std::vector<bool> listed(points.size());
    for (size_t i : plain)
        listed.at(i) = true;
    for (size_t i = 0; i < points.size(); ++i) {
        Vertex want = listed[i] ? points[i] : viewpoint(points[i].x, points[i].y, points[i].z);
        ASSERT_EQ(bits(turned[i].x), bits(want.x)) << "vertex " << i << " x";
        ASSERT_EQ(bits(turned[i].y), bits(want.y)) << "vertex " << i << " y";
        ASSERT_EQ(bits(turned[i].z), bits(want.z)) << "vertex " << i << " z";
        if (listed[i] && (points.size() % 2 == 0 || i + 1 < points.size())) {
            Vertex p = viewpoint(points[i].x, points[i].y, points[i].z);
            ASSERT_TRUE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << "vertex " << i << " listed";
        }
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

struct View {
    const char* name;
    double z, x, y, perspective;
};

const View views[] = {
    {"the default view", 45, 33, 0, 1500},
    {"no turn", 0, 0, 0, 0},
    {"all three angles", 170, -33, 271, 100},
    {"angles at the ends of int", 2147483647, -2147483648.0, 1215752191, -1e-300},
};

}  // namespace

TEST_F(ViewTurn, AsEachVertexAlone)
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
    };
    for (const View& view : views) {
        rotz = view.z, rotx = view.x, roty = view.y, perspective = view.perspective;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(view.name) + ", " + c.name);
            expectplainturn(c.points);
        }
    }
}

// A first ring that repeats only after the longest period remembered, and
// one just within it.
TEST_F(ViewTurn, PeriodsAtTheLimit)
{
    for (size_t period : {maxperiod, maxperiod + 1}) {
        SCOPED_TRACE(period);
        std::vector<Vertex> v = randompoints(period + 300, 9);
        for (size_t i = period; i < v.size(); ++i)
            v[i] = {v[i - period].x, v[i - period].y, v[i].z};
        EXPECT_EQ(findperiod(v.data(), v.size()), period <= maxperiod ? period : 0);
        expectplainturn(v);
    }
}

TEST_F(ViewTurn, FindPeriod)
{
    struct Case {
        const char* name;
        std::vector<Vertex> points;
        size_t period;
    };
    const Case cases[] = {
        {"no vertex", {}, 0},
        {"one vertex", {{1, 2, 3}}, 0},
        {"rings", rings(3, 40, 5), 40},
        {"the same point twice", {{1, 2, 3}, {1, 2, 4}}, 1},
        {"z does not matter", {{1, 2, 3}, {7, 8, 9}, {1, 2, 3}}, 2},
        {"a zero of the other sign is no repeat", {{0.0, 1, 0}, {-0.0, 1, 0}, {0.0, 1, 0}}, 2},
        {"NaN repeats when its bits do", {{qnan, 1, 0}, {-qnan, 1, 0}, {qnan, 1, 0}}, 2},
        {"points that never repeat", randompoints(1000, 4), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findperiod(c.points.data(), c.points.size()), c.period) << c.name;
}
