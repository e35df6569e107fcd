// Which pixels a filled face covers in the shaded view (shade.h).
//
// A pixel is covered when its centre lies inside the triangle. The centre
// of a pixel is the middle of the coordinates that the outline's truncation
// puts into it: px + 1/2 for px > 0, px - 1/2 for px < 0, and 0 for px = 0,
// into which truncation puts the two pixel widths (-1, 1); the same for py.
//
// A centre that lies exactly on an edge goes to one of the two faces that
// share the edge, by the side the edge runs along (the tie rule): with the
// corners taken counter-clockwise in the picture, a face keeps the centres
// on an edge that runs downwards (its left side) or runs level towards -x
// (its top side), and leaves those on its other edges to its neighbour. So
// the faces of a closed mesh, which meet edge to edge and corner to corner,
// leave no centre inside the outline of the model uncovered and cover none
// twice within one layer.
//
// The test is exact. Each corner is rounded once, to the nearest 1/256 of
// a pixel; from there on everything is integer arithmetic in 64 bits, with
// bounds that leave it no room to overflow, so two faces sharing an edge see
// it alike, bit for bit, on every build.
//
// The pieces that run once a face or once a row are inline: a dense mesh
// has ten million faces, most of which go no further than their box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace framepeek {

// Corners are taken in 1/256 pixel.
constexpr int subpixelbits = 8;
constexpr int64_t subpixel = int64_t{1} << subpixelbits;

// A corner farther than this from the origin, in pixels, is out of the exact
// arithmetic's reach (corner coordinates within 2^29 subpixels, their
// differences within 2^30, products of two within 2^60). The frame is
// 400 pixels across from its middle, so only a face reaching thousands of
// frames away has such a corner.
constexpr double coverreach = 0x1p21;

// The rows (py) that the shaded view fills: all but the top one, which no
// primitive writes.
constexpr int coverbottomrow = -299;
constexpr int covertoprow = 299;
constexpr int coverleftcolumn = -400;
constexpr int coverrightcolumn = 399;

// A pixel's centre in subpixels, as above.
constexpr int64_t pixelcentre(int p)
{
    return p > 0 ? p * subpixel + subpixel / 2 : p < 0 ? p * subpixel - subpixel / 2
                                                       : 0;
}

// n / 256 rounded up: an arithmetic shift rounds down.
inline int64_t ceilpixels(int64_t n)
{
    return (n + subpixel - 1) >> subpixelbits;
}

// The least pixel whose centre is at or after X (subpixels): pixel 1's
// centre is at 384, pixel 0's at 0 and pixel -1's at -384, 256 apart beyond.
inline int64_t firstfrom(int64_t X)
{
    return X > 0 ? std::max<int64_t>(1, ceilpixels(X - subpixel / 2))
                 : std::min<int64_t>(0, ceilpixels(X + subpixel / 2));
}

// The greatest pixel whose centre is at or before X: the centres lie
// symmetric about 0.
inline int64_t lastupto(int64_t X)
{
    return -firstfrom(-X);
}

// v (within reach) rounded to a whole number of subpixels, the nearest
// but within 2^-22 of a subpixel, halves upwards. The product is exact (a
// power of two); the sum with 2^30 + 1/2 is positive, so the conversion's
// truncation is its floor, and it is rounded once, to the 2^-22 that doubles
// hold at 2^30. A function of v alone that never decreases: a corner shared
// by two faces rounds alike in both, and the box of the rounded corners is
// the rounded box of the corners.
constexpr double subpixelbias = 0x1p30;

inline int64_t subpixels(double v)
{
    return static_cast<int64_t>(v * subpixel + (subpixelbias + 0.5)) - static_cast<int64_t>(subpixelbias);
}

// One edge, from corner i to corner i + 1 of the counter-clockwise three:
// E(X, Y) = a * (X - x0) + b * (Y - y0), positive on the face's side. A
// centre passes the edge where E >= least: 0 on an edge the face keeps by
// the tie rule, 1 on the others.
struct CoverEdge {
    int64_t a, b;
    int64_t x0, y0;
    int64_t least;
};

// What setcover makes of a face.
enum class Coverage {
    some,    // its box holds centres of the filled frame; coveredrun tells which are covered
    none,    // it covers no pixel: no area, or no centre of the frame within its box
    beyond,  // a corner is not finite or lies beyond coverreach
};

struct Cover {
    int left, right;     // the columns and rows whose centres lie within the
    int bottom, top;     // corners' box, cut to the filled frame
    int64_t x[3], y[3];  // the corners in subpixels, counter-clockwise
    int order[3];        // which corner of the call each one is
    int winding;         // +1 when the corners came counter-clockwise, -1 when clockwise
    CoverEdge edges[3];
};

// The part of setcover after the box: the corners, their winding and edges.
Coverage coveredges(double X1, double Y1, double X2, double Y2, double X3, double Y3, Cover& c);

