// The pixels a line sets, by its stepping written out plainly: the
// axis-parallel cases here, with a double counter, and the slanted steps by
// the viewer's own plain stepping (drawsteps), the reference every faster
// route of the line drawing is held to. Usable only for lines short enough
// to step through, or for a window of the steps of a longer one.
#pragma once

#include "raster.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

// Sets the pixel of (x, y), in pixel units, of `frame` (a frame's
// bytes) to `c` when it lies in the rows and columns that drawpix writes.
inline void setpixel(unsigned char* frame, double x, double y, const framepeek::Colour& c)
{
    double px = std::trunc(x), py = std::trunc(y);
    if (!(px >= -400 && px <= 399 && py >= -299 && py <= 299))
        return;
    unsigned char* pixel = frame + (static_cast<size_t>(300 - py) * 800 + static_cast<size_t>(px + 400)) * 3;
    pixel[0] = static_cast<unsigned char>(c.r);
    pixel[1] = static_cast<unsigned char>(c.g);
    pixel[2] = static_cast<unsigned char>(c.b);
}

// Sets, in `frame`, the pixel of every step of the line from (x1, y1) to
// (x2, y2), given in model units, that lies in the frame.
inline void stepline(framepeek::Frame& picture, double x1, double y1, double x2, double y2,
                     const framepeek::Colour& c)
{
    unsigned char* frame = picture.bytes();
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    if (X1 == X2 && Y1 == Y2) {
        setpixel(frame, X1, Y1, c);
    } else if (X1 == X2 && Y2 > Y1) {
        for (double i = std::trunc(Y1); i <= Y2; ++i)
            setpixel(frame, X1, i, c);
    } else if (X1 == X2 && Y1 > Y2) {
        for (double i = std::trunc(Y2); i <= Y1; ++i)
            setpixel(frame, X1, i, c);
    } else if (Y1 == Y2 && X2 > X1) {
        for (double i = std::trunc(X1); i <= X2; ++i)
            setpixel(frame, i, Y1, c);
    } else if (Y1 == Y2 && X1 > X2) {
        for (double i = std::trunc(X2); i <= X1; ++i)
            setpixel(frame, i, Y1, c);
    } else if (X1 != X2 && Y1 != Y2) {
        framepeek::drawsteps(picture, X1, Y1, X2, Y2, 0, INFINITY, c);
    }
}

// The steps from t = from to t = to of a slanted line (X1 != X2, Y1 != Y2
// in pixel units), as stepline takes them; none beyond the line's length,
// and none past 2^53, where a double counter stops growing.
inline void stepwindow(framepeek::Frame& frame, double x1, double y1, double x2, double y2, double from, double to,
                       const framepeek::Colour& c)
{
    framepeek::drawsteps(frame, 3 * x1, 3 * y1, 3 * x2, 3 * y2, from, to, c);
}

// The bytes of a whole PPM image as the viewer writes it: header, then rows.
inline const std::string ppmheader = "P6\n800 600\n255\n";

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// Paints the stepped line into `frame`, as the reference for the viewer's
// own drawing.
inline void paintline(framepeek::Frame& frame, double x1, double y1, double x2, double y2, Rgb c)
{
    stepline(frame, x1, y1, x2, y2, {"", c.r, c.g, c.b});
}

// The same into a whole PPM image, header included, through a frame of
// its own: for a few lines.
inline void paintline(std::string& image, double x1, double y1, double x2, double y2, Rgb c)
{
    framepeek::Frame frame = framepeek::newframe();
    unsigned char* pixels = reinterpret_cast<unsigned char*>(image.data()) + ppmheader.size();
    std::memcpy(frame.bytes(), pixels, framepeek::buflen);
    paintline(frame, x1, y1, x2, y2, c);
    std::memcpy(pixels, frame.bytes(), framepeek::buflen);
}

// The frame as a whole PPM image, header included.
inline std::string ppmimage(const framepeek::Frame& frame)
{
    return ppmheader + std::string(reinterpret_cast<const char*>(frame.bytes()), framepeek::buflen);
}
