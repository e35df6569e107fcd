// A face as the outline draws it, for the outline view and for the shaded
// view's edges and outlines alike: the colour of a face's edges by its
// winding in the picture. Which faces can be drawn at all (their corners
// name vertices of the mesh) is mesh.h's cornersinstore.
#pragma once

#include "mesh.h"
#include "polar.h"
#include "raster.h"

namespace framepeek {

using namespace geomesh;

// Corners that run clockwise in the picture belong to a face turned away;
// an area of exactly 0 keeps the front side.
inline bool turnedaway(const Vertex& p1, const Vertex& p2, const Vertex& p3)
{
    return area(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y) < 0;
}

// The three edges of a face whose corners name vertices of `points`
// (cornersinstore), in `back` when it is turned away, else in `front`.
inline void drawedges(Frame& frame, const Vertex* points, const Face& f, const Colour& front, const Colour& back)
{
    const Vertex& p1 = points[f.a - 1];
    const Vertex& p2 = points[f.b - 1];
    const Vertex& p3 = points[f.c - 1];
    drawpoly(frame, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, turnedaway(p1, p2, p3) ? back : front);
}

}  // namespace framepeek
