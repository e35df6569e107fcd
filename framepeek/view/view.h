// The view: what every point of the picture goes through, the model's
// vertices and the grid's corners alike. A point is turned by the view
// angles (rotate, polar.h), then corrected for perspective.
#pragma once

#include "mesh.h"

namespace framepeek {

using namespace geomesh;

// The view's angles in whole degrees (stored as doubles), each turn about
// an axis of the model: z first, then x, then y; and the viewing distance
// of the perspective correction, 0 for none.
struct View {
    double rotz = 45;
    double rotx = 33;
    double roty = 0;
    double perspective = 1500;
};

// The point as the view shows it: turned by the view angles, then corrected
// for perspective.
Vertex viewpoint(const View& view, double x, double y, double z);

// The point scaled in x and y by (perspective + z) / perspective, so that
// what lies towards the viewer (positive z) grows. A perspective of 0 leaves
// the point as it is.
Vertex persp(double perspective, double x, double y, double z);

// Every vertex of v[0, n) replaced by viewpoint() of it, bit for bit. Two
// vertices at a time, so that the library calls of neighbours overlap; the
// turn about z of a point whose x and y came one ring earlier
// (ringperiod.h) taken from that earlier point; and a point met before
// with the same bits (an STL file's corners) given that point's turn. In a
// PLAIN_PATHS build, viewpoint() of each in turn.
void viewturn(const View& view, Vertex* v, int n);

// The trace line of vertex n (1-based): the point as read and as turned,
// "Vertex 1 added : 1,2,3 (0.5,2.1,3)".
void tracevertex(int n, const Vertex& read, const Vertex& turned);

// The turn stage of a run: every point of the mesh through the view
// (viewturn); with `trace` (-v) one after the other, each traced.
void turnmodel(Mesh& mesh, const View& view, bool trace);

}  // namespace framepeek
