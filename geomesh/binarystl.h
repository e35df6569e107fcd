// A mesh's faces as a binary STL file, the form that printers' slicers
// and CAD tools read first. All numbers little-endian:
//
//   80 bytes   the header: the caller's text, padded with NUL bytes
//    4 bytes   the number of faces, unsigned
//   50 bytes   for each face in the mesh's order: its normal, then its corners
//              a, b and c, each as three 32-bit floats x, y, z; then a
//              2-byte attribute, always 0
//
// The normal follows the face's winding as written: (b - a) x (c - a),
// divided by its length. A face of no area has the normal (0, 0, 0), and so
// has one whose length does not come out as a finite number. Normal and
// corners are worked out in double and each rounded to the nearest float
// once, at the end; a corner's -0 is written as +0, so that the corners of
// one place have the same bytes, which is how readers join facets. Every
// face must name vertices of the mesh.
#pragma once

#include "objectfile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace geomesh {

// How a face of the mesh is written.
enum class Facet : uint8_t {
    leftout,  // not at all
    kept,     // as stored: a, b, c
    turned,   // the other way round: a, c, b
};

// Which faces are written and how: one Facet for each face of the mesh,
// and how many are not left out.
struct FacetWays {
    const Facet* ways = nullptr;  // none: every face kept
    int64_t written = 0;
};

// Writes the faces of `mesh` to `path`, replaced as safely as the object
// file, under `header` (at most 80 bytes; it should not begin with
// "solid", the word by which readers tell an STL file in text). Never
// throws.
Written writebinarystl(const std::string& path, const Mesh& mesh, std::string_view header, FacetWays facets = {},
                       const OutFileOptions& options = {});

// The same, left under its temporary name for the caller to put in place
// or drop, as stageobject (objectfile.h) leaves the object file.
Written stagebinarystl(OutFile& out, const std::string& path, const Mesh& mesh, std::string_view header,
                       FacetWays facets = {}, const OutFileOptions& options = {});

}  // namespace geomesh
