#include "shadecover.h"

#include <algorithm>
#include <cmath>

namespace framepeek {

namespace {

// Quotients rounded down and up, for a divisor d > 0.
int64_t floordiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    return q - (n % d < 0);
}

int64_t ceildiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    return q + (n % d > 0);
}

// The least pixel whose centre is at or after X (subpixels): pixel 1's
// centre is at 384, pixel 0's at 0 and pixel -1's at -384, 256 apart beyond.
int64_t firstfrom(int64_t X)
{
    if (X > 0)
        return std::max<int64_t>(1, ceildiv(X - subpixel / 2, subpixel));
    return std::min<int64_t>(0, ceildiv(X + subpixel / 2, subpixel));
}

// The greatest pixel whose centre is at or before X: the centres lie
// symmetric about 0.
int64_t lastupto(int64_t X)
{
    return -firstfrom(-X);
}

int cut(int64_t p, int least, int most)
{
    return static_cast<int>(std::clamp<int64_t>(p, least, most));
}

// Rounded to the nearest subpixel, halves upwards: the product is exact (a
// power of two within the doubles' range), and so is floor.
bool tosubpixels(double v, int64_t& s)
{
    if (!(std::fabs(v) < coverreach))
        return false;
    s = static_cast<int64_t>(std::floor(v * subpixel + 0.5));
    return true;
}

// The edge from (x0, y0) to (x1, y1) of a counter-clockwise face. It keeps
// its centres when it runs downwards (a > 0) or level towards -x (a == 0,
// b < 0); the same edge seen from the neighbour runs the other way, so
// exactly one of the two keeps them.
CoverEdge makeedge(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    CoverEdge e{y0 - y1, x1 - x0, x0, y0, 1};
    if (e.a > 0 || (e.a == 0 && e.b < 0))
        e.least = 0;
    return e;
}

}  // namespace

Coverage setcover(double X1, double Y1, double X2, double Y2, double X3, double Y3, Cover& c)
{
    int64_t x[3], y[3];
    if (!tosubpixels(X1, x[0]) || !tosubpixels(Y1, y[0]) || !tosubpixels(X2, x[1]) || !tosubpixels(Y2, y[1]) ||
        !tosubpixels(X3, x[2]) || !tosubpixels(Y3, y[2]))
        return Coverage::beyond;
    int64_t twice = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (twice == 0)
        return Coverage::none;
    c.winding = twice > 0 ? 1 : -1;
    // Clockwise corners are taken as 1, 3, 2.
    const int order[3] = {0, twice > 0 ? 1 : 2, twice > 0 ? 2 : 1};
    for (int i = 0; i < 3; ++i) {
        c.order[i] = order[i];
        c.x[i] = x[order[i]];
        c.y[i] = y[order[i]];
    }
    for (int i = 0; i < 3; ++i)
        c.edges[i] = makeedge(c.x[i], c.y[i], c.x[(i + 1) % 3], c.y[(i + 1) % 3]);
    auto [xlow, xhigh] = std::minmax({x[0], x[1], x[2]});
    auto [ylow, yhigh] = std::minmax({y[0], y[1], y[2]});
    c.left = cut(firstfrom(xlow), coverleastpx, covermostpx + 1);
    c.right = cut(lastupto(xhigh), coverleastpx - 1, covermostpx);
    c.bottom = cut(firstfrom(ylow), coverlowestpy, covermostpy + 1);
    c.top = cut(lastupto(yhigh), coverlowestpy - 1, covermostpy);
    return c.left <= c.right && c.bottom <= c.top ? Coverage::some : Coverage::none;
}

// Along the row, E = a * (X - x0) + r with r = b * (Y - y0) fixed, and
// E >= least bounds X from below where a > 0, from above where a < 0, and
// either holds for the whole row or for none of it where a == 0.
CoverRun coveredrun(const Cover& c, int py)
{
    const int64_t Y = pixelcentre(py);
    int64_t lo = c.left, hi = c.right;
    for (const CoverEdge& e : c.edges) {
        int64_t need = e.least - e.b * (Y - e.y0);  // a * (X - x0) >= need
        if (e.a > 0)
            lo = std::max(lo, firstfrom(e.x0 + ceildiv(need, e.a)));
        else if (e.a < 0)
            hi = std::min(hi, lastupto(e.x0 + floordiv(-need, -e.a)));
        else if (need > 0)
            return {1, 0};
    }
    if (lo > hi)
        return {1, 0};
    return {static_cast<int>(lo), static_cast<int>(hi)};  // both within left ... right
}

bool covers(const Cover& c, int px, int py)
{
    const int64_t X = pixelcentre(px), Y = pixelcentre(py);
    for (const CoverEdge& e : c.edges)
        if (e.a * (X - e.x0) + e.b * (Y - e.y0) < e.least)
            return false;
    return true;
}

}  // namespace framepeek
