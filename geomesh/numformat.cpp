#include "numformat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

char* slowdouble(char* p, double v)
{
    return std::to_chars(p, p + numformatmax, v, std::chars_format::general, 6).ptr;
}

// 10^0 ... 10^9, all exact in a double.
constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// e with 10^e <= a < 10^(e + 1) for a in [1e-4, 1e6). The thresholds below 1
// are not exact, so e can be one off right at a power of ten; the caller
// checks the scaled value and falls back then.
int decade(double a)
{
    constexpr double thresholds[] = {1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
    int e = -4;
    for (double t : thresholds)
        e += a >= t;
    return e;
}

// Six significant digits, trailing zeros dropped, in plain notation for the
// decimal exponent e (-4 <= e <= 5).
char* plain(char* p, uint32_t digits, int e)
{
    char dg[6];
    for (int i = 5; i >= 0; --i, digits /= 10)
        dg[i] = static_cast<char>('0' + digits % 10);
    int last = 5;
    while (dg[last] == '0')
        --last;
    if (e < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > e; --i)
            *p++ = '0';
        for (int i = 0; i <= last; ++i)
            *p++ = dg[i];
        return p;
    }
    for (int i = 0; i <= e; ++i)
        *p++ = dg[i];
    if (last > e) {
        *p++ = '.';
        for (int i = e + 1; i <= last; ++i)
            *p++ = dg[i];
    }
    return p;
}

}  // namespace

// The fast path scales by an exact power of ten into [1e5, 1e6), where one
// rounding of the product is far smaller than the distance that decides the
// sixth digit, unless the product lies within 1e-6 of a rounding boundary:
// then, and for anything outside the plain range (exponent form, subnormal,
// inf, nan), the exact library conversion decides.
char* putdouble(char* p, double v)
{
    if (v == 0) {
        if (std::signbit(v))
            *p++ = '-';
        *p++ = '0';
        return p;
    }
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1e6))
        return slowdouble(p, v);
    int e = decade(a);
    const double scaled = a * powers[5 - e];
    if (!(scaled >= 1e5 && scaled < 1e6))
        return slowdouble(p, v);
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) < 1e-6)
        return slowdouble(p, v);
    uint32_t digits = static_cast<uint32_t>(whole) + (frac > 0.5 ? 1 : 0);
    if (digits == 1000000) {
        digits = 100000;
        if (++e > 5)
            return slowdouble(p, v);
    }
    if (v < 0)
        *p++ = '-';
    return plain(p, digits, e);
}

char* putint(char* p, int v)
{
    return std::to_chars(p, p + numformatmax, v).ptr;
}
