#include "numformat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// Digits are put together as the bytes of machine words, first digit in the
// lowest byte, and stored whole: the order of bytes in memory must be the
// little-endian one for that text to read left to right.
static_assert(std::endian::native == std::endian::little, "digit words assume little-endian byte order");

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

// "00" to "99".
constexpr char digitpairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digit pair i as two ASCII bytes of a little-endian word.
uint64_t pair(uint32_t i)
{
    uint16_t two;
    std::memcpy(&two, digitpairs + 2 * i, 2);
    return two;
}

// The six digits of `digits` (100000 ... 999999) as ASCII in the low six
// bytes of a little-endian word, most significant digit first in memory.
// Put together in registers: bytes stored one by one and read back as a
// word would stall the load.
uint64_t digitword(uint32_t digits)
{
    uint32_t high = digits / 10000, rest = digits % 10000;
    return pair(high) | pair(rest / 100) << 16 | pair(rest % 100) << 32;
}

// Six significant digits, trailing zeros dropped, in plain notation for the
// decimal exponent e (-4 <= e <= 5). Words of eight bytes are stored whole,
// so up to eight bytes past the returned end may be overwritten.
char* plain(char* p, uint32_t digits, int e)
{
    const uint64_t word = digitword(digits);
    // The last digit that is not '0' sits in the highest non-zero byte of
    // the word less '0's; the first digit is never '0'.
    const int last = (std::bit_width(word ^ 0x303030303030ull) - 1) >> 3;
    if (e < 0) {
        std::memcpy(p, "0.000000", 8);
        p += 1 - e;  // "0." and -e - 1 zeros
        std::memcpy(p, &word, 8);
        return p + last + 1;
    }
    // The point goes after digit e; it and the fraction only if a digit
    // other than '0' follows.
    const int cut = 8 * (e + 1);
    const uint64_t low = word & ((1ull << cut) - 1);
    const uint64_t high = (word >> cut) << (cut + 8);
    const uint64_t out = low | (uint64_t{'.'} << cut) | high;
    std::memcpy(p, &out, 8);
    return p + (last > e ? last + 2 : e + 1);
}

}  // namespace

// The fast path scales by an exact power of ten into [1e5, 1e6) and rounds
// the product to a whole number of digits. The product is rounded once, and
// rounding is monotonic, while the boundary whole + 0.5 is itself a double:
// a product above the boundary proves the exact value above it, a product
// below proves it below. Only a product that lands exactly on the boundary
// leaves the digit open (the exact value may lie on either side, or be a tie
// that the library breaks to even), so that case must go to the exact
// library conversion. The guard hands over everything within 1e-6 of the
// boundary: wider than needed, a margin that costs one slow conversion in
// about half a million. Anything outside the plain range (exponent form,
// subnormal, inf, nan) goes there too.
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
    // Truncation is the floor here: scaled is positive. (A cast, since the
    // baseline instruction set has no rounding instruction and floor would be
    // a library call.)
    const uint32_t whole = static_cast<uint32_t>(scaled);
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) < 1e-6)
        return slowdouble(p, v);
    uint32_t digits = whole + (frac > 0.5 ? 1 : 0);
    if (digits == 1000000) {
        digits = 100000;
        if (++e > 5)
            return slowdouble(p, v);
    }
    *p = '-';
    p += v < 0;
    return plain(p, digits, e);
}

// Digit count from the bit width (log10 2 ~ 1233 / 4096), corrected by one
// comparison; then two digits at a time from the end.
char* putint(char* p, int v)
{
    static constexpr uint32_t powers10[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
    *p = '-';
    p += v < 0;
    uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    const int width = std::bit_width(u | 1);
    int n = (width * 1233) >> 12;
    n += u >= powers10[n];
    n += n == 0;
    char* end = p + n;
    char* q = end;
    while (u >= 100) {
        q -= 2;
        std::memcpy(q, digitpairs + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10) {
        q -= 2;
        std::memcpy(q, digitpairs + 2 * u, 2);
    } else {
        *--q = static_cast<char>('0' + u);
    }
    return end;
}
