// A line too long to hold, read a piece at a time and given back as a short
// text that the loader reads as it would have read the whole line: the same
// counts, records and trace. What is kept is what can still change the
// reading, under the rules in force:
//
// By the first character (the default): a line that is no vertex, face or
// comment keeps that character. A vertex or face line keeps its first
// character and, when it has three spaces, the numbers that begin at them
// (numbertext.h), one space before each; everything else in it is read by
// no one. A line with fewer than three spaces keeps its first character:
// it is counted, and left out of the store.
//
// By the ordinary Wavefront rules (-std): a vertex keeps its first three
// numbers; a face keeps every corner, each as its number, and is written as
// several lines of at most `fancorners` corners, the first corner and the
// last one written again at the start of each further line, which fan into
// the same triangles in the same order; any other statement keeps nothing.
//
// A comment line, by either rules, keeps its "#" and each marker it carries
// (the keyword, the byte after it, at most `markerbytes` bytes of its name
// and the ">"): a name of at most `markerbytes` bytes is traced whole, a
// longer one cut, to at most that many.
#pragma once

#include "numbertext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace framepeek {

enum class Rules { firstchar,
                   standard };

constexpr size_t markerbytes = 256 << 10;
constexpr int fancorners = 1024;

// The first "<object" or "<surface" of a line, and what is kept of it.
struct Marker {
    std::string_view keyword;
    size_t matched = 0;  // bytes of the keyword that end the bytes read
    bool found = false;
    bool closed = false;  // the ">" after it was read
    bool cut = false;     // name bytes past markerbytes were dropped (known once closed)
    int64_t at = 0;       // its place in the line
    std::string piece;    // the keyword and what is kept after it
};

struct LongLine {
    Rules rules = Rules::firstchar;
    int phase = 0;
    int64_t taken = 0;      // bytes of the line read so far
    char kind = 0;          // 'v', 'f', '#', or 0 for a line that keeps nothing more
    char first = 0;         // the line's first byte (first-character rules)
    int fields = 0;         // spaces that begin a field, or words read
    bool innumber = false;  // a number is being read
    NumberText number;
    std::string kept;  // the numbers kept so far, each after a space
    // -std faces: the corners of the line being written, its first corner
    // and the last one read.
    int corners = 0;
    std::string firstcorner, lastcorner;
    Marker markers[2];
};

void startlong(LongLine& l, Rules rules);

// Takes the next bytes of the line, none of them a line end. Appends to
// `out` the lines of a face that are complete, each ended by '\n'.
void morelong(LongLine& l, const char* data, size_t len, std::string& out);

// Appends the rest of the short text, without a line end.
void endlong(LongLine& l, std::string& out);

// The short text of a whole line, for tests.
std::string shortline(std::string_view line, Rules rules);

}  // namespace framepeek
