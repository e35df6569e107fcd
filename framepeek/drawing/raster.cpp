#include "raster.h"

#include "plainpaths.h"
#include "polar.h"
#include "rasterbounds.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace framepeek {

using namespace geomesh;

namespace {

using namespace rasterbounds;

const Colour colours[] = {
    {"black", 0, 0, 0},
    {"slate", 64, 64, 64},
    {"grey", 128, 128, 128},
    {"silver", 192, 192, 192},
    {"red", 255, 0, 0},
    {"green", 0, 255, 0},
    {"blue", 0, 0, 255},
    {"yellow", 255, 255, 0},
    {"orange", 255, 128, 0},
    {"cyan", 0, 255, 255},
    {"magenta", 255, 0, 255},
    {"white", 255, 255, 255},
    {"cream", 255, 255, 192},
};

// Pixel coordinates that can pass drawpix's first test.
constexpr int leastpx = -framewidth / 2;
constexpr int mostpx = framewidth / 2 - 1;
constexpr int leastpy = -frameheight / 2;
constexpr int mostpy = frameheight / 2 - 1;
// py -300 passes the first test only to be dropped by the second, a row past
// the end; lines are cut to the rows that are written.
constexpr int lowestpy = leastpy + 1;

// What drawpix does for pixels known to lie in a written row and column.
// Held in locals, the frame's address and the colour's bytes stay in
// registers: stores of bytes may alias anything in memory.
struct Ink {
    unsigned char* frame;
    unsigned char r, g, b;

    Ink(unsigned char* pixels, const Colour& c)
        : frame(pixels), r(static_cast<unsigned char>(c.r)), g(static_cast<unsigned char>(c.g)),
          b(static_cast<unsigned char>(c.b))
    {
    }

    unsigned char* at(int px, int py) const
    {
        return frame + ((px + framewidth / 2) + (frameheight / 2 - py) * framewidth) * 3;
    }

    void paint(unsigned char* pixel) const
    {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
    }

