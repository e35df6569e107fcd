// Numbers of object file fields, converted exactly as C's atof and atoi
// convert the field's text standing alone, but without copying it in the
// common case. A field is a byte range of a line; a NUL inside it ends the
// number, as it would end the C string.
#pragma once

#include <cstdint>

namespace framepeek {

// Every power of ten up to 10^22 is a double.
inline constexpr double exactpowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to digits x 10^exponent, negated when `negative`, for
// digits below 2^53 and an exponent from -22 to 22. Both factors are then
// exact doubles, so one correctly rounded multiplication or division gives
// the correctly rounded value, which is what strtod gives for the decimal's
// text. Every route that reads a short decimal ends here: the field
// conversions below and the one-pass reading of the common lines
// (commonline.h).
inline double exactdecimal(uint64_t digits, int exponent, bool negative)
{
    double v = static_cast<double>(digits);
    v = exponent < 0 ? v / exactpowers[-exponent] : v * exactpowers[exponent];
    return negative ? -v : v;
}

// atof of the text [first, last): quick routes for the short decimals, the
// C library for the rest and, in a PLAIN_PATHS build, for every field.
double fieldatof(const char* first, const char* last);

// atoi of the text [first, last); like glibc's atoi, a value out of the range
// of a long saturates and is then cut to an int, so large values wrap.
int fieldatoi(const char* first, const char* last);

// The quick conversions alone, for a number that starts at `p`, just after
// its field's separating space (p[-1] is read): the value and the end of
// the number's text, or nullptr where only the C library can decide, and
// always in a PLAIN_PATHS build. A number whose text ends at a space has
// taken its field whole.
const char* quickatof(const char* p, const char* last, double& value);
const char* quickatoi(const char* p, const char* last, int& value);

}  // namespace framepeek
