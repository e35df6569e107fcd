#include "shadecover.h"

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

// The edge's bound at the centre height Y, from scratch.
void edgeat(const CoverEdge& e, int64_t Y, EdgeWalk& w)
{
    const int64_t m = e.b * (Y - e.y0) - e.least;
    w.quotient = floordiv(m, w.d);
    w.rest = m - w.quotient * w.d;
}

}  // namespace

Coverage coveredges(double X1, double Y1, double X2, double Y2, double X3, double Y3, Cover& c)
{
    const int64_t x[3] = {subpixels(X1), subpixels(X2), subpixels(X3)};
    const int64_t y[3] = {subpixels(Y1), subpixels(Y2), subpixels(Y3)};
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
    return Coverage::some;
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

void startwalk(const Cover& c, CoverWalk& w)
{
    w.cover = &c;
    w.py = c.top;
    for (int i = 0; i < 3; ++i) {
        const CoverEdge& e = c.edges[i];
        EdgeWalk& ew = w.edges[i];
        ew.x0 = e.x0;
        ew.side = e.a > 0 ? 1 : e.a < 0 ? -1
                                        : 0;
        ew.d = e.a > 0 ? e.a : e.a < 0 ? -e.a
                                       : 1;
        const int64_t step = -subpixel * e.b;  // m one row down
        ew.dq = floordiv(step, ew.d);
        ew.dr = step - ew.dq * ew.d;
    }
    walkafresh(w, w.py);
}

void walkafresh(CoverWalk& w, int py)
{
    const Cover& c = *w.cover;
    for (int i = 0; i < 3; ++i)
        edgeat(c.edges[i], pixelcentre(py), w.edges[i]);
}

}  // namespace framepeek
