// A picture in memory as a binary PPM holds its pixels: `height` rows of
// `width` pixels from the top down, red, green, blue a byte each, with no
// gap between rows. The frame buffer is one (800 x 600), and so is its
// reduction for -size.
#pragma once

namespace framepeek {

struct RgbImage {
    int width;
    int height;
    const unsigned char* pixels;
};

}  // namespace framepeek
