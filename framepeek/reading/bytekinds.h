// The kinds of byte the readers tell apart, each by one fixed rule: never
// by the C library's classification, whose answers follow the locale and
// whose names these would shadow.
#pragma once

namespace framepeek {

// '0' to '9'.
inline bool decimaldigit(char c)
{
    return c >= '0' && c <= '9';
}

// What strtod and strtol skip before a number in the "C" locale: a space,
// '\t', '\n', '\v', '\f' or '\r'.
inline bool leadingspace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What separates the words of a line under -std (wavefront.h): a space or a
// tab, and a carriage return, which ends the line where the line walk sees
// it but reads as a blank to a function handed a line with one inside. A
// table, so that telling a blank takes one load and no branch.
struct ByteTable {
    bool is[256] = {};
};

inline constexpr ByteTable wordblanks = [] {
    ByteTable t;
    t.is[static_cast<unsigned char>(' ')] = true;
    t.is[static_cast<unsigned char>('\t')] = true;
    t.is[static_cast<unsigned char>('\r')] = true;
    return t;
}();

inline bool wordblank(char c)
{
    return wordblanks.is[static_cast<unsigned char>(c)];
}

}  // namespace framepeek
