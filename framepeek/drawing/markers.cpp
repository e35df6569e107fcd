#include "markers.h"

#include "plainpaths.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace framepeek {

using namespace geomesh;

namespace {

Outline markeroutline(const Vertex& p)
{
    return rectoutline(p.x - 1, p.y - 1, 2, 2);
}

// A marker wholly inside the frame, not touching its edges, sets rows at
// trunc(Y) and trunc(Yh) from trunc(X) to floor(Xw), and columns at trunc(X)
// and trunc(Xw) from trunc(Y) to floor(Yh) (raster.cpp's runs, with
// X = 3 (x - 1), Xw = 3 (x - 1 + 2), the same for y). So those six integers
// fix every pixel it sets, and the key holds them: its first column and row
// as an index into the frame's pixels, and one bit of 16 for its width and
// height (5 or 6 pixels, as a marker's nearly always are) and whether each
// far side truncates to the pixel after its floor (a negative one does).
struct MarkerKey {
    bool inside = false;
    int pixel = 0;
    uint16_t bit = 0;
};

MarkerKey keyof(const Vertex& p)
{
    const double x = p.x - 1, y = p.y - 1;
    const double X = 3 * x, Xw = 3 * (x + 2), Y = 3 * y, Yh = 3 * (y + 2);
    if (!(X > -framewidth / 2 && Xw < framewidth / 2 - 1 && Y > 1 - frameheight / 2 && Yh < frameheight / 2 - 1))
        return {};
    const int left = static_cast<int>(X), right = static_cast<int>(Xw);
    const int first = static_cast<int>(Y), second = static_cast<int>(Yh);
    const int rightfloor = right - (right > Xw), secondfloor = second - (second > Yh);
    const int width = right - left, height = second - first;
    if (width < 5 || width > 6 || height < 5 || height > 6)
        return {};
    const int variant = (width - 5) * 8 + (height - 5) * 4 + (right - rightfloor) * 2 + (second - secondfloor);
    const int pixel = (first + frameheight / 2) * framewidth + (left + framewidth / 2);
    return {true, pixel, static_cast<uint16_t>(1u << variant)};
}

// Below this many markers the map's setting up costs more than it saves.
constexpr int fewmarkers = 4096;

}  // namespace

void drawvertexmarkers(Frame& frame, const Vertex* points, int count, const Colour& colour)
{
    if constexpr (plainpaths) {
        drawvertexmarkersplain(frame, points, count, colour);
        return;
    }
    // Zeroed pages that only the markers' pixels touch.
    std::unique_ptr<uint16_t, decltype(&std::free)> drawn(nullptr, &std::free);
    if (count >= fewmarkers)
        drawn.reset(static_cast<uint16_t*>(std::calloc(framewidth * frameheight, sizeof(uint16_t))));
    if (!drawn) {
        drawvertexmarkersplain(frame, points, count, colour);
        return;
    }
    uint16_t* map = drawn.get();
    for (int l = 0; l < count; ++l) {
        const MarkerKey key = keyof(points[l]);
        if (key.inside) {
            if (map[key.pixel] & key.bit)
                continue;
            map[key.pixel] |= key.bit;
        }
        drawoutline(frame, markeroutline(points[l]), colour);
    }
}

void drawvertexmarkersplain(Frame& frame, const Vertex* points, int count, const Colour& colour)
{
    Outline drawn{};
    for (int l = 0; l < count; ++l) {
        const Outline marker = markeroutline(points[l]);
        if (l > 0 && marker == drawn)
            continue;
        drawoutline(frame, marker, colour);
        drawn = marker;
    }
}

}  // namespace framepeek
