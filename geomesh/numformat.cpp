#include "numformat.h"

#include "plainpaths.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace geomesh {

// Digits are put together as the bytes of machine words, first digit in the
// lowest byte, and stored whole: the order of bytes in memory must be the
// little-endian one for that text to read left to right.
static_assert(std::endian::native == std::endian::little, "digit words assume little-endian byte order");

namespace {

// The C++ library's conversion: the definition putdouble is held to, its
// plain twin, and where its fast path hands over what it cannot take.
char* putdoubleplain(char* p, double v)
{
    return std::to_chars(p, p + numformatmax, v, std::chars_format::general, 6).ptr;
}

// Three putdouble calls, a space between: the plain twin of putdouble3.
char* putdouble3plain(char* p, double x, double y, double z)
{
    p = putdouble(p, x);
    *p++ = ' ';
    p = putdouble(p, y);
    *p++ = ' ';
    return putdouble(p, z);
}

// 10^0 ... 10^9, all exact in a double.
constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// "00" to "99".
constexpr char digitpairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Where decade() draws the line between decades: the doubles nearest
// 10^-3 ... 10^5.
constexpr double thresholds[] = {1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};

// e with 10^e <= a < 10^(e + 1) for a in [1e-4, 1e6), counted plainly: the
// number of thresholds at or below a, from -4. The thresholds below 1 are
// not exact, so e can be one off right at a power of ten; the caller checks
// the scaled value and falls back then. The formatter uses decadeof() below,
// which gives the same count.
int decade(double a)
{
    int e = -4;
    for (double t : thresholds)
        e += a >= t;
    return e;
}

// decade() by binary exponent: within one binade [2^b, 2^(b + 1)) lies at
// most one threshold (a decade is wider than a binade), so the count is
// that of the thresholds below 2^b plus one comparison with the threshold
// inside, the very comparison decade() makes. A binade without one compares
// with 2^(b + 1), which no value of it reaches. Binades -14 (1e-4 lies in
// it) to 19 (1e6 lies in 20).
constexpr int firstbinade = -14, binades = 34;

struct Binade {
    double threshold;  // the one inside, or the binade's end
    int below;         // decade() of the binade's start
};

constexpr auto binadesteps = [] {
    std::array<Binade, binades> steps{};
    double start = 1;
    for (int b = 0; b > firstbinade; --b)
        start /= 2;
    for (Binade& step : steps) {
        step = {2 * start, -4};
        for (double t : thresholds) {
            step.below += t < start;
            if (t >= start && t < 2 * start)
                step.threshold = t;
        }
        start *= 2;
    }
    return steps;
}();

// The same as decade(a) for a in [1e-4, 1e6), whose bits are `bits`.
[[gnu::always_inline]] inline int decadeof(double a, uint64_t bits)
{
    const Binade& step = binadesteps[(bits >> 52) - (1023 + firstbinade)];
    return step.below + (a >= step.threshold);
}

// The six digits of `digits` (100000 ... 999999) as ASCII in the low six
// bytes of a little-endian word, most significant digit first in memory:
// digitlanes' word, whose two leading zero bytes are always there, so the
// shift is a constant.
[[gnu::always_inline]] inline uint64_t sixdigittext(uint32_t digits)
{
    return (digitlanes(digits) >> 16) + 0x303030303030ull;
}

// putdouble's text of a value, still in registers: `sign` bytes of '-',
// `lead` bytes of "0.000" (the zeros before the digits of a value below 1),
// then `len` bytes of `word`. Kept apart from the stores so that three
// values can be computed side by side, their chains of latency overlapping,
// before any is stored. `fast` false: the library must write the value.
struct PlainText {
    uint64_t word;
    uint8_t sign;
    uint8_t lead;
    uint8_t len;
    bool fast;
};

// Six significant digits, trailing zeros dropped, in plain notation for the
// decimal exponent e (-4 <= e <= 5).
[[gnu::always_inline]] inline PlainText plain(uint32_t digits, int e, uint8_t sign)
{
    const uint64_t word = sixdigittext(digits);
    // The last digit that is not '0' sits in the highest non-zero byte of
    // the word less '0's; the first digit is never '0'.
    const int last = (std::bit_width((word ^ 0x303030303030ull) | 1) - 1) >> 3;
    if (e < 0)  // "0." and -e - 1 zeros
        return {word, sign, static_cast<uint8_t>(1 - e), static_cast<uint8_t>(last + 1), true};
    // The point goes after digit e; it and the fraction only if a digit
    // other than '0' follows.
    const int cut = 8 * (e + 1);
    const uint64_t low = word & ((1ull << cut) - 1);
    const uint64_t high = (word >> cut) << (cut + 8);
    const uint64_t out = low | (uint64_t{'.'} << cut) | high;
    return {out, sign, 0, static_cast<uint8_t>(last > e ? last + 2 : e + 1), true};
}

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
// Inlined into each caller, so that the three of putdouble3 interleave.
[[gnu::always_inline]] inline PlainText fastform(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const auto sign = static_cast<uint8_t>(bits >> 63);
    const double a = std::fabs(v);
    if (a == 0)
        return {'0', sign, 0, 1, true};
    if (!(a >= 1e-4 && a < 1e6))
        return {0, 0, 0, 0, false};
    int e = decadeof(a, bits & ~(uint64_t{1} << 63));
    const double scaled = a * powers[5 - e];
    if (!(scaled >= 1e5 && scaled < 1e6))
        return {0, 0, 0, 0, false};
    // Adding 2^52 leaves no bits below the units (scaled < 2^20), so the sum
    // is scaled rounded to the nearest whole number, its low bits that whole
    // number; taking 2^52 off again and the difference are exact (Sterbenz,
    // and a whole number within 0.5 of scaled). The guard is then the same
    // distance from whole + 0.5 as above, seen from the rounded side. Its
    // bound 0.5 - 1e-6 is itself rounded, by less than 2^-54, while the
    // distance is a multiple of 2^-36 (scaled >= 2^16), and none of those
    // lies that close to the exact bound (0.5 - 1e-6 is 0.52 of a 2^-36 past
    // one): the same values are handed over as by |frac - 0.5| < 1e-6.
    const double rounded = scaled + 0x1p52;
    uint64_t roundedbits;
    std::memcpy(&roundedbits, &rounded, sizeof roundedbits);
    if (std::fabs(scaled - (rounded - 0x1p52)) > 0.5 - 1e-6)
        return {0, 0, 0, 0, false};
    uint32_t digits = static_cast<uint32_t>(roundedbits);
    if (digits == 1000000) {
        digits = 100000;
        if (++e > 5)
            return {0, 0, 0, 0, false};
    }
    return plain(digits, e, sign);
}

// Every store is a whole word, so that it needs no branch on the lengths:
// the "0.000" run is written always and overwritten by the digits when
// there is no lead. Up to `storereach` bytes from p are stored: a sign, the
// lead of a value below 1e-3 (exponent -4: "0.000") and the word.
constexpr int longestlead = 1 - -4;
constexpr int storereach = 1 + longestlead + 8;
static_assert(storereach == 14 && storereach <= numformatmax, "a stored text stays within its room");
static_assert(1 + longestlead + 6 <= doubletextmax, "the plain notation's longest text is counted");

[[gnu::always_inline]] inline char* store(char* p, const PlainText& t)
{
    *p = '-';
    p += t.sign;
    std::memcpy(p, "0.000000", 8);
    p += t.lead;
    std::memcpy(p, &t.word, 8);
    return p + t.len;
}

}  // namespace

int plaindecade(double a)
{
    return decade(a);
}

int binadedecade(double a)
{
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    return decadeof(a, bits);
}

char* putdouble(char* p, double v)
{
    if constexpr (plainpaths)
        return putdoubleplain(p, v);
    const PlainText t = fastform(v);
    return t.fast ? store(p, t) : putdoubleplain(p, v);
}

// The three chains are computed before any store, so they overlap; a value
// the fast path cannot take sends the whole line through putdouble, which
// decides each value the same way.
char* putdouble3(char* p, double x, double y, double z)
{
    if constexpr (plainpaths)
        return putdouble3plain(p, x, y, z);
    const PlainText tx = fastform(x), ty = fastform(y), tz = fastform(z);
    if (!(tx.fast && ty.fast && tz.fast))
        return putdouble3plain(p, x, y, z);
    p = store(p, tx);
    *p++ = ' ';
    p = store(p, ty);
    *p++ = ' ';
    return store(p, tz);
}

// Digit count from the bit width (log10 2 ~ 1233 / 4096), corrected by one
// comparison; then two digits at a time from the end.
char* putint(char* p, int v)
{
    static constexpr uint32_t powers10[] = {1, 10, 100, 1000, 10000,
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

}  // namespace geomesh