    void set(int px, int py) const { paint(at(px, py)); }
};

// A truncated value that does not fit an int lies outside the frame. Within
// these bounds the conversion itself truncates towards zero.
bool topix(double v, int& p)
{
    if (!(v > INT_MIN - 1.0 && v < INT_MAX + 1.0))
        return false;
    p = static_cast<int>(v);
    return true;
}

// drawpix on the frame's bytes.
void setpixel(unsigned char* frame, int px, int py, int r, int g, int b)
{
    if (px > mostpx || px < leastpx || py > mostpy || py < leastpy)
        return;
    int offset = ((px + framewidth / 2) + (frameheight / 2 - py) * framewidth) * 3;
    if (offset < 0 || offset > buflen - 1)
        return;
    unsigned char* pixel = frame + offset;
    pixel[0] = static_cast<unsigned char>(r);
    pixel[1] = static_cast<unsigned char>(g);
    pixel[2] = static_cast<unsigned char>(b);
}

void put(unsigned char* frame, double x, double y, const Colour& c)
{
    int px, py;
    if (topix(x, px) && topix(y, py))
        setpixel(frame, px, py, c.r, c.g, c.b);
}

// The integers from trunc(from) up to the largest not above `to`, as an
// axis-parallel line steps them, kept to those in [least, most]. The ends
// are compared with the frame before anything is converted, so a huge or
// infinite end never has to fit an int; plain casts do the truncation,
// which keeps library calls out of every marker's lines.
bool axisrange(double from, double to, int least, int most, int& lo, int& hi)
{
    if (!(from < most + 1.0) || !(to >= least))
        return false;
    lo = from <= least ? least : static_cast<int>(from);
    if (to >= most) {
        hi = most;
    } else {
        hi = static_cast<int>(to);
        hi -= hi > to;  // towards minus infinity below zero
    }
    return lo <= hi;
}

constexpr Span nothing{false, 0, 0, -1};

Span pointspan(double x, double y)
{
    int px, py;
    if (!topix(x, px) || !topix(y, py) || px < leastpx || px > mostpx || py < lowestpy || py > mostpy)
        return nothing;
    return {false, py, px, px};
}

// The run lo to hi, when there is one, at the truncation of `at`: a column
// at px = at or a row at py = at, nothing when that lies outside the frame.
Span runat(bool vertical, double at, bool any, int lo, int hi)
{
    int fixed;
    int least = vertical ? leastpx : lowestpy, most = vertical ? mostpx : mostpy;
    if (!any || !topix(at, fixed) || fixed < least || fixed > most)
        return nothing;
    return {vertical, fixed, lo, hi};
}

Span columnspan(double x, double from, double to)
{
    int lo, hi;
    bool any = axisrange(from, to, lowestpy, mostpy, lo, hi);
    return runat(true, x, any, lo, hi);
}

Span rowspan(double y, double from, double to)
{
    int lo, hi;
    bool any = axisrange(from, to, leastpx, mostpx, lo, hi);
    return runat(false, y, any, lo, hi);
}

// What a line that is not slanted sets, by drawline's cases in their order;
// X1 == X2 or Y1 == Y2, in pixel units. With a NaN coordinate no case
// applies and nothing is set.
Span straightspan(double X1, double Y1, double X2, double Y2)
{
    if (X1 == X2 && Y1 == Y2)
        return pointspan(X1, Y1);
    if (X1 == X2 && Y2 > Y1)
        return columnspan(X1, Y1, Y2);
    if (X1 == X2 && Y1 > Y2)
        return columnspan(X1, Y2, Y1);
    if (Y1 == Y2 && X2 > X1)
        return rowspan(Y1, X1, X2);
    if (Y1 == Y2 && X1 > X2)
        return rowspan(Y1, X2, X1);
    return nothing;
}

// A span is already cut to the written frame, so its pixels need no test.
// A column runs down from its top pixel, a row rightwards from its first.
void drawspan(unsigned char* frame, Span s, const Colour& c)
{
    const Ink ink(frame, c);
    unsigned char* pixel = s.vertical ? ink.at(s.fixed, s.hi) : ink.at(s.lo, s.fixed);
    const int stride = s.vertical ? framewidth * 3 : 3;
    for (int n = s.hi - s.lo; n >= 0; --n, pixel += stride)
        ink.paint(pixel);
}

// A side of a rectangle keeps one of x, x + w, y, y + h at both ends, so its
// ends share neither coordinate only when that one is NaN, and then the line
// sets nothing.
Span side(double x1, double y1, double x2, double y2)
{
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    return X1 == X2 || Y1 == Y2 ? straightspan(X1, Y1, X2, Y2) : nothing;
}

// The steps t = first ... last of a slanted line still to be drawn.
struct Steps {
    int64_t first;
    int64_t last;
};

// A coordinate of step t, computed as the stepping computes it. Rounding is
// monotonic, so for dir > 0 it never decreases as t grows and for dir < 0 it
// never increases: the steps that land in an interval are consecutive.
inline double stepcoord(double start, double dir, int64_t t)
{
    return start + dir * static_cast<double>(t);
}

// The least t in [lo, hi] at which `holds`, or hi + 1; `holds` fails up to
// some t and holds from there on. The search widens its stride by doubling
// away from `guess`, then halves the bracket, so a guess k steps off costs
// about 2 log2 k tests.
template <typename Test>
int64_t firstholding(int64_t lo, int64_t hi, double guess, Test holds)
{
    int64_t at = !(guess > lo) ? lo : !(guess < hi) ? hi
                                                    : static_cast<int64_t>(guess);
    int64_t fails = lo - 1, holdsat = hi + 1;
    if (holds(at)) {
        holdsat = at;
        for (int64_t stride = 1; at - stride > fails; stride *= 2) {
            if (!holds(at - stride)) {
                fails = at - stride;
                break;
            }
            holdsat = at - stride;
        }
    } else {
        fails = at;
        for (int64_t stride = 1; at + stride < holdsat; stride *= 2) {
            if (holds(at + stride)) {
                holdsat = at + stride;
                break;
            }
            fails = at + stride;
        }
    }
    while (holdsat - fails > 1) {
        int64_t mid = fails + (holdsat - fails) / 2;
        (holds(mid) ? holdsat : fails) = mid;
    }
    return holdsat;
}

// Narrows `steps` to those whose coordinate start + dir * t truncates into
// [least, most], that is lies in (least - 1, most + 1). The ends are found
// on the computed coordinates themselves, so the cut is exact whatever the
// rounding; the real quotients only say where to start looking. False when
// no step is left.
bool clipsteps(double start, double dir, int least, int most, Steps& steps)
{
    const double below = least - 1.0, above = most + 1.0;
    auto inside = [&](int64_t t) {
        double v = stepcoord(start, dir, t);
        return v > below && v < above;
    };
    if (inside(steps.first) && inside(steps.last))
        return true;
    if (!(dir > 0 || dir < 0) || !std::isfinite(start))
        return false;  // the same coordinate at every step, or none at all
    bool rising = dir > 0;
    auto entered = [&](int64_t t) {
        double v = stepcoord(start, dir, t);
        return rising ? v > below : v < above;
    };
    auto left = [&](int64_t t) {
        double v = stepcoord(start, dir, t);
        return rising ? !(v < above) : !(v > below);
    };
    int64_t enter = firstholding(steps.first, steps.last, ((rising ? below : above) - start) / dir, entered);
    int64_t leave = firstholding(enter, steps.last, ((rising ? above : below) - start) / dir, left);
    steps = {enter, leave - 1};
    return enter < leave;
}

// A step counter of type double stops growing at 2^53, where t + 1 == t;
// no step beyond it is ever taken.
constexpr double laststep = 0x1p53;

// The whole part of the length, the last step the stepping takes.
inline int64_t finalstep(double length)
{
    return static_cast<int64_t>(length < laststep ? std::floor(length) : laststep);
}

// Whether v, truncated to `whole`, lies farther than `guard` from every
// integer.
inline bool clearof(double v, int whole, double guard)
{
    double part = std::fabs(v - whole);
    return !(part < guard || part > 1 - guard);
}

bool cleartrunc(double v, int& p)
{
    int whole = static_cast<int>(v);
    if (!clearof(v, whole, truncguard))
        return false;
    p = whole;
    return true;
}

// Short lines near the frame (most edges of a dense mesh) stepped along the
// quotient direction (dx, dy) / length instead of the angle's cosine and
// sine. Exact because the two steppings' coordinates lie within
// `steppingspread` of each other (rasterbounds.h), so one farther than
// `truncguard` from every integer truncates alike in both; at the first
// that is not, the line goes to slanted(), its plain twin, which sets every
// pixel again.
[[maybe_unused]] bool quickslanted(unsigned char* frame, double x1, double y1, double x2, double y2, double length,
                                   const Colour& c)
{
    if (!(length < shortlength && std::fabs(x1) < nearframe && std::fabs(y1) < nearframe))
        return false;
    const Direction dir = quotientdirection(x2 - x1, y2 - y1, length);
    setpixel(frame, static_cast<int>(x1), static_cast<int>(y1), c.r, c.g, c.b);
    for (double t = 1; t <= length; ++t) {
        int px, py;
        if (!cleartrunc(x1 + dir.cosine * t, px) || !cleartrunc(y1 + dir.sine * t, py))
            return false;
        setpixel(frame, px, py, c.r, c.g, c.b);
    }
    return true;
}

// The pixels of steps steps.first ... steps.last from (x1, y1) along `dir`,
// one at a time, each through drawpix: the stepping as written, and the
// plain twin of steppixels().
void steppixelsplain(unsigned char* frame, double x1, double y1, Direction dir, Steps steps, const Colour& c)
{
    for (int64_t t = steps.first; t <= steps.last; ++t)
        put(frame, stepcoord(x1, dir.cosine, t), stepcoord(y1, dir.sine, t), c);
}

// Sets the steps that clipsteps kept, all in the frame, in their order, two
// at a time with SSE2 (defined only where the target has it).
void steppixels(unsigned char* frame, double x1, double y1, Direction dir, Steps steps, const Colour& c);

#ifdef __SSE2__
// The pixels of steps t and t + 1, their coordinates computed two at a time
// by the same IEEE multiplications and additions as stepcoord (the start
// added to the direction times t), truncated alike. t + 1 <= 2^53, so both
// counters are exact doubles. Both pixels lie in the frame, so their rows
// and columns fit 16 bits and one multiply-add of the pairs (px, py) by
// (3, -2400) gives each offset but a constant, exactly.
struct StepPair {
    int64_t first;
    int64_t second;
};

inline StepPair pairoffsets(__m128d x1, __m128d cosine, __m128d y1, __m128d sine, __m128d t)
{
    __m128i px = _mm_cvttpd_epi32(_mm_add_pd(x1, _mm_mul_pd(cosine, t)));
    __m128i py = _mm_cvttpd_epi32(_mm_add_pd(y1, _mm_mul_pd(sine, t)));
    __m128i pixels = _mm_packs_epi32(_mm_unpacklo_epi32(px, py), _mm_setzero_si128());
    __m128i offsets = _mm_madd_epi16(pixels, _mm_set_epi16(0, 0, 0, 0, -framewidth * 3, 3, -framewidth * 3, 3));
    offsets = _mm_add_epi32(offsets, _mm_set1_epi32((framewidth / 2 + frameheight / 2 * framewidth) * 3));
    return {_mm_cvtsi128_si32(offsets), _mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 1))};
}

