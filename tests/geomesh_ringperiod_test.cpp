// The period of a mesh's rings, as both the object writer and the viewer's
// turn find it: from the second vertex, by the bits of x and y alone.
#include "mesh.h"
#include "ringperiod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace geomesh;

namespace {

// Negating it flips only the sign bit, so qnan and -qnan are two NaNs with different bits.
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

// `count` rings of the same n plane points, one height each.
std::vector<Vertex> rings(int n, int count)
{
    // Each ring evaluates the same expressions for p, so x and y come back bit for bit n places
    // later, while r * 0.3 keeps the heights apart.
    std::vector<Vertex> vs;
    for (int r = 0; r < count; ++r)
        for (int p = 0; p < n; ++p)
            vs.push_back({std::cos(p * 0.7) * 19.5, std::sin(p * 0.7) * 7.25, r * 0.3});
    return vs;
}

std::vector<Vertex> randompoints(int n)
{
    // The fixed seed gives the same points on every run.
    std::mt19937_64 gen(4);
    std::uniform_real_distribution<double> coordinate(-300, 300);
    std::vector<Vertex> v(static_cast<size_t>(n));
    for (Vertex& p : v)
        p = {coordinate(gen), coordinate(gen), coordinate(gen)};
    return v;
}

}  // namespace

TEST(RingPeriod, FromTheSecondVertex)
{
    struct Case {
        const char* name;
        std::vector<Vertex> vs;
        int period;
    };
    std::vector<Vertex> pole = rings(40, 3);
    pole.insert(pole.begin(), Vertex{0, 0, -1});
    const Vertex first = {9, 9, 9};  // a pole that never comes back
    const std::vector<Case> cases = {
        {"no vertex", {}, 0},
        {"one vertex", {first}, 0},
        {"two vertices", {first, {1, 2, 3}}, 0},
        {"rings", rings(40, 3), 40},
        {"a pole before the rings", pole, 40},
        {"one ring", rings(40, 1), 0},
        {"the same point twice after the first", {first, {1, 2, 3}, {1, 2, 4}}, 1},
        {"z does not matter", {first, {1, 2, 3}, {7, 8, 9}, {1, 2, 4}}, 2},
        {"the first vertex is not looked for", {{1, 2, 3}, {7, 8, 9}, {1, 2, 3}}, 0},
        {"a zero of the other sign is no repeat", {first, {0.0, 1, 0}, {-0.0, 1, 0}, {0.0, 1, 0}}, 2},
        {"NaN repeats when its bits do", {first, {qnan, 1, 0}, {-qnan, 1, 0}, {qnan, 1, 0}}, 2},
        {"points that never repeat", randompoints(1000), 0},
        {"the longest period looked for", rings(maxperiod, 2), maxperiod},
        {"one longer", rings(maxperiod + 1, 2), 0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.vs.size());
        EXPECT_EQ(findperiod(c.vs.data(), n), c.period) << c.name;
        // Handed over in batches, the vertices give the same period, and
        // the search is done once it is found.
        for (int batch : {1, 2, 3, 41, 4096}) {
            PeriodSearch search;
            for (int first = 0; first < n && !search.done; first += batch)
                searchperiod(search, c.vs.data() + first, std::min(batch, n - first));
            EXPECT_EQ(search.period, c.period) << c.name << ", batches of " << batch;
            EXPECT_EQ(search.done, c.period > 0 || n > maxperiod + 1) << c.name << ", batches of " << batch;
        }
    }
}

TEST(RingPeriod, SamePlaneByBits)
{
    struct Case {
        const char* name;
        Vertex a, b;
        bool same;
    };
    // With == the two zeros would be equal and the same NaN unequal, the reverse of what is
    // expected here.
    const Case cases[] = {
        {"equal x and y, z apart", {1, 2, 3}, {1, 2, 4}, true},
        {"x apart", {1, 2, 3}, {1.5, 2, 3}, false},
        {"y apart", {1, 2, 3}, {1, 2.5, 3}, false},
        {"zeros of the two signs", {0.0, 0.0, 0}, {-0.0, 0.0, 0}, false},
        {"the same NaN", {qnan, 1, 0}, {qnan, 1, 0}, true},
        {"NaNs of the two signs", {qnan, 1, 0}, {-qnan, 1, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameplane(c.a, c.b), c.same) << c.name;
}
