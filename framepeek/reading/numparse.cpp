#include "numparse.h"

#include "bytekinds.h"
#include "plainpaths.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace framepeek {

using namespace geomesh;

namespace {

// Longest number text the quick route is trusted with; longer digit strings
// go through the C library.
constexpr std::ptrdiff_t quickmax = 32;

// The quick route takes only what well-formed lines hold: the one separating
// space, an optional minus and a plain decimal number. It returns where the
// number starts, or nullptr when the C library has to decide. "0x" goes to
// the library because strtod reads hexadecimal and from_chars stops at the x.
const char* quickstart(const char* first, const char* last, bool fraction)
{
    if (last - first < 2 || first[0] != ' ')
        return nullptr;
    const char* s = first + 1;
    const char* d = *s == '-' ? s + 1 : s;
    if (d == last)
        return nullptr;
    if (fraction && *d == '0' && d + 1 < last && (d[1] == 'x' || d[1] == 'X'))
        return nullptr;
    if (decimaldigit(*d) || (fraction && *d == '.'))
        return s;
    return nullptr;
}

// The field alone as a C string, cut at its first NUL as the C string of the
// line would be. Never the raw line: strtod skips leading white space,
// newlines included, and would read on into the next line.
const char* cstring(const char* first, const char* last)
{
    static std::string scratch;
    const void* nul = std::memchr(first, '\0', static_cast<size_t>(last - first));
    scratch.assign(first, nul ? static_cast<const char*>(nul) : last);
    return scratch.c_str();
}

// The largest exponent readexponent returns either way; longer exponents
// stop growing there, far beyond any power the quick route takes.
constexpr int exponentmax = 99999;

// Digits after the point move the power down one each, but a field may hold
// billions of them, most of them zeros before the first significant digit.
// Below this shift no exponent brings the power back within 10^-22, so the
// count stops there: the number goes to the C library all the same, and the
// count and its sum with the exponent stay far within int.
constexpr int shiftfloor = -(exponentmax + 23);

// Reads significant digits into `mantissa`; false past 15 of them, so that
// `digits` never passes 16.
bool readdigits(const char*& p, const char* last, uint64_t& mantissa, int& digits, int& shift, bool fraction)
{
    for (; p < last && decimaldigit(*p); ++p) {
        shift -= fraction && shift > shiftfloor;
        if (mantissa == 0 && *p == '0')
            continue;
        if (++digits > 15)
            return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
    return true;
}

// The exponent part strtod takes: "e" or "E", a sign, at least one digit.
// `p` moves past it only when it is there.
int readexponent(const char*& p, const char* last)
{
    const char* q = p;
    if (q == last || (*q != 'e' && *q != 'E'))
        return 0;
    bool negative = ++q < last && *q == '-';
    if (q < last && (*q == '-' || *q == '+'))
        ++q;
    if (q == last || !decimaldigit(*q))
        return 0;
    int e = 0;
    for (; q < last && decimaldigit(*q); ++q)
        e = e <= exponentmax / 10 ? e * 10 + (*q - '0') : e;
    p = q;
    return negative ? -e : e;
}

// Decimals of up to 15 significant digits and a power of ten up to 10^22
// either way, by exactdecimal. Returns the end of the number's text, or
// nullptr.
const char* shortdecimal(const char* p, const char* last, double& value)
{
    bool negative = *p == '-';
    p += negative;
    const char* start = p;
    uint64_t mantissa = 0;
    int digits = 0, shift = 0;
    if (!readdigits(p, last, mantissa, digits, shift, false))
        return nullptr;
    bool whole = p > start;
    if (p < last && *p == '.') {
        const char* point = ++p;
        if (!readdigits(p, last, mantissa, digits, shift, true) || (!whole && p == point))
            return nullptr;
    }
    int exponent = shift + readexponent(p, last);
    if (exponent < -22 || exponent > 22)
        return nullptr;
    value = exactdecimal(mantissa, exponent, negative);
    return p;
}

// Up to nine digits cannot overflow an int, so they are read directly; the
// digit after them, if any, sends longer numbers the slower way. Returns the
// end of the number's text, or nullptr.
const char* shortinteger(const char* p, const char* last, int& value)
{
    bool negative = *p == '-';
    p += negative;
    int v = 0;
    const char* stop = last - p > 9 ? p + 9 : last;
    for (; p < stop && decimaldigit(*p); ++p)
        v = v * 10 + (*p - '0');
    if (p < last && decimaldigit(*p))
        return nullptr;
    value = negative ? -v : v;
    return p;
}

}  // namespace

// The C library on the field's own text is the plain twin of both field
// conversions; the quick routes come first in the fast build only.
double fieldatof(const char* first, const char* last)
{
    if constexpr (plainpaths)
        return std::atof(cstring(first, last));
    if (const char* s = quickstart(first, last, true)) {
        double v;
        if (shortdecimal(s, last, v))
            return v;
        auto [end, ec] = std::from_chars(s, last, v);
        if (ec == std::errc() && end - s <= quickmax)
            return v;
    }
    return std::atof(cstring(first, last));
}

int fieldatoi(const char* first, const char* last)
{
    if constexpr (plainpaths)
        return std::atoi(cstring(first, last));
    if (const char* s = quickstart(first, last, false)) {
        int quick;
        if (shortinteger(s, last, quick))
            return quick;
        long v;
        auto [end, ec] = std::from_chars(s, last, v);
        if (ec == std::errc())
            return static_cast<int>(v);
    }
    return std::atoi(cstring(first, last));
}

// A PLAIN_PATHS build leaves every number to the field conversions.
const char* quickatof(const char* p, const char* last, double& value)
{
    if constexpr (plainpaths)
        return nullptr;
    const char* s = quickstart(p - 1, last, true);
    return s ? shortdecimal(s, last, value) : nullptr;
}

const char* quickatoi(const char* p, const char* last, int& value)
{
    if constexpr (plainpaths)
        return nullptr;
    const char* s = quickstart(p - 1, last, false);
    return s ? shortinteger(s, last, value) : nullptr;
}

}  // namespace framepeek
