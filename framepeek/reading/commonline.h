// The common vertex and face lines ("v x y z" and "f a b c", one space
// before each number, nothing after the third but the line's end), read in
// one pass eight digits at a time. A line in any other form, or a number
// that needs more than the shortest route, is left to the field conversions
// (numparse.h); what is read here is what they would read.
#pragma once

namespace framepeek {

// The line that begins at `line` (its first byte "v" or "f"), in bytes that
// run on to `end`: the three numbers and the line's end (its '\n', or `end`
// for a last line without one); nullptr when the line is not in the common
// form. Reads no byte at or past `end`.
const char* commonvertex(const char* line, const char* end, double xyz[3]);
const char* commonface(const char* line, const char* end, int abc[3]);

}  // namespace framepeek
