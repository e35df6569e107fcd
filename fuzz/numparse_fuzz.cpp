// The loader's quick field conversions against atof and atoi of the same
// field as a C string (cut at its first NUL): the results must agree bit for
// bit, the sign of a NaN included. The first byte chooses whether the field
// gets the separating space in front that every field of a line has, so that
// the quick route is taken as often as it can be; the rest is the field.
#include "numparse.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    const bool spaced = data[0] & 1;
    const size_t len = size - 1 + spaced;

    // The field alone in an allocation of its exact size: a read past its
    // end is caught.
    std::unique_ptr<char[]> field(new char[len]);
    if (spaced)
        field[0] = ' ';
    std::memcpy(field.get() + spaced, data + 1, size - 1);
    const char* first = field.get();
    const char* last = first + len;

    std::string text(first, len);
    text.resize(std::strlen(text.c_str()));

    double quick = fieldatof(first, last);
    double libc = std::atof(text.c_str());
    if (bits(quick) != bits(libc)) {
        std::fprintf(stderr, "fieldatof(\"%s\") = %a, atof %a\n", text.c_str(), quick, libc);
        std::abort();
    }
    int quicki = fieldatoi(first, last);
    int libci = std::atoi(text.c_str());
    if (quicki != libci) {
        std::fprintf(stderr, "fieldatoi(\"%s\") = %d, atoi %d\n", text.c_str(), quicki, libci);
        std::abort();
    }
    return 0;
}
