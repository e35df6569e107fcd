// The frame and the drawing primitives, each drawing into the frame it is
// given.
//
// A frame is the picture as a binary PPM holds it: 600 rows of 800
// pixels from the top down, red, green, blue a byte each. Pixels are
// addressed centred, y up: column = px + 400, row = 300 - py. The line
// primitives take model units, three pixels to a unit, and turn coordinates
// into pixels by truncation towards zero, never by rounding.
#pragma once

#include "hugepages.h"

#include <memory>
#include <string_view>

namespace framepeek {

constexpr int framewidth = 800;
constexpr int frameheight = 600;

constexpr int buflen = 1440000;  // bytes of the picture, 3 a pixel
static_assert(buflen == framewidth * frameheight * 3);

// The picture being drawn: buflen bytes, owned; it moves, never copied.
struct Frame {
    std::unique_ptr<unsigned char[], geomesh::FreeDeleter> pixels;  // null when the memory could not be had
    unsigned char* bytes() const { return pixels.get(); }
};

// A frame whose pixels are not yet set; without pixels when the memory
// cannot be had.
Frame newframe();

// A colour of the table, by its name: "black", "slate", "grey", "silver",
// "red", "green", "blue", "yellow", "orange", "cyan", "magenta", "white",
// "cream".
struct Colour {
    std::string_view name;
    int r;
    int g;
    int b;
};

// The table's colour of that name (exact, case-sensitive), or nullptr.
const Colour* findcolour(std::string_view name);

// Sets pixel (px, py) to (r, g, b), the low byte of each, if it lies in the
// frame. Row 0 is never reached: py 300 is refused, and py -300 would be a
// row past the end.
int drawpix(Frame& frame, int px, int py, int r, int g, int b);

// The line from (x1, y1) to (x2, y2) in the named colour (an unknown name
// draws nothing). Axis-parallel lines run from their lower end to their
// upper end; slanted ones step from the first point towards the second, one
// pixel length a step, so the end point is reached only when it happens to
// be. Finishes on any input, infinite and NaN coordinates included.
int drawline(Frame& frame, double x1, double y1, double x2, double y2, std::string_view colour);
// The same with the colour looked up once by the caller.
int drawline(Frame& frame, double x1, double y1, double x2, double y2, const Colour& colour);

// The steps t = from, from + 1, ... up to `to`, and none past the length,
// of the slanted line from (X1, Y1) towards (X2, Y2) in pixel units
// (X1 != X2, Y1 != Y2), as drawline defines them: each pixel at the
// truncation of the start plus the cosine and sine of the line's angle
// times t, one step at a time, set through drawpix where it lies in the
// frame. `from` is a whole number from 0. This is the plain twin of
// drawline's routes for slanted lines, which a PLAIN_PATHS build runs over
// the steps that can reach the frame, and the reference the tests hold
// every route to; it takes as many steps as it is given.
void drawsteps(Frame& frame, double X1, double Y1, double X2, double Y2, double from, double to, const Colour& colour);

// The outline of the rectangle from (x, y) to (x + w, y + h), side by side
// counter-clockwise from (x, y).
int drawrect(Frame& frame, double x, double y, double w, double h, std::string_view colour);
int drawrect(Frame& frame, double x, double y, double w, double h, const Colour& colour);

// The outline of the triangle 1, 2, 3: edges 1-2, 2-3, 3-1.
int drawpoly(Frame& frame, double x1, double y1, double x2, double y2, double x3, double y3, std::string_view colour);
int drawpoly(Frame& frame, double x1, double y1, double x2, double y2, double x3, double y3, const Colour& colour);

// The pixels that a line which is not slanted sets (a point, a row or a
// column), cut to the rows and columns that drawpix writes.
struct Span {
    bool vertical;  // a column at px = fixed, else a row at py = fixed
    int fixed;
    int lo;  // the run along it, lo to hi; nothing when lo > hi
    int hi;
    bool operator==(const Span&) const = default;
};

// The four sides of drawrect's outline, as the runs they set.
struct Outline {
    Span sides[4];
    bool operator==(const Outline&) const = default;
};

// What drawrect(x, y, w, h) sets, and the drawing of it: two outlines that
// compare equal set the same pixels.
Outline rectoutline(double x, double y, double w, double h);
// Writes the runs without testing them, so only an outline that
// rectoutline made.
void drawoutline(Frame& frame, const Outline& outline, const Colour& colour);

}  // namespace framepeek
