// The pixels a line sets, by its stepping written out plainly with a double
// counter: the reference the viewer's line drawing is held to, usable only
// for lines short enough to step through.
#pragma once

#include "polar.h"

#include <cmath>

// Calls put(px, py) for every step of the line from (x1, y1) to (x2, y2),
// given in model units, whose pixel lies in the frame.
template <typename Put>
void stepline(double x1, double y1, double x2, double y2, Put put)
{
    auto add = [&put](double x, double y) {
        double px = std::trunc(x), py = std::trunc(y);
        if (px >= -400 && px <= 399 && py >= -299 && py <= 299)
            put(static_cast<int>(px), static_cast<int>(py));
    };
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
