// The wire view's vertex markers: a square of side 2 units about every
// vertex, drawn as drawrect draws it (raster.h), all in one colour and with
// nothing else drawn between the first marker and the last. A marker whose
// outline sets the same runs as one drawn before it would set bytes that
// already hold its colour, so leaving it out changes no byte of the frame.
#pragma once

#include "mesh.h"
#include "raster.h"

namespace framepeek {

using namespace geomesh;

// Every marker but the repeats of one drawn before that lies wholly inside
// the frame, found in a map of the frame's pixels by the few truncated
// coordinates that fix its pixels, without working out its outline: dense
// meshes repeat most of theirs. In a PLAIN_PATHS build, and for a few
// markers, drawvertexmarkersplain().
void drawvertexmarkers(Frame& frame, const Vertex* points, int count, const Colour& colour);

// Every marker but one whose outline is that of the marker just drawn: the
// plain twin of drawvertexmarkers().
void drawvertexmarkersplain(Frame& frame, const Vertex* points, int count, const Colour& colour);

}  // namespace framepeek
