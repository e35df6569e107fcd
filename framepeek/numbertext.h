// A number's text of any length, read a piece at a time and given back as a
// short text that reads to the same value, bit for bit: what a line longer
// than the reader keeps of each number (longline.h).
//
// Three readings are kept to:
//   real     atof of the text (the C library's strtod: blanks, a sign, then
//            a decimal, a hexadecimal "0x" number, inf or nan)
//   integer  atoi of the text (strtol in base 10, cut to an int)
//   corner   the -std corner (wavefront.h: a sign, then digits, at the very
//            start of the word)
//
// Only the digits that can still change the value are kept. A decimal's
// value, correctly rounded, is decided by its first 767 significant digits
// and whether any digit after them is not 0: every value halfway between
// two doubles (and the one where the doubles end) has at most 767
// significant digits, so a text that agrees with another in its first
// `keptdigits` and in having a non-zero digit after them lies between the
// same two halfway values. So the digits past them are replaced by one
// digit 1 when any of them is not 0, and dropped when all are. The same for
// hexadecimal digits (a double's 53 bits and the halfway bit lie within the
// first 15 of them), and leading zeros, which change nothing, are dropped.
// The exponent is kept as one number, held where any larger one would give
// the same infinity or zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace framepeek {

enum class NumberKind { real,
                        integer,
                        corner };

// Significant digits kept of a decimal and of a hexadecimal number.
constexpr int keptdigits = 800;
constexpr int kepthexdigits = 32;

struct NumberText {
    NumberKind kind = NumberKind::real;
    int state = 0;
    bool negative = false;
    bool sticky = false;  // a digit past the kept ones was not 0
    std::string digits;   // the significant digits kept
    int64_t scale = 0;    // value = digits x base^scale x base^exponent (base 10, or 2 for hexadecimal)
    int64_t exponent = 0;
    bool exponentnegative = false;
    int matched = 0;  // letters of "inf" or "nan" matched so far
    // The n-char sequence of "nan(...)", read as the C library reads it:
    // an unsigned number in base 16 ("0x"), 8 (a leading 0) or 10.
    uint64_t payload = 0;
    int payloadbase = 0;
    int payloadchars = 0;
    bool payloadwhole = true;  // every character of the sequence a digit of the base
    bool payloadused = false;  // a ")" closed the sequence
};

void startnumber(NumberText& n, NumberKind kind);

// Takes the next bytes of the text; returns how many it took: fewer than
// `len` once the number has ended at the byte after them, whose bytes and
// those after it no longer change the value.
size_t morenumber(NumberText& n, const char* data, size_t len);

// Appends the short text: no blank, no "#" at its start, no line end.
void endnumber(const NumberText& n, std::string& out);

}  // namespace framepeek
