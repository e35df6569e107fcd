// The one walk over the lines of some bytes that every pass takes: a line
// begins at the first byte and after each line end that is not the last
// byte; a last line without its line end is a line all the same. What ends
// a line (a '\n', or under -std a '\r' too) is the caller's to find.
#pragma once

#include <cstddef>

namespace framepeek {

// Calls `line`(p, end) for the line that begins at each p, in order;
// `line` handles it and returns its end: its line end, or `end` for a last
// line without one.
template <typename Line>
void walklines(const char* data, size_t len, Line line)
{
    const char* const end = data + len;
    for (const char* p = data; p < end;) {
        const char* eol = line(p, end);
        if (eol == end)
            return;
        p = eol + 1;
    }
}

}  // namespace framepeek