// The face with corners (X1, Y1), (X2, Y2), (X3, Y3) in pixels (model units
// times 3, as the outline takes them). `c` is set in full only for `some`.
// The box first: most faces of a dense mesh hold no centre in it and go no
// further.
inline Coverage setcover(double X1, double Y1, double X2, double Y2, double X3, double Y3, Cover& c)
{
    const double xlow = std::min({X1, X2, X3}), xhigh = std::max({X1, X2, X3});
    const double ylow = std::min({Y1, Y2, Y3}), yhigh = std::max({Y1, Y2, Y3});
    // The least and greatest may leave out a NaN; the sum of all six keeps
    // it, and cannot overflow once the box is within reach.
    if (!(xlow > -coverreach && xhigh < coverreach && ylow > -coverreach && yhigh < coverreach) ||
        std::isnan(X1 + X2 + X3 + Y1 + Y2 + Y3))
        return Coverage::beyond;
    auto cut = [](int64_t p, int least, int most) { return static_cast<int>(std::clamp<int64_t>(p, least, most)); };
    c.left = cut(firstfrom(subpixels(xlow)), coverleftcolumn, coverrightcolumn + 1);
    c.right = cut(lastupto(subpixels(xhigh)), coverleftcolumn - 1, coverrightcolumn);
    if (c.left > c.right)
        return Coverage::none;
    c.bottom = cut(firstfrom(subpixels(ylow)), coverbottomrow, covertoprow + 1);
    c.top = cut(lastupto(subpixels(yhigh)), coverbottomrow - 1, covertoprow);
    if (c.bottom > c.top)
        return Coverage::none;
    return coveredges(X1, Y1, X2, Y2, X3, Y3, c);
}

// The covered pixels of row py (within c.bottom ... c.top): the columns lo
// to hi, none when lo > hi. Three exact divisions, however long the row.
struct CoverRun {
    int lo;
    int hi;
};
CoverRun coveredrun(const Cover& c, int py);

// The rule itself, pixel by pixel: whether the centre of (px, py) passes
// all three edges. coveredrun gives exactly the pixels for which this holds.
inline bool covers(const Cover& c, int px, int py)
{
    const int64_t X = pixelcentre(px), Y = pixelcentre(py);
    for (const CoverEdge& e : c.edges)
        if (e.a * (X - e.x0) + e.b * (Y - e.y0) < e.least)
            return false;
    return true;
}

// The same runs row after row from a face's top down, without a division
// per row: each edge's bound along the row is x0 -/+ floor(m / d), with
// m = b * (Y - y0) - least and d = |a|, and m changes by the same amount
// from one row to the next (the rows next to py = 0, whose centres lie 1.5
// rows apart, start the bounds afresh), so its quotient and remainder are
// stepped. Gives exactly what coveredrun gives.
struct EdgeWalk {
    int64_t x0;
    int64_t d;         // |a|, or 1 for a level edge
    int64_t quotient;  // floor(m / d)
    int64_t rest;      // m - quotient * d, in [0, d)
    int64_t dq, dr;    // the same for the step of m from a row to the next
    int side;          // +1 bounds from below (a > 0), -1 from above (a < 0), 0 level
};

struct CoverWalk {
    const Cover* cover;
    EdgeWalk edges[3];
    int py;  // the row the next call of walkrow gives
};

// Starts at row c.top.
void startwalk(const Cover& c, CoverWalk& w);

// The bounds at row py from scratch, where the step to it is not one row.
void walkafresh(CoverWalk& w, int py);

inline void stepdown(EdgeWalk& w)
{
    w.rest += w.dr;
    const int64_t carry = w.rest >= w.d;  // as often one way as the other: no branch
    w.rest -= carry * w.d;
    w.quotient += w.dq + carry;
}

// The run of row w.py, then w.py one row down. a * (X - x0) >= need with
// need = -m: X >= x0 - m / a for a > 0, rounded up, which is
// x0 - floor(m / a); X <= x0 + m / |a| for a < 0, rounded down; for a level
// edge 0 >= -m.
inline CoverRun walkrow(CoverWalk& w)
{
    const Cover& c = *w.cover;
    int64_t lo = c.left, hi = c.right;
    bool any = true;
    for (const EdgeWalk& e : w.edges) {
        if (e.side > 0)
            lo = std::max(lo, firstfrom(e.x0 - e.quotient));
        else if (e.side < 0)
            hi = std::min(hi, lastupto(e.x0 + e.quotient));
        else
            any = any && e.quotient >= 0;
    }
    const int next = --w.py;
    if (next == 0 || next == -1)
        walkafresh(w, next);
    else
        for (EdgeWalk& e : w.edges)
            stepdown(e);
    if (!any || lo > hi)
        return {1, 0};
    return {static_cast<int>(lo), static_cast<int>(hi)};  // both within left ... right
}

}  // namespace framepeek
