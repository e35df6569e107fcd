#include "commonline.h"

#include "numparse.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace framepeek {

namespace {

static_assert(std::endian::native == std::endian::little, "the first of eight loaded bytes must be the lowest");

constexpr uint64_t ones = 0x0101010101010101;

// Every power of ten up to 10^8.
constexpr uint64_t tenpowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The eight bytes at p, the first in the lowest place, each exclusive-or
// '0': the digits become their values, 0 to 9, and every other byte
// something above 9.
uint64_t digitvalues(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w ^ (ones * '0');
}

// Bit 7 of every byte of x that is no digit. Each byte is tested alone:
// its low seven bits plus 0x76 reach bit 7 from 10 on and cannot carry into
// the next byte, and bit 7 of the byte itself marks 0x80 and up.
uint64_t nondigits(uint64_t x)
{
    return (((x & (ones * 0x7f)) + ones * 0x76) | x) & (ones * 0x80);
}

// Bit 7 of every byte of x that is the point (again each byte alone: only
// a zero byte of x ^ ('.' ^ '0') keeps bit 7 clear after adding 0x7f).
uint64_t pointbytes(uint64_t x)
{
    uint64_t t = x ^ (ones * ('.' ^ '0'));
    return ~(((t & (ones * 0x7f)) + ones * 0x7f) | t) & (ones * 0x80);
}

// How many bytes of x, from the lowest, are digits.
int leadingdigits(uint64_t x)
{
    uint64_t over = nondigits(x);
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
    uint64_t x = digitvalues(p);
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

// A decimal's digits as one integer, how many of them stand after the
// point, and the length of its text.
struct Decimal {
    uint64_t digits;
    int scale;
    int length;
};

// A number whose digits, and point if any, all lie in the eight bytes at
// p, followed by a byte that is neither: one load for the lot. The bytes
// above the point move down one place, so the digits on both sides of it
// are read as one run.
bool inoneword(const char* p, const char* end, Decimal& d)
{
    if (end - p < 8)
        return false;
    uint64_t x = digitvalues(p);
    uint64_t over = nondigits(x);
    uint64_t first = over & -over;
    if (first == 0)
        return false;
    int at = std::countr_zero(first) / 8;
    if ((pointbytes(x) & first) == 0) {
        d = {at > 0 ? digitsvalue(x, at) : 0, 0, at};
        return at > 0;
    }
    uint64_t rest = over & ~first;
    if (rest == 0)
        return false;  // the digits after the point run on past the word
    int stop = std::countr_zero(rest) / 8;
    if (stop < 2)
        return false;  // the point alone
    uint64_t below = (uint64_t{1} << (8 * at)) - 1;
    d = {digitsvalue((x & below) | ((x >> 8) & ~below), stop - 1), stop - at - 1, stop};
    return true;
}

// Any other decimal of at most fifteen digits: up to eight before the
// point and eight after, a word for each.
bool intworuns(const char* p, const char* end, Decimal& d)
{
    const char* start = p;
    Digits whole, fraction = {0, 0};
    if (!readrun(p, end, whole))
        return false;
    p += whole.count;
    if (p < end && *p == '.' && !readrun(++p, end, fraction))
        return false;
    p += fraction.count;
    int digits = whole.count + fraction.count;
    d = {whole.value * tenpowers[fraction.count] + fraction.value, fraction.count, static_cast<int>(p - start)};
    return digits > 0 && digits <= 15;
}

// A decimal of at most fifteen digits and no exponent: an integer below
// 2^53 and the power of ten of the digits after the point, whose value
// exactdecimal gives (numparse.h).
const char* quickcoordinate(const char* p, const char* end, char stop, double& value)
{
    bool negative = p < end && *p == '-';
    p += negative;
    Decimal d;
    if (!inoneword(p, end, d) && !intworuns(p, end, d))
        return nullptr;
    p += d.length;
    if (!endsat(p, end, stop))
        return nullptr;
    value = exactdecimal(d.digits, -d.scale, negative);
    return p;
}

}  // namespace

const char* commonvertex(const char* line, const char* end, double xyz[3])
{
    if (end - line < 2 || line[1] != ' ')
        return nullptr;
    const char* p = quickcoordinate(line + 2, end, ' ', xyz[0]);
    p = p ? quickcoordinate(p + 1, end, ' ', xyz[1]) : nullptr;
    return p ? quickcoordinate(p + 1, end, '\n', xyz[2]) : nullptr;
}

const char* commonface(const char* line, const char* end, int abc[3])
{
    if (end - line < 2 || line[1] != ' ')
        return nullptr;
    const char* p = quickindex(line + 2, end, ' ', abc[0]);
    p = p ? quickindex(p + 1, end, ' ', abc[1]) : nullptr;
    return p ? quickindex(p + 1, end, '\n', abc[2]) : nullptr;
}

}  // namespace framepeek
