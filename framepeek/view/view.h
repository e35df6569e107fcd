// The view: what every point of the picture goes through, the model's
// vertices and the grid's corners alike. A point is turned by the view
// angles (rotate, polar.h), then corrected for perspective.
#pragma once

#include "mesh.h"

namespace framepeek {

using namespace geomesh;

// The point as the view shows it: turned by the view angles, then corrected
// for perspective.
Vertex viewpoint(double x, double y, double z);

// The point scaled in x and y by (perspective + z) / perspective, so that
// what lies towards the viewer (positive z) grows. A perspective of 0 leaves
// the point as it is.
Vertex persp(double x, double y, double z);

// Every vertex of v[0, n) replaced by viewpoint() of it, with the view
// settings as they stand, bit for bit. Two vertices at a time, so that the
// library calls of neighbours overlap, and the turn about z of a point
// whose x and y came one ring earlier (ringperiod.h) taken from that
// earlier point; in a PLAIN_PATHS build, viewpoint() of each in turn.
void viewturn(Vertex* v, int n);

}  // namespace framepeek
