// The object writer's number formatters against snprintf on any eight bytes:
// taken as a double they must print as "%.6g" does, and each half of them,
// taken as an int, as "%d" does, byte for byte.
#include "numformat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace geomesh;

namespace {

void checkdouble(double v)
{
    char ours[numformatmax + 1], libc[64];
    *putdouble(ours, v) = '\0';
    std::snprintf(libc, sizeof libc, "%.6g", v);
    if (std::strcmp(ours, libc) != 0) {
        std::fprintf(stderr, "%a: ours %s, snprintf %s\n", v, ours, libc);
        std::abort();
    }
}

void checkint(int v)
{
    char ours[numformatmax + 1], libc[64];
    *putint(ours, v) = '\0';
    std::snprintf(libc, sizeof libc, "%d", v);
    if (std::strcmp(ours, libc) != 0) {
        std::fprintf(stderr, "%d: ours %s\n", v, ours);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double v;
        std::memcpy(&v, data + at, sizeof v);
        checkdouble(v);
        int halves[2];
        std::memcpy(halves, data + at, sizeof halves);
        checkint(halves[0]);
        checkint(halves[1]);
    }
    return 0;
}
