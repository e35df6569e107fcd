// Which faces of the mesh the STL file writes, and which way round, so
// that a slicer takes the solid without repair. The object file keeps every
// face as it is; only the STL is planned.
//
// Points are taken as the STL writes them, as 32-bit floats (-0 and +0 the
// same point), so that points of one place count as one point even where
// the mesh holds them twice (a bore shrunk to the axis).
//
// - A face of no area is left out: two of its corners are one point, or the
//   cross product of its corners, worked out in double from the floats, is
//   zero.
// - The faces left are taken in parts joined across shared edges, met in
//   the mesh's order and paired as they come: an edge's second face is joined to
//   its first, a third starts the edge anew. Edges are paired first by their
//   points' numbers, which finds nearly every pair at little cost, then the
//   edges left over by their points' places, which joins the faces whose
//   shared points are stored twice. A part is closed when every edge of its
//   faces found its second face and the faces can be wound alike across
//   all of them. A closed part is wound alike, starting from its first face
//   in the mesh's order, and then turned round as a whole when its enclosed
//   volume comes out negative, so that every face faces outwards. A part
//   that is not closed keeps the winding of the mesh.
//
// Everything but the volume's sign is worked out on the places' bits and
// the faces' numbers, and the volume is summed in the mesh's order, so the plan
// is the same on every run.
#pragma once

#include "binarystl.h"
#include "mesh.h"

#include <cstdint>
#include <vector>

namespace solidforge {

using namespace geomesh;

struct FacetPlan {
    std::vector<Facet> facets;  // one for each face of the mesh (binarystl.h); leftout: no area
    int64_t written = 0;        // the faces not left out
};

// The plan for the faces of `mesh`. Throws std::bad_alloc when its tables
// cannot be had.
FacetPlan planfacets(const Mesh& mesh);

}  // namespace solidforge
