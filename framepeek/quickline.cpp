#include "quickline.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace framepeek {

namespace {

static_assert(std::endian::native == std::endian::little, "the first of eight loaded bytes must be the lowest");

constexpr uint64_t ones = 0x0101010101010101;

// Every power of ten up to 10^8, exact both as an integer and as a double.
constexpr uint64_t tenpowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The eight bytes at p, the first in the lowest place, each exclusive-or
// '0': the digits become 0 to 9 and every other byte something above 9.
uint64_t digitword(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w ^ (ones * '0');
}

// How many bytes of x, from the lowest, are digits. Each byte is tested
// alone: its low seven bits plus 0x76 reach bit 7 from 10 on and cannot
// carry into the next byte, and bit 7 of the byte itself marks 0x80 and up.
int leadingdigits(uint64_t x)
{
    uint64_t over = (((x & (ones * 0x7f)) + ones * 0x76) | x) & (ones * 0x80);
    return over == 0 ? 8 : std::countr_zero(over) / 8;
}

// The value of the first n digits of x, 1 <= n <= 8. Shifted up so that
// they end in the top byte, the bytes below become leading zeros; then
// neighbouring digits are paired (at most 99 a byte, no carry), and the four
// pairs weighted by 10^6, 10^4, 100 and 1 land in the upper half of one
// product (at most 99,999,999, no carry out of it).
uint32_t digitsvalue(uint64_t x, int n)
{
    x <<= 8 * (8 - n);
    x = x * 10 + (x >> 8);
    const uint64_t pairs = 0x000000FF000000FF;
    x = ((x & pairs) * (100 + (1000000ull << 32)) + ((x >> 16) & pairs) * (1 + (10000ull << 32))) >> 32;
    return static_cast<uint32_t>(x);
}

// A run of up to eight digits at p and its value; false where eight bytes
// cannot be loaded before `end`.
struct Digits {
    uint32_t value;
    int count;
};

bool readrun(const char* p, const char* end, Digits& d)
{
    if (end - p < 8)
        return false;
    uint64_t x = digitword(p);
    d.count = leadingdigits(x);
    d.value = d.count > 0 ? digitsvalue(x, d.count) : 0;
    return true;
}

// A number ends right where its field does: at the space before the next
// field, or at the line's end after the last.
bool endsat(const char* p, const char* end, char stop)
{
    if (stop == '\n')
        return p == end || *p == '\n';
    return p < end && *p == stop;
}

// An index of one to eight digits and no sign: eight digits cannot
// overflow an int, so this is atoi's value.
const char* quickindex(const char* p, const char* end, char stop, int& value)
{
    Digits d;
    if (!readrun(p, end, d) || d.count == 0 || !endsat(p + d.count, end, stop))
        return nullptr;
    value = static_cast<int>(d.value);
    return p + d.count;
}

// A decimal of at most fifteen digits and no exponent. The digits make an
// integer below 2^53 and 10^(digits after the point) is an exact double, so
// one correctly rounded division gives strtod's correctly rounded value;
// it is the division shortdecimal does, on the same two numbers.
const char* quickcoordinate(const char* p, const char* end, char stop, double& value)
{
    bool negative = p < end && *p == '-';
    p += negative;
    Digits whole, fraction = {0, 0};
    if (!readrun(p, end, whole))
        return nullptr;
    p += whole.count;
    if (p < end && *p == '.' && !readrun(++p, end, fraction))
        return nullptr;
    p += fraction.count;
    int digits = whole.count + fraction.count;
    if (digits == 0 || digits > 15 || !endsat(p, end, stop))
        return nullptr;
    double v = static_cast<double>(whole.value * tenpowers[fraction.count] + fraction.value);
    v = fraction.count > 0 ? v / static_cast<double>(tenpowers[fraction.count]) : v * 1.0;
    value = negative ? -v : v;
    return p;
}

}  // namespace

const char* quickvertex(const char* line, const char* end, double xyz[3])
{
    if (end - line < 2 || line[1] != ' ')
        return nullptr;
    const char* p = quickcoordinate(line + 2, end, ' ', xyz[0]);
    p = p ? quickcoordinate(p + 1, end, ' ', xyz[1]) : nullptr;
    return p ? quickcoordinate(p + 1, end, '\n', xyz[2]) : nullptr;
}

const char* quickface(const char* line, const char* end, int abc[3])
{
    if (end - line < 2 || line[1] != ' ')
        return nullptr;
    const char* p = quickindex(line + 2, end, ' ', abc[0]);
    p = p ? quickindex(p + 1, end, ' ', abc[1]) : nullptr;
    return p ? quickindex(p + 1, end, '\n', abc[2]) : nullptr;
}

}  // namespace framepeek
