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
#pragma once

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
constexpr int coverlowestpy = -299;
constexpr int covermostpy = 299;
constexpr int coverleastpx = -400;
constexpr int covermostpx = 399;

// A pixel's centre in subpixels, as above.
constexpr int64_t pixelcentre(int p)
{
    return p > 0 ? p * subpixel + subpixel / 2 : p < 0 ? p * subpixel - subpixel / 2 : 0;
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
    CoverEdge edges[3];
    int64_t x[3], y[3];  // the corners in subpixels, counter-clockwise
    int order[3];        // which corner of the call each one is
    int winding;         // +1 when the corners came counter-clockwise, -1 when clockwise
    int left, right;     // the columns and rows whose centres lie within the
    int bottom, top;     // corners' box, cut to the filled frame
};

// The face with corners (X1, Y1), (X2, Y2), (X3, Y3) in pixels (model units
// times 3, as the outline takes them). `c` is set in full only for `some`.
Coverage setcover(double X1, double Y1, double X2, double Y2, double X3, double Y3, Cover& c);

// The covered pixels of row py (within c.bottom ... c.top): the columns lo
// to hi, none when lo > hi. Three exact divisions, however long the row.
struct CoverRun {
    int lo;
    int hi;
};
CoverRun coveredrun(const Cover& c, int py);

// The rule itself, pixel by pixel: whether the centre of (px, py) passes
// all three edges. coveredrun gives exactly the pixels for which this holds.
bool covers(const Cover& c, int px, int py);

}  // namespace framepeek
