#include "fill.h"

#include "extremes.h"
#include "plainpaths.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <sstream>

namespace framepeek {

namespace {

bool isfinite(const Vertex& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct Box {
    bool found = false;
    Vertex low{};
    Vertex high{};
};

void widen(Box& box, const Vertex& p)
{
    if (!isfinite(p))
        return;
    if (!box.found)
        box = {true, p, p};
    box.low = {least(box.low.x, p.x), least(box.low.y, p.y), least(box.low.z, p.z)};
    box.high = {greatest(box.high.x, p.x), greatest(box.high.y, p.y), greatest(box.high.z, p.z)};
}

Box allpointsbox(const DrawnPoints& drawn)
{
    Box box;
    for (int i = 0; i < drawn.count; ++i)
        widen(box, drawn.points[i]);
    return box;
}

Box cornersbox(const DrawnPoints& drawn)
{
    Box box;
    for (int n = 0; n < drawn.nfaces; ++n) {
        const Face& f = drawn.faces[n];
        if (!cornersinstore(f, drawn.count))
            continue;
        widen(box, drawn.points[f.a - 1]);
        widen(box, drawn.points[f.b - 1]);
        widen(box, drawn.points[f.c - 1]);
    }
    return box;
}

// The vertices the faces name, marked first, then each widening the box
// once. The bounds are the same numbers as cornersbox's: a point seen again
// moves no bound, and the order only decides which of two equal zeros a
// bound keeps, whose sign neither the middle nor the half-extents below
// carry on. False when the marks' memory cannot be had.
bool namedpointsbox(const DrawnPoints& drawn, Box& box)
{
    const size_t words = (static_cast<size_t>(drawn.count) + 63) / 64;
    const std::unique_ptr<uint64_t[]> named{new (std::nothrow) uint64_t[words]()};
    if (!named && words > 0)
        return false;
    const auto mark = [&named](int number) { named[(number - 1) / 64] |= uint64_t{1} << ((number - 1) % 64); };
    for (int n = 0; n < drawn.nfaces; ++n) {
        const Face& f = drawn.faces[n];
        if (!cornersinstore(f, drawn.count))
            continue;
        mark(f.a), mark(f.b), mark(f.c);
    }
    box = Box();
    for (size_t w = 0; w < words; ++w)
        for (uint64_t bits = named[w]; bits != 0; bits &= bits - 1)
            widen(box, drawn.points[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
    return true;
}

// As fit.cpp's: halves first, so that nothing overflows, and a middle of -0
// made 0, so that every build maps the points to the same bits.
double middle(double low, double high)
{
    return low / 2 + high / 2 + 0.0;
}

double halfextent(double low, double high)
{
    return high / 2 - low / 2;
}

// The factor that brings a half-extent to `target`; infinite for an extent
// of 0, which then does not limit the other direction.
double factorfor(double target, double half)
{
    return half > 0 ? target / half : INFINITY;
}

// The fill of the box of the drawn points.
Fill fillofbox(const Box& box)
{
    if (!box.found)
        return {1, {0, 0, 0}};
    const Vertex& l = box.low;
    const Vertex& h = box.high;
    const Vertex centre = {middle(l.x, h.x), middle(l.y, h.y), middle(l.z, h.z)};
    const double hx = halfextent(l.x, h.x), hy = halfextent(l.y, h.y);
    const double scale = std::fmin(factorfor(fillhalfwidth, hx), factorfor(fillhalfheight, hy));
    return {std::isfinite(scale) ? scale : 1, centre};
}

}  // namespace

Fill findfill(const DrawnPoints& drawn)
{
    if constexpr (plainpaths)
        return findfillplain(drawn);
    return findfillnamed(drawn);
}

Fill findfillnamed(const DrawnPoints& drawn)
{
    Box box;
    if (drawn.allpoints || !namedpointsbox(drawn, box))
        return findfillplain(drawn);
    return fillofbox(box);
}

Fill findfillplain(const DrawnPoints& drawn)
{
    return fillofbox(drawn.allpoints ? allpointsbox(drawn) : cornersbox(drawn));
}

Vertex filled(const Fill& fill, const Vertex& p)
{
    const Vertex& c = fill.centre;
    return {(p.x - c.x) * fill.scale, (p.y - c.y) * fill.scale, (p.z - c.z) * fill.scale};
}

void applyfill(const Fill& fill, Vertex* points, int count)
{
    for (int i = 0; i < count; ++i)
        points[i] = filled(fill, points[i]);
}

std::string fillline(const Fill& fill)
{
    const Vertex& c = fill.centre;
    std::ostringstream line;
    line << "Fill: scale " << fill.scale << " about " << c.x + 0.0 << "," << c.y + 0.0 << "," << c.z + 0.0;
    return line.str();
}

}  // namespace framepeek
