// The object writer's number formatter against snprintf("%.6g") on any
// eight bytes taken as a double: they must agree byte for byte.
#include "numformat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double v;
        std::memcpy(&v, data + at, sizeof v);
        char ours[numformatmax + 1], libc[64];
        *putdouble(ours, v) = '\0';
        std::snprintf(libc, sizeof libc, "%.6g", v);
        if (std::strcmp(ours, libc) != 0) {
            std::fprintf(stderr, "%a: ours %s, snprintf %s\n", v, ours, libc);
            std::abort();
        }
    }
    return 0;
}
