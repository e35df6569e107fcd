// The two errors that the line drawing's quick routes take from outside the
// code, measured against the bounds they are stated as: the quotient
// direction against the angle's cosine and sine over sampled directions, and
// the reciprocal square root estimate over every float it can be taken of.
// A bound lowered below what is measured fails here; one raised past what
// the guards cover fails rasterbounds.h's static_asserts.
#include "polar.h"
#include "rasterbounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <random>

using namespace framepeek::rasterbounds;

namespace {

// A measured error as the test's record shows it.
std::string shown(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

// The larger difference of the two directions' components for the line's
// run and rise, its length as the line drawing takes it.
double directiongap(double dx, double dy)
{
    const Direction byangle = angledirection(dx, dy);
    const Direction byquotient = quotientdirection(dx, dy, radius(dx, dy));
    return std::fmax(std::fabs(byangle.cosine - byquotient.cosine), std::fabs(byangle.sine - byquotient.sine));
}

struct Worst {
    double gap = 0;
    double dx = 0, dy = 0;

    void take(double x, double y)
    {
        const double g = directiongap(x, y);
        if (!(g <= gap)) {
            gap = g;
            dx = x;
            dy = y;
        }
    }
};

}  // namespace

// Lines of the lengths the quotient route takes (1 to 16 pixel lengths), in
// every direction: uniformly drawn, between ends of one decimal in model
// units, and close to each axis and each diagonal, where the
// angle goes through its quadrant's special cases or wraps at 360 degrees.
TEST(RasterBounds, QuotientDirectionWithinItsBound)
{
    Worst worst;
    std::mt19937_64 gen(41);
    std::uniform_real_distribution<double> length(1, shortlength), turn(0, 2 * pi);
    for (int i = 0; i < 2000000; ++i) {
        const double r = length(gen), phi = turn(gen);
        const double dx = r * std::cos(phi), dy = r * std::sin(phi);
        if (dx != 0 && dy != 0)
            worst.take(dx, dy);
    }
    // Ends at model coordinates of one decimal, scaled as drawline scales.
    std::uniform_int_distribution<int> tenths(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        const double x1 = 3 * (tenths(gen) / 10.0), y1 = 3 * (tenths(gen) / 10.0);
        const double dx = 3 * (tenths(gen) / 10.0) - x1, dy = 3 * (tenths(gen) / 10.0) - y1;
        const double squares = dy * dy + dx * dx;
        if (dx != 0 && dy != 0 && squares >= 1 && squares < shortlength * shortlength)
            worst.take(dx, dy);
    }
    const double signs[][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& s : signs)
        for (int k = 1; k <= 320; ++k) {
            const double r = length(gen), tiny = r * std::pow(10.0, -k);
            worst.take(s[0] * r, s[1] * tiny);
            worst.take(s[0] * tiny, s[1] * r);
            const double d = r / std::sqrt(2.0);
            worst.take(s[0] * d, s[1] * (d + tiny));
        }
    RecordProperty("worstgap", shown(worst.gap));
    EXPECT_LT(worst.gap, quotienterror) << "at dx " << worst.dx << ", dy " << worst.dy;
}

// rsqrtss reads its argument's sign, exponent parity and leading fraction
// bits only, so the floats of [1, 4) meet every case; 4 itself is the float
// that squares just below 4 round to.
TEST(RasterBounds, RsqrtEstimateWithinItsBound)
{
#ifndef __SSE2__
    GTEST_SKIP() << "a target without SSE2 takes no reciprocal square root estimate";
#else
    double worst = 0;
    float worstat = 1;
    for (float f = 1; f <= 4; f = std::nextafter(f, 5.0f)) {
        const double error = std::fabs(rsqrtestimate(f) * std::sqrt(static_cast<double>(f)) - 1);
        if (error > worst) {
            worst = error;
            worstat = f;
        }
    }
    RecordProperty("worsterror", shown(worst));
    EXPECT_LE(worst, rsqrterror) << "at " << worstat;
#endif
}

// What the two-step route computes from the estimate, against the quotient
// route's direction, on lines of one to two pixel lengths.
TEST(RasterBounds, EstimatedStepWithinItsBound)
{
#ifndef __SSE2__
    GTEST_SKIP() << "a target without SSE2 takes no reciprocal square root estimate";
#else
    std::mt19937_64 gen(43);
    std::uniform_real_distribution<double> length(1, 2), turn(0, 2 * pi);
    double worst = 0;
    for (int i = 0; i < 1000000; ++i) {
        const double r = length(gen), phi = turn(gen);
        const double dx = r * std::cos(phi), dy = r * std::sin(phi);
        const double squares = dy * dy + dx * dx;
        if (dx == 0 || dy == 0 || !(squares >= 1 && squares < 4))
            continue;
        const double estimate = rsqrtestimate(static_cast<float>(squares));
        const Direction byquotient = quotientdirection(dx, dy, std::sqrt(squares));
        worst = std::fmax(worst, std::fmax(std::fabs(dx * estimate - byquotient.cosine),
                                           std::fabs(dy * estimate - byquotient.sine)));
    }
    RecordProperty("worstgap", shown(worst));
    EXPECT_LT(worst, estimateerror);
#endif
}
