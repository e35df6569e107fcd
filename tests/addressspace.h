// What a forked child needs before it runs under an address-space limit
// (RLIMIT_AS): its stack mapped deep enough beforehand, and the address
// space it has mapped so far, to set the limit from; and its resident size,
// to measure its growth from (a forked child starts at its parent's size).
#pragma once

#include <cstddef>
#include <cstdio>
#include <unistd.h>

// The stack mapped deep enough for the writer's frames before the limit
// is set: a stack that cannot grow faults instead of reporting.
inline void growstack()
{
    volatile char deep[256 << 10];
    for (size_t i = 0; i < sizeof deep; i += 4096)
        deep[i] = 0;
}

// The address space this process has mapped now (`field` 0) or holds
// resident (`field` 1), in bytes.
inline long long statmbytes(int field)
{
    long long pages[2] = {0, 0};
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%lld %lld", &pages[0], &pages[1]) != 2)
            pages[0] = pages[1] = 0;
        std::fclose(f);
    }
    return pages[field] * sysconf(_SC_PAGESIZE);
}

inline long long mappedbytes()
{
    return statmbytes(0);
}

inline long long residentbytes()
{
    return statmbytes(1);
}
