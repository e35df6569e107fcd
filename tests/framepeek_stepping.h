// The pixels a line sets, by its stepping written out plainly with a double
// counter: the reference the viewer's line drawing is held to, usable only
// for lines short enough to step through, or for a window of the steps of a
// longer one.
#pragma once

#include "polar.h"

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

// Calls put(px, py) when the pixel of (x, y), in pixel units, lies in the
// frame.
template <typename Put>
void addpixel(double x, double y, Put& put)
{
    double px = std::trunc(x), py = std::trunc(y);
    if (px >= -400 && px <= 399 && py >= -299 && py <= 299)
        put(static_cast<int>(px), static_cast<int>(py));
}

// Calls put(px, py) for every step of the line from (x1, y1) to (x2, y2),
// given in model units, whose pixel lies in the frame.
template <typename Put>
void stepline(double x1, double y1, double x2, double y2, Put put)
{
    auto add = [&put](double x, double y) { addpixel(x, y, put); };
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    if (X1 == X2 && Y1 == Y2) {
        add(X1, Y1);
    } else if (X1 == X2 && Y2 > Y1) {
        for (double i = std::trunc(Y1); i <= Y2; ++i)
            add(X1, i);
    } else if (X1 == X2 && Y1 > Y2) {
        for (double i = std::trunc(Y2); i <= Y1; ++i)
            add(X1, i);
    } else if (Y1 == Y2 && X2 > X1) {
        for (double i = std::trunc(X1); i <= X2; ++i)
            add(i, Y1);
    } else if (Y1 == Y2 && X1 > X2) {
        for (double i = std::trunc(X2); i <= X1; ++i)
            add(i, Y1);
    } else if (X1 != X2 && Y1 != Y2) {
        double theta = angle(X2 - X1, Y2 - Y1), length = radius(X2 - X1, Y2 - Y1);
        for (double t = 0; t <= length; t++)
            add(X1 + std::cos(theta * pi / 180) * t, Y1 + std::sin(theta * pi / 180) * t);
    }
}

// The steps from t = from to t = to of a slanted line (X1 != X2, Y1 != Y2
// in pixel units), as stepline takes them; none beyond the line's length.
// From 2^53 on t++ leaves t as it is: stepline would set that step's pixel
// for ever, this sets it once.
template <typename Put>
void stepwindow(double x1, double y1, double x2, double y2, double from, double to, Put put)
{
    double X1 = 3 * x1, Y1 = 3 * y1, X2 = 3 * x2, Y2 = 3 * y2;
    double theta = angle(X2 - X1, Y2 - Y1), length = radius(X2 - X1, Y2 - Y1);
    for (double t = from; t <= to && t <= length; t++) {
        addpixel(X1 + std::cos(theta * pi / 180) * t, Y1 + std::sin(theta * pi / 180) * t, put);
        if (t + 1 == t)
            break;
    }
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

// Paints the stepped line into `image` (header included), as the reference
// for the viewer's own drawing.
inline void paintline(std::string& image, double x1, double y1, double x2, double y2, Rgb c)
{
    stepline(x1, y1, x2, y2, [&image, c](int px, int py) {
        size_t at = ppmheader.size() + (static_cast<size_t>(300 - py) * 800 + (px + 400)) * 3;
        image[at] = static_cast<char>(c.r);
        image[at + 1] = static_cast<char>(c.g);
        image[at + 2] = static_cast<char>(c.b);
    });
}
