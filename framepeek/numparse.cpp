#include "numparse.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Longest number text the quick route is trusted with; longer digit strings
// go through the C library.
constexpr std::ptrdiff_t quickmax = 32;

bool isdigit(char c)
{
    return c >= '0' && c <= '9';
}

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
    if (isdigit(*d) || (fraction && *d == '.'))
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

}  // namespace

double fieldatof(const char* first, const char* last)
{
    if (const char* s = quickstart(first, last, true)) {
        double v;
        auto [end, ec] = std::from_chars(s, last, v);
        if (ec == std::errc() && end - s <= quickmax)
            return v;
    }
    return std::atof(cstring(first, last));
}

int fieldatoi(const char* first, const char* last)
{
    if (const char* s = quickstart(first, last, false)) {
        long v;
        auto [end, ec] = std::from_chars(s, last, v);
        if (ec == std::errc())
            return static_cast<int>(v);
    }
    return std::atoi(cstring(first, last));
}