void steppixels(unsigned char* frame, double x1, double y1, Direction dir, Steps steps, const Colour& c)
{
    const Ink ink(frame, c);
    const __m128d xs = _mm_set1_pd(x1), cs = _mm_set1_pd(dir.cosine), ys = _mm_set1_pd(y1),
                  ss = _mm_set1_pd(dir.sine);
    // The counters t and t + 1 as doubles, two more each time: sums of
    // integers up to 2^53, so exact.
    __m128d counters = _mm_set_pd(static_cast<double>(steps.first + 1), static_cast<double>(steps.first));
    int64_t t = steps.first;
    for (; t < steps.last; t += 2, counters = _mm_add_pd(counters, _mm_set1_pd(2))) {
        StepPair at = pairoffsets(xs, cs, ys, ss, counters);
        ink.paint(ink.frame + at.first);
        ink.paint(ink.frame + at.second);
    }
    if (t == steps.last)
        ink.set(static_cast<int>(stepcoord(x1, dir.cosine, t)), static_cast<int>(stepcoord(y1, dir.sine, t)));
}
#endif

// Steps of one pixel length from (x1, y1) towards (x2, y2), t = 0, 1, ...
// while t <= the length, each pixel at the truncation of start + direction * t.
void slanted(unsigned char* frame, double x1, double y1, double x2, double y2, double length, const Colour& c)
{
    const Direction dir = angledirection(x2 - x1, y2 - y1);
    Steps steps{0, finalstep(length)};
    if (!clipsteps(x1, dir.cosine, leastpx, mostpx, steps) || !clipsteps(y1, dir.sine, lowestpy, mostpy, steps))
        return;
    if constexpr (plainpaths)
        steppixelsplain(frame, x1, y1, dir, steps, c);
    else
        steppixels(frame, x1, y1, dir, steps, c);
}

