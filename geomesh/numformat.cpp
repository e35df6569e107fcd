#include "numformat.h"

#include <charconv>

char* putdouble(char* p, double v)
{
    return std::to_chars(p, p + numformatmax, v, std::chars_format::general, 6).ptr;
}

char* putint(char* p, int v)
{
    return std::to_chars(p, p + numformatmax, v).ptr;
}
