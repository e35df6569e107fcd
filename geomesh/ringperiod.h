// Rings of points. Every generated solid is ring after ring of the same
// plane points, one height after another, so a vertex's x and y mostly come
// back one ring later, bit for bit. The object writer then copies the text
// of a point's x and y from the ring before (repeatedtext.h), and the
// viewer its turn about z (framepeek/view/view.h); both find the ring's size
// here.
#pragma once

#include "mesh.h"

#include <cstddef>
#include <cstring>

namespace geomesh {

// x and y compared as bits, not as numbers: -0 is not 0, and a NaN comes
// back only with the same bits.
inline bool sameplane(const Vertex& a, const Vertex& b)
{
    static_assert(offsetof(Vertex, y) == sizeof(double), "x and y lie side by side");
    return std::memcmp(&a.x, &b.x, 2 * sizeof(double)) == 0;
}

// Longest period looked for. The biggest gears users make have rings of
// tens of thousands of points; what the writer and the turn keep of one
// period takes 48 and 40 bytes a vertex, 24 and 20 MiB at this length.
constexpr int maxperiod = 1 << 19;

// The distance from vertex 1 to the next vertex with the same x and y bits,
// up to maxperiod; 0 when there is none. Vertex 0 may be a pole or a centre
// that never comes back (cylinder, sphere); vertex 1 starts a ring in every
// generated solid.
int findperiod(const Vertex* v, int n);

// The same search over vertices handed over a batch at a time, in order
// from vertex 0, for a caller that never holds them all.
struct PeriodSearch {
    Vertex second{};    // vertex 1, once seen
    int next = 0;       // the number of the next vertex to look at
    int period = 0;     // found so far; 0: none
    bool done = false;  // the period is found, or no later vertex could give one
};

// Looks at the next `count` vertices, v[0] being vertex search.next.
void searchperiod(PeriodSearch& search, const Vertex* v, int count);

}  // namespace geomesh