// A start this far inside the written frame keeps both steps of a line
// shorter than two pixel lengths in the frame: step 1 lies within a pixel
// length and a rounding of the start.
inline bool wellinside(double X, double Y)
{
    return X > leastpx + 1.0 && X < mostpx - 1.0 && Y > lowestpy + 1.0 && Y < mostpy - 1.0;
}

inline bool shortedge(double X1, double Y1, double dx, double dy, double squares, const Ink& ink);

#ifdef __SSE2__
// The truncation towards zero of v when it fits an int, else INT_MIN, never
// undefined: the baseline's own conversion instruction.
inline int truncint(double v)
{
    return _mm_cvttsd_si32(_mm_set_sd(v));
}

// A slanted line of one to two pixel lengths, its start well inside: steps
// 0 and 1, with the reciprocal square root estimate in place of
// quickslanted's division. Exact because the estimate errs by at most
// `estimateerror` in dx / length (rasterbounds.h), so a coordinate clear of
// integers by `estimateguard` truncates as quickslanted's does, whose guard
// then passes too; otherwise false, with step 0 set, and the line goes the
// usual way, its plain twin.
inline bool shortedge(double X1, double Y1, double dx, double dy, double squares, const Ink& ink)
{
    ink.set(truncint(X1), truncint(Y1));
    double estimate = rsqrtestimate(static_cast<float>(squares));
    double x = X1 + dx * estimate, y = Y1 + dy * estimate;
    int px = truncint(x), py = truncint(y);
    bool xclear = clearof(x, px, estimateguard), yclear = clearof(y, py, estimateguard);
    if (!(xclear & yclear))
        return false;
    ink.set(px, py);
    return true;
}
#endif

// drawline, in pixel units. Slanted means X1 != X2 and Y1 != Y2, which a NaN
// satisfies too. A slanted line shorter than one pixel length takes only the
// step t = 0. Its length is radius's square root of the squares, and a
// correctly rounded square root reaches 1 exactly when its argument does, so
// the squares alone tell such a line. Forced inline: left to itself the
// compiler calls it, and the call costs the sub-pixel edges of a dense mesh,
// the most common kind, about a tenth of their time.
[[gnu::always_inline]] inline void edge(unsigned char* frame, double X1, double Y1, double X2, double Y2,
                                        const Colour& c)
{
    if (X1 == X2 || Y1 == Y2) {
        drawspan(frame, straightspan(X1, Y1, X2, Y2), c);
        return;
    }
    double dx = X2 - X1, dy = Y2 - Y1;
    double squares = dy * dy + dx * dx;
    if (!(squares >= 1)) {
        if (squares >= 0)  // not NaN
            put(frame, X1, Y1, c);
        return;
    }
    if constexpr (plainpaths) {
        slanted(frame, X1, Y1, X2, Y2, std::sqrt(squares), c);
    } else {
        if (squares < 4 && wellinside(X1, Y1) && shortedge(X1, Y1, dx, dy, squares, Ink(frame, c)))
            return;
        const double length = std::sqrt(squares);
        if (!quickslanted(frame, X1, Y1, X2, Y2, length, c))
            slanted(frame, X1, Y1, X2, Y2, length, c);
    }
}

}  // namespace

