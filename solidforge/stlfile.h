// The generator's binary STL file: the mesh's faces as binarystl.h writes
// them, in the order and the ways facetplan.h plans them (those of no area
// left out, a closed solid's turned to face outwards).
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
