// -fit: the model moved and scaled so that it fills the picture at any
// angles. The box that holds the finite points gets its centre on the origin
// and a diagonal of 180 units: turned, the model then lies within 90 units
// of the origin, 270 pixels, which the 800 x 600 frame holds with the
// perspective's few per cent to spare, beside the 200-unit grid.
#pragma once

#include "mesh.h"

#include <string>

namespace framepeek {

using namespace geomesh;

// Each point becomes ((x - centre.x) * scale, (y - centre.y) * scale,
// (z - centre.z) * scale). Scale 1 about the origin leaves it as it is.
struct Fit {
    double scale;
    Vertex centre;
};

// The diagonal every fitted box gets.
constexpr double fitdiagonal = 180;

// The fit of the points whose three coordinates are all finite. Left as it
// is (scale 1 about the origin) when there is no such point or they all
// stand on one spot, or when the box is so small that its factor is no
// finite double.
Fit findfit(const Vertex* points, int count);

// Moves and scales every point, those with infinite or NaN coordinates too.
void applyfit(const Fit& fit, Vertex* points, int count);

// The line the load writes after the count line, "Fit: scale S about X,Y,Z",
// numbers with six significant digits, a zero without its sign, no newline.
std::string fitline(const Fit& fit);

// The fit stage of a run (-fit): the mesh's points fitted, by the box of
// the points as read and stood up, and the fit line unless quiet.
void fitmodel(Mesh& mesh, bool quiet);

}  // namespace framepeek
