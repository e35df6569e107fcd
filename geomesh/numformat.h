// Numbers as the object file and the programs' messages print them.
#pragma once

#include <bit>
#include <cstdint>

namespace geomesh {

// Room enough for any double or int these functions write. They may store
// scratch bytes past the end they return, never past `numformatmax` bytes
// from where they began.
constexpr int numformatmax = 32;

// The longest texts: a double's "-2.22507e-308" (sign, six digits and a
// point, "e-308"; the plain notation's longest, "-0.000123457", is one
// shorter) and an int's "-2147483648".
constexpr int doubletextmax = 1 + 7 + 5;
constexpr int inttextmax = 11;
static_assert(doubletextmax <= numformatmax && inttextmax <= numformatmax, "a text fits its room");

// Writes `v` as a text output stream's default notation (printf's %.6g): six
// significant digits, no trailing zeros, exponent form below 1e-4 and from
// 1e6 on, "-0" for negative zero, "inf"/"nan" as the C library prints them.
// Returns the end of what was written; no terminating NUL.
char* putdouble(char* p, double v);

// Writes "x y z", one space between, byte for byte as three putdouble
// calls would; faster for lines of three numbers. At most
// 2 * (doubletextmax + 1) + numformatmax bytes are stored from p.
char* putdouble3(char* p, double x, double y, double z);

// The decimal exponent putdouble starts from, for a in [1e-4, 1e6): counted
// against each power of ten, and looked up by binary exponent as putdouble
// does. Both exposed so that a test can hold them equal.
int plaindecade(double a);
int binadedecade(double a);

// Writes `v` in decimal. Returns the end of what was written.
char* putint(char* p, int v);

// The text of a whole number below 10^8, handed over in a register: its
// decimal digits as ASCII in the low `len` bytes of `text`, first digit in
// the lowest byte, so that storing the word writes the digits in order.
struct ShortInt {
    uint64_t text;
    int len;
};

// The eight decimal digits of u < 10^8, leading zeros included, as the
// values 0 to 9 of the bytes of a word, the first digit in the lowest byte.
// The digits are split in halves of four, then pairs, then single digits,
// all lanes of one word at once; each step divides by 100 or 10 as a
// multiply and shift that is exact for the lane's range (below 10^4, below
// 100), so no lane spills into the next.
inline uint64_t digitlanes(uint32_t u)
{
    uint64_t x = (u / 10000) | uint64_t{u % 10000} << 32;
    const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007f0000007full;
    x = hundreds | (x - hundreds * 100) << 16;
    const uint64_t tens = ((x * 103) >> 10) & 0x000f000f000f000full;
    return tens | (x - tens * 10) << 8;
}

// putint's text of u, for u < 10^8, for callers that keep it: text stored
// byte by byte and read back as a word would stall the load. Leading zeros
// are the low zero bytes of digitlanes' word.
inline ShortInt shortint(uint32_t u)
{
    const uint64_t x = digitlanes(u);
    // The last digit counts even when it is 0, so at most seven are dropped.
    const int zeros = std::countr_zero(x | uint64_t{1} << 56) >> 3;
    return {(x + 0x3030303030303030ull) >> (8 * zeros), 8 - zeros};
}

}  // namespace geomesh
