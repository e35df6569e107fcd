// The four shape builders. Each reads the settings, sizes and fills the mesh
// store with 0-based faces and prints its summary line on standard output.
#pragma once

#include <cstdint>

namespace solidforge {

// What a builder made of the settings it was given.
enum class Build {
    done,       // the store holds the solid
    badcounts,  // the facet or tooth counts make no mesh; nothing printed
    nomemory,   // the store could not be allocated; nothing printed
};

Build mksphere();
Build mkcylinder();
Build mktube();
Build mkgear();

// Allocates the store for counts worked out in 64 bits: badcounts when they
// are negative or do not fit an int, nomemory when the allocation fails.
// Every index and count a builder works out in int afterwards is below the
// store's counts, and so cannot overflow. A store of no points leaves the
// user's counts unbounded (fach 0 with two billion rings, facv -1 with two
// billion points a ring): the builders then neither step through them nor
// multiply them in int.
Build sizestore(int64_t nverts, int64_t nfaces);

// a * b for non-negative counts, saturating instead of overflowing, so that a
// count too big for the store is refused rather than wrapped.
inline int64_t countproduct(int64_t a, int64_t b)
{
    int64_t r;
    return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

}  // namespace solidforge
