// The shaded view (-shade): a second renderer over the same turned points
// as the outline. Every face is filled (which pixels: shadecover.h) in one
// flat colour lit by a light at the viewer, and a depth buffer over the
// frame keeps, in each pixel, the nearest face. Nearer is a greater z: the
// viewer looks from +z down onto the x-y plane of the picture, where the
// perspective correction makes points of greater z grow, and where a face
// whose corners run counter-clockwise (positive area) shows its front. A
// pixel's depth is that of the face's plane through its three corners at
// the pixel's centre; on equal depth the face earlier in the file stays.
//
// The work is bounded: filling a face costs one unit for every row of its
// box and one for every pixel it covers, and once shadebudget units are
// spent the faces still to come are drawn as their outlines, on top, in the
// outline's colours; so are faces with a corner out of the exact
// arithmetic's reach. The same faces are cut on every run. The outlines
// have a bound of their own (shadebounds.h), past which the run ends.
#pragma once

#include "mesh.h"
#include "raster.h"

#include <cstdint>

namespace framepeek {

using namespace geomesh;

// Units of pixel work the filling may spend: 2^26, about 140 times the
// frame's 480,000 pixels. Beyond what a dense model needs (the two
// 10-million-face reference meshes take about 24 and 1.3 million, most of
// it the rows of slivers); it bounds the filling of a hostile file of large
// faces to about a tenth of a second, and the faces after the cut are left
// to the outlines' own bound (shadebounds.h).
constexpr int64_t shadebudget = int64_t{1} << 26;

// Corners whose z lies this far from 0 are beyond reach too: the depth
// plane's slopes then stay finite doubles.
constexpr double depthreach = 0x1p60;

// One colour of a ramp, a byte a channel.
struct Tint {
    unsigned char r, g, b;
    bool operator==(const Tint&) const = default;
};

// A ramp of 256 levels from `dark` (level 0, a face seen edge-on) to
// `bright` (level 255, a face square to the view), each channel
// dark + (bright - dark) * level / 255, rounded down.
struct Ramp {
    Tint dark;
    Tint bright;
};

// The ramp of faces that show their front: from a quarter of the render
// type's front colour to halfway from it to white (silver 48 ... 223, slate
// 16 ... 159, blue (0, 0, 63) ... (127, 127, 255)), each channel rounded
// down.
Ramp frontramp(const Colour& front);

// Faces turned away, in every render type: a dark brick red, at every level
// darker (a smaller sum of the channels) than every front ramp and unlike
// all of them, so that the inside of an open mesh or an inside-out one
// tells at a glance.
constexpr Ramp backramp = {{24, 10, 8}, {144, 72, 56}};

Tint rampcolour(const Ramp& ramp, int level);

// The brightness of a face with these corners (view coordinates): the
// cosine of the angle between its normal n = (p2 - p1) x (p3 - p1) and the
// view direction (0, 0, 1), |n.z| / |n|, times 256, rounded down, at most
// 255; 0 when the corners span no area. Only products, sums, one square
// root and one quotient, each rounded as IEEE prescribes, so the same
// bits on every build.
int facelevel(const Vertex& p1, const Vertex& p2, const Vertex& p3);

// What the filling spent, the first face that the budget left to its
// outline (`faces` when none was), and how many faces before it were left
// to their outlines for a corner beyond reach; then the outline work spent
// after the filling (shadebounds.h), and whether the next face would have
// taken it past its bound, which leaves the picture unfinished: the run
// then ends without it.
struct ShadeWork {
    int64_t spent;
    int cutat;
    int beyond;
    int64_t outlined = 0;
    bool overrun = false;
};

// Draws every face of the mesh that names its vertices, into the frame over
// what it holds: filled, front faces in frontramp(front), turned away ones
// in backramp; then the outlines of the faces that were not filled, and
// with `edges` (the wire view) the edges of every filled face that shows in
// at least one pixel, edges in `front`, or `back` for a face turned away.
// With `trace` (-v) each face's first corner is written on standard output,
// as the outline's drawing does. The outlines stop where their work would
// pass its bound for an input of `inputbytes` (shadebounds.h,
// ShadeWork::overrun).
ShadeWork drawshaded(Frame& frame, const Mesh& mesh, const Colour& front, const Colour& back, bool edges,
                     int64_t inputbytes = 0, bool trace = false);

}  // namespace framepeek
