// -fill: the model's picture made to fill the frame. Unlike -fit, which
// sizes the model before the turn, the fill works on the points as the view
// left them (turned, then corrected for perspective), so it sizes the
// picture itself: the box of the drawn points, in x and y, is centred on the
// frame's centre and scaled by one factor until it spans 90 % of the frame
// in its limiting direction (240 of the 266.7 units across, or 180 of the
// 200 units up), which leaves an even margin of 5 % of the frame on both
// sides in that direction and a wider, equally even one in the other. z is
// moved and scaled alike, so that faces keep their depth order and their
// light. The grid goes through the same map, so the model still stands on
// it.
//
// Kept exact and deterministic: the box, its centre and the factor are
// worked out from halves as -fit does (fit.h), the same bits on every build.
// Refused: points with an infinite or NaN coordinate take no part in the
// box (they are mapped all the same and land where the raster puts them).
// The degenerate cases leave the size alone: no drawn finite point, or all
// of them on one spot in the picture (a single point, a needle seen end on),
// is scale 1, centred on that spot (or on the origin when there is none);
// a box so small that its factor is no finite double is centred at its own
// size. Where only one direction has an extent (a needle across the view),
// that direction decides. There is never a division by zero or a NaN made
// from finite points.
#pragma once

#include "mesh.h"

#include <string>

namespace framepeek {

using namespace geomesh;

// Each point becomes ((x - centre.x) * scale, (y - centre.y) * scale,
// (z - centre.z) * scale).
struct Fill {
    double scale;
    Vertex centre;
};

// The half-extents, in view units, that the filled box gets at most: 90 % of
// the frame's half-width (400 / 3 units) and half-height (100 units).
constexpr double fillhalfwidth = 120;
constexpr double fillhalfheight = 90;

// Which points are drawn: every vertex when the vertex markers are, else the
// corners of the faces that name vertices of the mesh (mesh.h).
struct DrawnPoints {
    const Vertex* points;
    int count;
    const Face* faces;
    int nfaces;
    bool allpoints;
};

// The fill of the drawn points whose three coordinates are all finite:
// findfillnamed(), or in a PLAIN_PATHS build findfillplain().
Fill findfill(const DrawnPoints& drawn);

// The faces' corners as a set: each vertex that a face names taken once,
// in the order of the points, whichever faces name it and however often.
// Falls back on findfillplain() where the memory for the marks cannot be
// had.
Fill findfillnamed(const DrawnPoints& drawn);

// Every corner of every face in turn, as often as faces name it: the plain
// twin.
Fill findfillplain(const DrawnPoints& drawn);

// One point through the fill.
Vertex filled(const Fill& fill, const Vertex& p);

// Every point of points[0, count) through the fill.
void applyfill(const Fill& fill, Vertex* points, int count);

// The line the composition writes under -fill unless quiet,
// "Fill: scale S about X,Y,Z", numbers with six significant digits, a zero
// without its sign, no newline.
std::string fillline(const Fill& fill);

}  // namespace framepeek
