// The picture reduced for -size N: the 800 x 600 frame made to fit N x N
// pixels, keeping its 4:3 shape, each pixel of the reduction the mean of the
// frame pixels it covers, so that thin lines are smoothed rather than lost.
//
// The reduction is N pixels wide and 3N/4 high, rounded to the nearest
// whole pixel with halves up ((3N + 2) / 4: 256 gives 256 x 192, 17 gives
// 17 x 13). Its pixel (i, j) covers the part of the frame from x = 800 i / W
// to 800 (i + 1) / W and from y = 600 j / H to 600 (j + 1) / H, which cuts
// through frame pixels where W does not divide 800 or H does not divide 600;
// each frame pixel counts with the area of it that lies inside. In whole
// numbers: a frame column c spans c W to (c + 1) W and a reduction column i
// spans 800 i to 800 (i + 1), so a frame pixel weighs the overlap of the
// columns times the overlap of the rows, and the weights of one reduction
// pixel add up to 800 x 600 = 480000. Each of its bytes is then
// (sum of weight x byte + 240000) / 480000 in integers: the mean rounded to
// the nearest, halves up, the same on every machine.
#pragma once

#include "rgbimage.h"

#include <string_view>

namespace framepeek {

constexpr int smallestsize = 16;  // the least N; below it a thumbnail shows nothing

// A -size value as a number: decimal digits and nothing else, a number past
// the range of an int counting as the largest int. -1 for any other text,
// the empty one and signed numbers included.
int readsize(std::string_view text);

// The reduction's width and height for an N from smallestsize up; from
// 800 up the frame as it is.
struct ImageSize {
    int width;
    int height;
    bool operator==(const ImageSize&) const = default;
};
ImageSize shrunksize(int n);

// The frame reduced to `size` (one that shrunksize gave) into `out`, which
// takes size.width x size.height x 3 bytes.
void shrinkframe(const unsigned char* frame, ImageSize size, unsigned char* out);

// -clear: the frame reduced to `size` with an alpha, into `out`, which takes
// size.width x size.height x 4 bytes. A frame pixel of colour `clear` is
// background and covers nothing; every other covers its area. Over the
// same weights as above, a reduction pixel's alpha is its covered weight
// C times 255 over the whole weight, rounded to the nearest, halves up: the
// share of it the model covers. Its colour is the mean of the covered frame
// pixels alone, (sum of weight x byte + C / 2) / C, so that the background's
// colour does not bleed into the model's edges (the colour as a
// premultiplied mean would give it, divided by the alpha, without the
// alpha's rounding). A pixel that nothing covers keeps `clear` with alpha 0.
void shrinkclear(const unsigned char* frame, Rgb clear, ImageSize size, unsigned char* out);

}  // namespace framepeek
