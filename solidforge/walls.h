// The two-wall solid that the tube and the gear share. 2 * (facv + 1) rings
// of n points, ring after ring: the outer wall rises from z = 0 to h, the bore
// wall comes back down from h to 0, and quads join each ring to the next, the
// last back to the first, so that the top and bottom annuli close the solid.
#pragma once

#include "mesh.h"

// Point p of ring r (0 ... facv) of the outer wall, as the shape makes it.
using OuterPoint = Vertex (*)(int r, int p, int n);

// Fills the store, already sized for n points a ring, with both walls and
// their faces, tracing each step under `verbose`.
void buildwalls(int n, OuterPoint outer);
