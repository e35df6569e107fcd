/*
 * Overwrites each vertex with its quarter-turned copy.
 */
#include "upright.h"

namespace framepeek {

void uprightall(Vertex* v, int n)
{
    // An n of 0 or less changes nothing.
    for (int i = 0; i < n; ++i)
        v[i] = upright(v[i]);
}

}  // namespace framepeek
