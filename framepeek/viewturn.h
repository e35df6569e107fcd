// Turning the whole store into view coordinates at once: a vertex ends
// exactly as viewpoint() leaves it, bit for bit, but the library calls of
// neighbouring vertices overlap and the turn about z of a point whose (x, y)
// came one period earlier is taken from that earlier point.
#pragma once

#include "mesh.h"

#include <cstddef>
#include <vector>

namespace framepeek {

// Longest period, in vertices, whose turns about z are remembered: ring
// after ring of a generated solid repeats its (x, y), and the biggest
// gears users make have rings of tens of thousands of points.
constexpr size_t maxperiod = size_t{1} << 19;

// Every vertex of v[0, n) replaced by viewpoint() of it, with the view
// settings as they stand, except those whose view point holds a NaN (the
// sign a NaN takes depends on how the compiler laid out the code) and the
// last of an odd count: those stay as read and their positions are added to
// `plain`, for the caller to turn the way the store was always turned.
void viewturn(Vertex* v, size_t n, std::vector<size_t>& plain);

// The number of vertices after which the (x, y) of v[0] first comes again,
// bit for bit, within maxperiod; 0 when it does not.
size_t findperiod(const Vertex* v, size_t n);

}  // namespace framepeek
