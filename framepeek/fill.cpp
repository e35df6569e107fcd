/*
 * Measures the box of the finite points that will be drawn, derives one scale and a centre from
 * it, and maps points by them. The Fill that findfill returns carries everything the mapping and
 * the report line need, so no state is kept between calls.
 */
#include "fill.h"

#include <cmath>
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
    // One NaN or infinite coordinate drops the whole point, so it cannot stretch the box.
    if (!isfinite(p))
        return;
    if (!box.found)
        box = {true, p, p};
    box.low = {std::fmin(box.low.x, p.x), std::fmin(box.low.y, p.y), std::fmin(box.low.z, p.z)};
    box.high = {std::fmax(box.high.x, p.x), std::fmax(box.high.y, p.y), std::fmax(box.high.z, p.z)};
}

Box drawnbox(const DrawnPoints& drawn)
{
    Box box;
    if (drawn.allpoints) {
        for (int i = 0; i < drawn.count; ++i)
            widen(box, drawn.points[i]);
        return box;
    }
    for (int n = 0; n < drawn.nfaces; ++n) {
        const Face& f = drawn.faces[n];
        if (!namesvertices(f, drawn.count))
            continue;
        // Corner numbers count from 1, and only vertices named by a face widen the box here.
        widen(box, drawn.points[f.a - 1]);
        widen(box, drawn.points[f.b - 1]);
        widen(box, drawn.points[f.c - 1]);
    }
    return box;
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

}  // namespace

Fill findfill(const DrawnPoints& drawn)
{
    const Box box = drawnbox(drawn);
    // With no finite point, scale 1 about the origin leaves points where they are.
    if (!box.found)
        return {1, {0, 0, 0}};
    const Vertex& l = box.low;
    const Vertex& h = box.high;
    const Vertex centre = {middle(l.x, h.x), middle(l.y, h.y), middle(l.z, h.z)};
    const double hx = halfextent(l.x, h.x), hy = halfextent(l.y, h.y);
    // The smaller factor fits both directions: 5 and 3 give 3. Depth has no say in it.
    const double scale = std::fmin(factorfor(fillhalfwidth, hx), factorfor(fillhalfheight, hy));
    // Infinite when width and height are both 0, as for a single point, which is then only
    // centred.
    return {std::isfinite(scale) ? scale : 1, centre};
}

Vertex filled(const Fill& fill, const Vertex& p)
{
    const Vertex& c = fill.centre;
    return {(p.x - c.x) * fill.scale, (p.y - c.y) * fill.scale, (p.z - c.z) * fill.scale};
}

void applyfill(const Fill& fill, Vertex* points, int count)
{
    // Overwrites the points, so a second call would map them again.
    for (int i = 0; i < count; ++i)
        points[i] = filled(fill, points[i]);
}

std::string fillline(const Fill& fill)
{
    const Vertex& c = fill.centre;
    std::ostringstream line;
    // Adding 0.0 prints a centre of -0 as 0.
    line << "Fill: scale " << fill.scale << " about " << c.x + 0.0 << "," << c.y + 0.0 << "," << c.z + 0.0;
    return line.str();
}

}  // namespace framepeek