// The first letter spares most comparisons.
const Colour* findcolour(std::string_view name)
{
    for (const Colour& c : colours)
        if (!name.empty() && c.name[0] == name[0] && c.name == name)
            return &c;
    return nullptr;
}

Frame newframe()
{
    return {std::unique_ptr<unsigned char[], FreeDeleter>(static_cast<unsigned char*>(hugepagealloc(buflen, framehugepages)))};
}

int drawpix(Frame& frame, int px, int py, int r, int g, int b)
{
    setpixel(frame.bytes(), px, py, r, g, b);
    return 0;
}

int drawline(Frame& frame, double x1, double y1, double x2, double y2, const Colour& c)
{
    edge(frame.bytes(), 3 * x1, 3 * y1, 3 * x2, 3 * y2, c);
    return 0;
}

int drawline(Frame& frame, double x1, double y1, double x2, double y2, std::string_view colour)
{
    if (const Colour* c = findcolour(colour))
        drawline(frame, x1, y1, x2, y2, *c);
    return 0;
}

void drawsteps(Frame& frame, double X1, double Y1, double X2, double Y2, double from, double to, const Colour& c)
{
    const double length = radius(X2 - X1, Y2 - Y1);
    if (!(length >= 0))
        return;  // a NaN coordinate: no step
    const double last = std::fmin(to, static_cast<double>(finalstep(length)));
    if (from <= last) {
        const Steps steps{static_cast<int64_t>(from), static_cast<int64_t>(last)};
        steppixelsplain(frame.bytes(), X1, Y1, angledirection(X2 - X1, Y2 - Y1), steps, c);
    }
}

// With x < x + w and y < y + h in pixel units (no NaN, no side a point),
// drawline takes its cases 4, 2, 5 and 3 for the four sides, so they are
// taken straight away, the runs along x and along y cut once for two sides
// each.
Outline rectoutline(double x, double y, double w, double h)
{
    double X = 3 * x, Xw = 3 * (x + w), Y = 3 * y, Yh = 3 * (y + h);
    if (!(X < Xw && Y < Yh))
        return {{side(x, y, x + w, y), side(x + w, y, x + w, y + h), side(x + w, y + h, x, y + h), side(x, y + h, x, y)}};
    int xlo, xhi, ylo, yhi;
    bool across = axisrange(X, Xw, leastpx, mostpx, xlo, xhi);
    bool up = axisrange(Y, Yh, lowestpy, mostpy, ylo, yhi);
    return {{runat(false, Y, across, xlo, xhi), runat(true, Xw, up, ylo, yhi), runat(false, Yh, across, xlo, xhi),
             runat(true, X, up, ylo, yhi)}};
}

void drawoutline(Frame& frame, const Outline& outline, const Colour& c)
{
    unsigned char* pixels = frame.bytes();
    for (const Span& s : outline.sides)
        drawspan(pixels, s, c);
}

int drawrect(Frame& frame, double x, double y, double w, double h, const Colour& c)
{
    drawoutline(frame, rectoutline(x, y, w, h), c);
    return 0;
}

int drawrect(Frame& frame, double x, double y, double w, double h, std::string_view colour)
{
    if (const Colour* c = findcolour(colour))
        drawrect(frame, x, y, w, h, *c);
    return 0;
}

int drawpoly(Frame& frame, double x1, double y1, double x2, double y2, double x3, double y3, const Colour& c)
{
    unsigned char* pixels = frame.bytes();
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2, X3 = 3 * x3, Y3 = 3 * y3;
    edge(pixels, X1, Y1, X2, Y2, c);
    edge(pixels, X2, Y2, X3, Y3, c);
    edge(pixels, X3, Y3, X1, Y1, c);
    return 0;
}

int drawpoly(Frame& frame, double x1, double y1, double x2, double y2, double x3, double y3, std::string_view colour)
{
    if (const Colour* c = findcolour(colour))
        drawpoly(frame, x1, y1, x2, y2, x3, y3, *c);
    return 0;
}

}  // namespace framepeek
