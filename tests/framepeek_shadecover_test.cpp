// The shaded view's coverage rule: pixel centres, the tie rule on shared
// edges and corners, the runs of a row against the rule pixel by pixel, and
// closed solids from many views, whose faces cover every pixel an even
// number of times (each ray through a closed surface goes in and out) and,
// convex, exactly twice inside their outline: once by the near layer, once
// by the far one, never twice by one layer and never left out.
#include "framepeek_shading.h"
#include "shadecover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace framepeek;

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Corners {
    double x1, y1, x2, y2, x3, y3;  // pixels
};

// The covered pixels of a face by the rule, centre by centre over the frame.
Pixels byrule(const Corners& k)
{
    Pixels out;
    Cover c;
    if (setcover(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, c) != Coverage::some)
        return out;
    for (int py = c.bottom; py <= c.top; ++py)
        for (int px = c.left; px <= c.right; ++px)
            if (covers(c, px, py))
                out.insert({px, py});
    return out;
}

Pixels byruns(const Corners& k)
{
    Pixels out;
    Cover c;
    if (setcover(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, c) != Coverage::some)
        return out;
    for (int py = c.bottom; py <= c.top; ++py) {
        CoverRun run = coveredrun(c, py);
        for (int px = run.lo; px <= run.hi; ++px)
            out.insert({px, py});
    }
    return out;
}

}  // namespace

TEST(ShadeCoverRule, PixelCentresAreTheMiddlesOfWhatTruncationPutsInEachPixel)
{
    struct Case {
        int pixel;
        int64_t centre;  // subpixels
    };
    const Case cases[] = {{0, 0}, {1, 384}, {-1, -384}, {2, 640}, {-2, -640}, {399, 102272}, {-400, -102528}};
    for (const Case& c : cases) {
        EXPECT_EQ(pixelcentre(c.pixel), c.centre) << c.pixel;
        EXPECT_EQ(firstfrom(c.centre), c.pixel) << c.pixel;
        EXPECT_EQ(lastupto(c.centre), c.pixel) << c.pixel;
        EXPECT_EQ(firstfrom(c.centre + 1), c.pixel + 1) << c.pixel;
        EXPECT_EQ(lastupto(c.centre - 1), c.pixel - 1) << c.pixel;
    }
}

TEST(ShadeCoverRule, CornersRoundToSubpixelsAlikeAndInOrder)
{
    EXPECT_EQ(subpixels(0), 0);
    EXPECT_EQ(subpixels(1.5), 384);
    EXPECT_EQ(subpixels(-1.5), -384);
    EXPECT_EQ(subpixels(1.0 / 512), 1);  // a half rounds up
    EXPECT_EQ(subpixels(-1.0 / 512), 0);
    EXPECT_EQ(subpixels(0x1p21 - 1.0 / 256), (int64_t{1} << 29) - 1);
    EXPECT_EQ(subpixels(-0x1p21 + 1.0 / 256), -(int64_t{1} << 29) + 1);
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> within(-3000, 3000);
    for (int i = 0; i < 100000; ++i) {
        double a = within(random), b = std::nextafter(a, 1e9);
        int64_t s = subpixels(a);
        EXPECT_LE(s, subpixels(b));
        EXPECT_LE(std::fabs(static_cast<double>(s) - a * 256), 0.5 + 0x1p-20) << a;
    }
}

