// The vertex markers drawn with repeats found in a map of the frame against
// the plain twin, which leaves out only the marker just drawn again: the
// same frame, byte for byte, for marker sets that repeat, that fall across
// the frame's edges and its axes, and that hold no number at all.
#include "markers.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

// The frame after drawing `points` by one route, over a background that
// every marker pixel differs from.
std::string drawnby(void (*route)(Frame&, const Vertex*, int, const Colour&), const std::vector<Vertex>& points)
{
    Frame frame = newframe();
    std::memset(frame.bytes(), 0x5a, buflen);
    route(frame, points.data(), static_cast<int>(points.size()), *findcolour("blue"));
    return std::string(reinterpret_cast<const char*>(frame.bytes()), buflen);
}

// Enough markers that the map is used.
std::vector<Vertex> repeated(std::vector<Vertex> some, size_t count)
{
    std::vector<Vertex> all;
    while (all.size() < count)
        all.push_back(some[all.size() % some.size()]);
    return all;
}

std::vector<Vertex> scattered(std::mt19937_64& gen, double reach, size_t count)
{
    std::uniform_real_distribution<double> at(-reach, reach);
    std::vector<Vertex> all;
    for (size_t i = 0; i < count; ++i)
        all.push_back({at(gen), at(gen), 0});
    return all;
}

}  // namespace

TEST(Markers, MapAgainstThePlainTwin)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    std::mt19937_64 gen(41);
    struct Case {
        const char* name;
        std::vector<Vertex> points;
    };
    const Case cases[] = {
        {"a few, too few for the map", {{0, 0, 0}, {10, 10, 0}, {0, 0, 0}}},
        {"one point again and again, others between", repeated({{1.25, 2.5, 0}, {-30.1, 7, 0}, {1.25, 2.5, 0}}, 9000)},
        {"dense on a small patch", scattered(gen, 3, 20000)},
        {"the whole frame and past its edges", scattered(gen, 160, 20000)},
        {"far outside the frame", scattered(gen, 1e6, 5000)},
        {"along the frame's edges",
         repeated({{133.2, 0, 0}, {-133.4, 5, 0}, {0, 99.9, 0}, {3, -99.9, 0}, {133.5, 100, 0}, {-134, -100.2, 0}},
                  6000)},
        {"across the axes, where truncation turns", repeated({{-0.2, -0.2, 0}, {0.7, -0.5, 0}, {-1.1, 0.9, 0}}, 6000)},
        // A first row or left column of 0 is reached from either side of the
        // axis, with heights or widths of 5 and 6 pixels.
        {"one corner, two sizes", repeated({{5.2, 0.8, 0}, {5.2, 1.1, 0}, {0.8, -7, 0}, {1.1, -7, 0}}, 6000)},
        // The second row and the right column at -4.5, which truncate to -4
        // but end their runs at -5, leaving out the corner (-4, -4); then
        // one of them at -4 exactly, which sets it.
        {"a negative right side that truncates the other way", repeated({{-2.5, -2.5, 0}, {-7.0 / 3, -2.5, 0}}, 6000)},
        {"a negative second row that truncates the other way", repeated({{-2.5, -2.5, 0}, {-2.5, -7.0 / 3, 0}}, 6000)},
        {"no numbers", repeated({{nan, 0, 0}, {0, nan, 0}, {inf, 1, 0}, {-inf, -inf, 0}, {2, 2, 0}}, 6000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(drawnby(drawvertexmarkers, c.points) == drawnby(drawvertexmarkersplain, c.points));
    }
}
