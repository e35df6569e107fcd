// The binary STL file, the form that printers' slicers and CAD tools read
// first. All numbers little-endian:
//
//   80 bytes   the header: stlheader below, padded with NUL bytes
//    4 bytes   the number of faces, unsigned
//   50 bytes   for each facet, the mesh's faces in their order as
//              facetplan.h plans them (those of no area left out, a closed
//              solid's turned to face outwards): its normal, then its
//              corners a, b and c, each as three 32-bit floats x, y, z;
//              then a 2-byte attribute, always 0
//
// The normal follows the facet's winding as written: (b - a) x (c - a),
// divided by its length; it is (0, 0, 0) where that length does not come out
// as a finite number above 0. Normal and corners are worked out in double and
// each rounded to the nearest float once, at the end; a corner's -0 is
// written as +0.
#pragma once

#include "objectfile.h"

#include <string>
#include <string_view>

namespace solidforge {

using namespace geomesh;

// The header's text. It must not begin with "solid", the word by which
// readers tell an STL file in text, so the program's name, which does
// begin so, comes later. STL has no units; slicers take millimetres, as
// the generator does.
inline constexpr std::string_view stlheader = "binary STL from solidforge, units mm";

// A name ending in ".stl", in any letter case ("G.STL", "g.Stl").
bool stlname(const std::string& name);

// Writes the faces of `mesh` to `path` as a binary STL file, replaced as
// safely as the object file. Never throws: memory that cannot be had for
// the buffer or the plan gives Written::nomemory.
Written writestl(const std::string& path, const Mesh& mesh, const OutFileOptions& options = {});

}  // namespace solidforge
