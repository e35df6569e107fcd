// The numeric bounds on which the raster's two quick routes for slanted
// lines rest, tied together where the compiler can check them. Each quick
// route sets a pixel only where its coordinate lies so far from every
// integer that the errors below cannot carry the stepping's own coordinate
// across one, so both truncate alike. Two of the errors come from outside
// the code, the C library's cosine and sine and the processor's reciprocal
// square root estimate; the tests measure those two, so that a constant
// changed below what they are fails a test.
#pragma once

#include "plainpaths.h"
#include "polar.h"

#include <cmath>
#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace framepeek::rasterbounds {

using namespace geomesh;

// Half a unit in the last place of any double of magnitude below v.
constexpr double halfulpbelow(double v)
{
    double power = 1;
    while (power < v)
        power *= 2;
    return power * 0x1p-54;
}

// The direction a slanted line steps along, in pixel units.
struct Direction {
    double cosine;
    double sine;
};

// The stepping's own: the cosine and sine of the line's angle, for the
// line's run dx and rise dy.
inline Direction angledirection(double dx, double dy)
{
    const double theta = angle(dx, dy);
    return {std::cos(theta * pi / 180), std::sin(theta * pi / 180)};
}

// The quotient route's, `length` being the line's (radius's of dx, dy).
inline Direction quotientdirection(double dx, double dy, double length)
{
    return {dx / length, dy / length};
}

// The quotient route: lines shorter than `shortlength` pixel lengths whose
// start lies within `nearframe` of the centre.
constexpr double shortlength = 16;
constexpr double nearframe = 4096;

// The most that the quotient direction (dx / length, dy / length) differs
// from the cosine and sine of the line's angle, as both are computed, over
// every direction.
constexpr double quotienterror = 4e-15;

// How far the two steppings' coordinates may lie apart on a quotient-route
// line: the directions' difference over up to `shortlength` steps, then a
// rounding of each product (below `shortlength`) and of each sum with the
// start (below nearframe + shortlength), in both steppings.
constexpr double steppingspread = 1e-12;
static_assert(quotienterror * shortlength + 2 * halfulpbelow(shortlength) +
                      2 * halfulpbelow(nearframe + shortlength) <=
                  steppingspread,
              "the steppings' spread covers the direction's error and the roundings");

// A quotient-route coordinate farther than this from every integer
// truncates as the stepping's own does.
constexpr double truncguard = 1e-9;
static_assert(steppingspread < truncguard, "the guard is wider than the steppings' spread");

// The two-step route: lines of one to two pixel lengths, their step 1 from
// the reciprocal square root estimate. The estimate errs relatively by at
// most `rsqrterror` on any processor (the instruction's stated bound), and
// the float it is taken of adds at most 2^-24 of the squares.
constexpr double rsqrterror = 1.5 * 0x1p-12;

// The most that dx times the estimate, as computed, differs from the
// quotient route's dx / length: |dx| is at most the length, and each of the
// two products, below 2, is rounded once.
constexpr double estimateerror = 4e-4;
static_assert(rsqrterror + 0x1p-24 + rsqrterror * 0x1p-24 + 2 * halfulpbelow(2) < estimateerror,
              "the estimate's error covers the instruction's, the float's and the roundings");

// An estimated step-1 coordinate farther than this from every integer
// lies between the same integers as the quotient route's coordinate, and
// farther than truncguard from both, so that route's guard passes and both
// truncate alike: the two coordinates differ by the estimate's error and a
// rounding of each sum with the start, which lies in the frame.
constexpr double estimateguard = 1e-3;
static_assert(estimateerror + 2 * halfulpbelow(nearframe) + truncguard < estimateguard,
              "the estimate's guard covers its error, the sums' roundings and the quotient route's guard");

// The processor's estimate of 1 / sqrt(squares), taken of the float
// nearest the squares (defined only where the target has SSE2).
inline float rsqrtestimate(float squares);

#ifdef __SSE2__
inline float rsqrtestimate(float squares)
{
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(squares)));
}
#endif

}  // namespace framepeek::rasterbounds
