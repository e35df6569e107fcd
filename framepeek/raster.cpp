#include "raster.h"

#include "polar.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace framepeek {

int buflen = framewidth * frameheight * 3;
unsigned char* outbuff = nullptr;

namespace {

const Colour colours[] = {
    {"black", 0, 0, 0},        {"slate", 64, 64, 64},     {"grey", 128, 128, 128},
    {"silver", 192, 192, 192}, {"red", 255, 0, 0},        {"green", 0, 255, 0},
    {"blue", 0, 0, 255},       {"yellow", 255, 255, 0},   {"orange", 255, 128, 0},
    {"cyan", 0, 255, 255},     {"magenta", 255, 0, 255},  {"white", 255, 255, 255},
    {"cream", 255, 255, 192},
};

// Pixel coordinates that can pass drawpix's first test.
constexpr int leastpx = -framewidth / 2;
constexpr int mostpx = framewidth / 2 - 1;
constexpr int leastpy = -frameheight / 2;
constexpr int mostpy = frameheight / 2 - 1;

// A truncated value that does not fit an int lies outside the frame. Within
// these bounds the conversion itself truncates towards zero.
bool topix(double v, int& p)
{
    if (!(v > INT_MIN - 1.0 && v < INT_MAX + 1.0))
        return false;
    p = static_cast<int>(v);
    return true;
}

void put(double x, double y, const Colour& c)
{
    int px, py;
    if (topix(x, px) && topix(y, py))
        drawpix(px, py, c.r, c.g, c.b);
}

// The integers from trunc(from) up to the largest not above `to`, as an
// axis-parallel line steps them, kept to those that can land in
// [least, most]. The ends are compared with the frame before anything is
// converted, so a huge or infinite end never has to fit an int; plain casts
// do the truncation, which keeps library calls out of every marker's lines.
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

void column(double x, double from, double to, const Colour& c)
{
    int px, lo, hi;
    if (!topix(x, px) || !axisrange(from, to, leastpy, mostpy, lo, hi))
        return;
    for (int i = lo; i <= hi; ++i)
        drawpix(px, i, c.r, c.g, c.b);
}

void row(double y, double from, double to, const Colour& c)
{
    int py, lo, hi;
    if (!topix(y, py) || !axisrange(from, to, leastpx, mostpx, lo, hi))
        return;
    for (int i = lo; i <= hi; ++i)
        drawpix(i, py, c.r, c.g, c.b);
}

// The step numbers t in [0, last] at which start + dir * t, as computed, can
// truncate into [least, most]: exactly (least - 1, most + 1) / dir, widened
// by a margin far above the rounding of the product, the sum and the
// division. `dir` is the dominant direction cosine, so |dir| >= 1/sqrt(2)
// and the range is never much longer than the frame is wide.
bool steprange(double start, double dir, double last, int least, int most, int64_t& t0, int64_t& t1)
{
    if (!std::isfinite(start) || !(std::fabs(dir) > 0))
        return false;
    double a = (least - 1 - start) / dir;
    double b = (most + 1 - start) / dir;
    double margin = 2 + (std::fabs(start) + last) * 0x1p-40;
    double lo = std::floor(std::fmin(a, b) - margin);
    double hi = std::ceil(std::fmax(a, b) + margin);
    if (!(hi >= 0 && lo <= last))
        return false;
    t0 = lo > 0 ? static_cast<int64_t>(lo) : 0;
    t1 = static_cast<int64_t>(hi < last ? hi : last);
    return true;
}

// A step counter of type double stops growing at 2^53, where t + 1 == t;
// no step beyond it is ever taken.
constexpr double laststep = 0x1p53;

// Short lines near the frame, most edges of a dense mesh, are stepped along
// the quotient direction (dx / length, dy / length) instead of the cosine
// and sine of their angle, which differ from it by less than 4e-15. Near the
// frame and within 16 steps, the coordinates of the two steppings then lie
// within 1e-12 of each other, so a coordinate farther than `truncguard` from
// every integer truncates alike in both; a line with any coordinate closer
// than that is left to the trigonometric stepping.
constexpr double shortlength = 16;
constexpr double nearframe = 4096;
constexpr double truncguard = 1e-9;

bool cleartrunc(double v, int& p)
{
    int whole = static_cast<int>(v);
    double part = std::fabs(v - whole);
    if (part < truncguard || part > 1 - truncguard)
        return false;
    p = whole;
    return true;
}

bool quickslanted(double x1, double y1, double x2, double y2, double length, const Colour& c)
{
    if (!(length < shortlength && std::fabs(x1) < nearframe && std::fabs(y1) < nearframe))
        return false;
    double cosine = (x2 - x1) / length, sine = (y2 - y1) / length;
    int px[static_cast<int>(shortlength)], py[static_cast<int>(shortlength)];
    int steps = 0;
    for (double t = 0; t <= length; ++t, ++steps)
        if (!cleartrunc(x1 + cosine * t, px[steps]) || !cleartrunc(y1 + sine * t, py[steps]))
            return false;
    for (int i = 0; i < steps; ++i)
        drawpix(px[i], py[i], c.r, c.g, c.b);
    return true;
}

// Steps of one pixel length from (x1, y1) towards (x2, y2), t = 0, 1, ...
// while t <= the length, each pixel at the truncation of start + direction * t.
void slanted(double x1, double y1, double x2, double y2, const Colour& c)
{
    double length = radius(x2 - x1, y2 - y1);
    if (!(length >= 1)) {
        if (length >= 0)  // not NaN: the one step at t = 0
            put(x1, y1, c);
        return;
    }
    if (quickslanted(x1, y1, x2, y2, length, c))
        return;
    double theta = angle(x2 - x1, y2 - y1);
    double cosine = std::cos(theta * pi / 180);
    double sine = std::sin(theta * pi / 180);
    double last = std::fmin(std::floor(length), laststep);
    int64_t t0, t1;
    bool found = std::fabs(cosine) >= std::fabs(sine)
                     ? steprange(x1, cosine, last, leastpx, mostpx, t0, t1)
                     : steprange(y1, sine, last, leastpy, mostpy, t0, t1);
    if (!found)
        return;
    for (int64_t t = t0; t <= t1; ++t) {
        double step = static_cast<double>(t);
        put(x1 + cosine * step, y1 + sine * step, c);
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

int drawpix(int px, int py, int r, int g, int b)
{
    if (px > mostpx || px < leastpx || py > mostpy || py < leastpy)
        return 0;
    int offset = ((px + framewidth / 2) + (frameheight / 2 - py) * framewidth) * 3;
    if (offset < 0 || offset > buflen - 1)
        return 0;
    unsigned char* pixel = outbuff + offset;
    pixel[0] = static_cast<unsigned char>(r);
    pixel[1] = static_cast<unsigned char>(g);
    pixel[2] = static_cast<unsigned char>(b);
    return 0;
}

int drawline(double x1, double y1, double x2, double y2, const Colour& c)
{
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    if (X1 == X2 && Y1 == Y2)
        put(X1, Y1, c);
    else if (X1 == X2 && Y2 > Y1)
        column(X1, Y1, Y2, c);
    else if (X1 == X2 && Y1 > Y2)
        column(X1, Y2, Y1, c);
    else if (Y1 == Y2 && X2 > X1)
        row(Y1, X1, X2, c);
    else if (Y1 == Y2 && X1 > X2)
        row(Y1, X2, X1, c);
    else if (X1 != X2 && Y1 != Y2)
        slanted(X1, Y1, X2, Y2, c);
    return 0;
}

int drawline(double x1, double y1, double x2, double y2, std::string_view colour)
{
    if (const Colour* c = findcolour(colour))
        drawline(x1, y1, x2, y2, *c);
    return 0;
}

int drawrect(double x, double y, double w, double h, const Colour& c)
{
    drawline(x, y, x + w, y, c);
    drawline(x + w, y, x + w, y + h, c);
    drawline(x + w, y + h, x, y + h, c);
    drawline(x, y + h, x, y, c);
    return 0;
}

int drawrect(double x, double y, double w, double h, std::string_view colour)
{
    if (const Colour* c = findcolour(colour))
        drawrect(x, y, w, h, *c);
    return 0;
}

int drawpoly(double x1, double y1, double x2, double y2, double x3, double y3, std::string_view colour)
{
    drawline(x1, y1, x2, y2, colour);
    drawline(x2, y2, x3, y3, colour);
    drawline(x3, y3, x1, y1, colour);
    return 0;
}

}  // namespace framepeek