// The named faces, their corners in pixels, and exactly the pixels they
// cover, worked out by hand from the centres and the tie rule.
TEST(ShadeCoverRule, NamedFaces)
{
    struct Case {
        const char* name;
        Corners corners;
        Pixels covered;
    };
    const Case cases[] = {
        {"half a square, corners on centres: its left side kept, its bottom and its slant left",
         {1.5, 1.5, 3.5, 1.5, 1.5, 3.5},
         {{1, 2}}},
        {"the same corners clockwise", {1.5, 1.5, 1.5, 3.5, 3.5, 1.5}, {{1, 2}}},
        {"the other half: its slant and its top kept, its right side left", {3.5, 1.5, 3.5, 3.5, 1.5, 3.5}, {{1, 3}, {2, 3}, {2, 2}}},
        {"a level top edge through centres keeps them, but for the corner on the right side",
         {1.5, 2.5, 2.5, 0.5, 3.5, 2.5},
         {{1, 2}, {2, 2}, {2, 1}}},
        {"a level bottom edge through centres leaves them", {1.5, 2.5, 2.5, 4.5, 3.5, 2.5}, {{2, 3}}},
        {"pixel 0 spans two widths: its centre is 0", {-0.2, -0.2, 0.3, -0.2, 0.3, 0.3}, {{0, 0}}},
        {"the least area corners on subpixels span, half a square subpixel, a corner on the centre",
         {0, 0, -1.0 / 256, -1.0 / 256, 1.0 / 256, 0},
         {{0, 0}}},
        {"no centre within the box", {1.6, 1.6, 2.4, 1.6, 2.0, 2.4}, {}},
        {"corners on one line", {-3, -3, 0, 0, 5, 5}, {}},
        {"the top row is never filled", {-2, 298, 2, 298, 0, 302}, {{-1, 298}, {0, 298}, {1, 298}, {0, 299}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(byrule(c.corners), c.covered);
        EXPECT_EQ(byruns(c.corners), c.covered);
    }
}

TEST(ShadeCoverRule, CornersOutOfReachOrNotNumbersAreBeyond)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const Corners cases[] = {{0x1p21, 0, 1, 0, 0, 1}, {0, -0x1p21, 1, 0, 0, 1}, {0, 0, inf, 0, 0, 1}, {0, 0, 1, 0, 0, -inf}, {nan, 0, 1, 0, 0, 1}, {0, 0, 1, nan, 0, 1}, {0, 0, 1, 0, 0, nan}, {0, 0, 1, 0, nan, 0}};
    for (const Corners& k : cases) {
        Cover c;
        EXPECT_EQ(setcover(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, c), Coverage::beyond)
            << k.x1 << " " << k.y1 << " " << k.x2 << " " << k.y2 << " " << k.x3 << " " << k.y3;
    }
    Cover c;
    EXPECT_EQ(setcover(-0x1p21 + 1, 0, 0x1p21 - 1, 0, 0, 1000, c), Coverage::some);
}

// Two faces on a shared edge, or a fan about a shared corner, cover each
// centre once between them, wherever the edge or the corner lies.
TEST(ShadeCoverRule, SharedEdgesAndCornersCoverEachCentreOnce)
{
    std::mt19937_64 random(16);
    std::uniform_int_distribution<int> cell(-30, 30);
    std::uniform_int_distribution<int> corners(3, 9);
    for (int trial = 0; trial < 2000; ++trial) {
        // A corner on a centre or a subpixel grid point, and a fan of faces
        // about it that closes on itself.
        const double cx = cell(random) + (trial % 2 ? 0.5 : 0.25), cy = cell(random) + (trial % 3 ? 0.5 : 0.75);
        const int n = corners(random);
        std::vector<std::pair<double, double>> ring;
        for (int i = 0; i < n; ++i) {
            double a = 2 * 3.141592653589793 * (i + 0.3 * (trial % 5) / 5.0) / n;
            double r = 4 + (cell(random) + 30) / 10.0;
            ring.push_back({std::round((cx + r * std::cos(a)) * 4) / 4, std::round((cy + r * std::sin(a)) * 4) / 4});
        }
        std::map<std::pair<int, int>, int> count;
        for (int i = 0; i < n; ++i) {
            auto [x2, y2] = ring[i];
            auto [x3, y3] = ring[(i + 1) % n];
            for (const auto& pixel : byruns({cx, cy, x2, y2, x3, y3}))
                ++count[pixel];
        }
        for (const auto& [pixel, times] : count)
            ASSERT_EQ(times, 1) << "trial " << trial << " pixel " << pixel.first << "," << pixel.second;
        // The pixel of a fan's corner that lies on its centre is covered.
        if (cx - std::floor(cx) == 0.5 && cy - std::floor(cy) == 0.5 && cx > 0 && cy > 0) {
            EXPECT_EQ(count.count({static_cast<int>(cx), static_cast<int>(cy)}), 1u) << "trial " << trial;
        }
    }
}

// The runs of a row, by coveredrun and row after row by the walk, are
// exactly the centres the rule takes, for faces of every size and place:
// within a pixel, across the frame, reaching far outside, across py = 0.
TEST(ShadeCoverRule, RunsAndWalkGiveThePixelsOfTheRule)
{
    std::mt19937_64 random(17);
    const double scales[] = {0.7, 3, 20, 150, 700, 20000, 1.5e6};
    for (double scale : scales) {
        std::uniform_real_distribution<double> around(-scale, scale);
        std::uniform_real_distribution<double> place(-420, 420);
        for (int trial = 0; trial < 1500; ++trial) {
            const double ox = place(random), oy = place(random);
            Corners k{ox + around(random), oy + around(random), ox + around(random),
                      oy + around(random), ox + around(random), oy + around(random)};
            if (trial % 4 == 0)  // corners on the subpixel grid, where ties happen
                for (double* v : {&k.x1, &k.y1, &k.x2, &k.y2, &k.x3, &k.y3})
                    *v = std::round(*v * 2) / 2;
            Cover c;
            if (setcover(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, c) != Coverage::some)
                continue;
            CoverWalk walk;
            startwalk(c, walk);
            for (int py = c.top; py >= c.bottom; --py) {
                CoverRun run = coveredrun(c, py), walked = walkrow(walk);
                ASSERT_EQ(run.lo > run.hi, walked.lo > walked.hi) << scale << " " << trial << " row " << py;
                if (run.lo <= run.hi) {
                    ASSERT_EQ(run.lo, walked.lo) << scale << " " << trial << " row " << py;
                    ASSERT_EQ(run.hi, walked.hi) << scale << " " << trial << " row " << py;
                }
                if (c.right - c.left > 300)
                    continue;  // the rows of the largest faces are left to the runs above
                for (int px = c.left; px <= c.right; ++px)
                    ASSERT_EQ(covers(c, px, py), px >= run.lo && px <= run.hi)
                        << scale << " " << trial << " pixel " << px << "," << py;
            }
        }
    }
}

namespace {

struct Solid {
    const char* name;
    std::vector<std::string> forge;
    bool convex;
};

const Solid solids[] = {
    {"sphere", {"sphere", "-w", "30", "-d", "20", "-h", "40", "-fh", "13", "-fv", "9"}, true},
    {"closed cylinder", {"cylinder", "-w", "50", "-d", "35", "-h", "20", "-fh", "24", "-fv", "3", "-b", "-c"}, true},
    {"tube", {"tube", "-w", "60", "-d", "50", "-h", "15", "-fh", "20", "-fv", "4", "-s", "20"}, false},
    {"gear", {"gear", "-w", "60", "-d", "60", "-h", "12", "-t", "12", "-fv", "3", "-s", "15", "-sp", "2", "-sr", "0.5"}, false},
};

}  // namespace

TEST(ShadeCover, ClosedSolidsCoverEveryPixelAnEvenNumberOfTimes)
{
    for (const Solid& s : solids) {
        TempDir dir;
        const std::string path = forgesolid(dir, s.forge);
        for (const ShadeView& v : manyviews()) {
            SCOPED_TRACE(std::string(s.name) + " seen from " + std::to_string(v.z) + " " + std::to_string(v.x) + " " +
                         std::to_string(v.y) + " p " + std::to_string(v.p));
            Mesh mesh;
            loadinview(path, v, mesh);
            Layers layers = countlayers(mesh);
            ASSERT_EQ(layers.beyond, 0);
            int covered = 0;
            for (size_t i = 0; i < layers.front.size(); ++i) {
                const int all = layers.front[i] + layers.back[i];
                ASSERT_EQ(all % 2, 0) << "pixel " << i;
                if (s.convex) {
                    ASSERT_LE(all, 2) << "pixel " << i;
                }
                covered += all > 0;
            }
            EXPECT_GT(covered, 0);
        }
    }
}

// The gear's and the tube's faces all wind counter-clockwise seen from
// outside, so the near and the far layers cover each pixel equally often;
// seen without perspective, the convex solids' near layer covers each pixel
// of their outline exactly once.
TEST(ShadeCover, TheLayersOfAClosedSolidMatch)
{
    for (const Solid& s : solids) {
        if (std::string(s.name) == "sphere")
            continue;  // its bottom and sides wind the other way
        TempDir dir;
        const std::string path = forgesolid(dir, s.forge);
        for (const ShadeView& v : manyviews()) {
            SCOPED_TRACE(std::string(s.name) + " seen from " + std::to_string(v.z) + " " + std::to_string(v.x) + " " +
                         std::to_string(v.y) + " p " + std::to_string(v.p));
            Mesh mesh;
            loadinview(path, v, mesh);
            Layers layers = countlayers(mesh);
            for (size_t i = 0; i < layers.front.size(); ++i) {
                ASSERT_EQ(layers.front[i], layers.back[i]) << "pixel " << i;
                if (s.convex && v.p == 0) {
                    ASSERT_LE(layers.front[i], 1) << "pixel " << i;
                }
            }
        }
    }
}

namespace {

double cross(const std::pair<double, double>& o, const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// The convex hull of the points, counter-clockwise (Andrew's monotone chain).
std::vector<std::pair<double, double>> hull(std::vector<std::pair<double, double>> p)
{
    std::sort(p.begin(), p.end());
    std::vector<std::pair<double, double>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// Whether (x, y) lies inside the hull, farther than `margin` from each side.
bool wellinside(const std::vector<std::pair<double, double>>& h, double x, double y, double margin)
{
    for (size_t i = 0; i < h.size(); ++i) {
        const auto& a = h[i];
        const auto& b = h[(i + 1) % h.size()];
        const double len = std::hypot(b.first - a.first, b.second - a.second);
        if (cross(a, b, {x, y}) / len <= margin)
            return false;
    }
    return true;
}

double centre(int p)
{
    return p > 0 ? p + 0.5 : p < 0 ? p - 0.5
                                   : 0;
}

}  // namespace

// The outline of a convex solid, worked out apart from the rule as the
// hull of its corners in the picture: every pixel whose centre lies inside
// it is covered by two faces, and none outside it is covered at all.
TEST(ShadeCover, NoPixelInsideAConvexOutlineIsLeftOut)
{
    for (const Solid& s : solids) {
        if (!s.convex)
            continue;
        TempDir dir;
        const std::string path = forgesolid(dir, s.forge);
        for (const ShadeView& v : manyviews()) {
            SCOPED_TRACE(std::string(s.name) + " seen from " + std::to_string(v.z) + " " + std::to_string(v.x) + " " +
                         std::to_string(v.y) + " p " + std::to_string(v.p));
            if (v.p != 0)
                continue;  // the perspective bends the faces' planes: the turned solid is no longer convex
            Mesh mesh;
            loadinview(path, v, mesh);
            std::vector<std::pair<double, double>> points;
            for (int i = 0; i < mesh.vertexcount; ++i)
                points.push_back({3 * mesh.vertices[i].x, 3 * mesh.vertices[i].y});
            const auto outline = hull(points);
            Layers layers = countlayers(mesh);
            int inside = 0;
            for (int py = coverbottomrow; py <= covertoprow; ++py)
                for (int px = coverleftcolumn; px <= coverrightcolumn; ++px) {
                    const int all = layers.front[coverindex(px, py)] + layers.back[coverindex(px, py)];
                    if (wellinside(outline, centre(px), centre(py), 0.01)) {
                        ++inside;
                        ASSERT_EQ(all, 2) << px << "," << py;
                    } else if (!wellinside(outline, centre(px), centre(py), -0.01)) {
                        ASSERT_EQ(all, 0) << px << "," << py;
                    }
                }
            EXPECT_GT(inside, 100);
        }
    }
}
