// A picture in memory as a binary PPM holds its pixels: `height` rows of
// `width` pixels from the top down, red, green, blue a byte each, with no
// gap between rows. The frame is one (800 x 600), and so is its
// reduction for -size.
#pragma once

namespace framepeek {

struct RgbImage {
    int width;
    int height;
    const unsigned char* pixels;
};

// The same with a fourth byte a pixel, its alpha: 0 transparent, 255
// opaque, the colour not multiplied by it (a PNG's RGBA).
struct RgbaImage {
    int width;
    int height;
    const unsigned char* pixels;
};

// One colour, a byte a channel.
struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The frame's background, cream. No model is drawn in it: every colour the
// outlines and the shaded view use has a red below 255 (the tests hold every
// one of them to that), so under -clear a pixel of this colour is one that
// nothing was drawn on.
constexpr Rgb background = {255, 255, 192};

}  // namespace framepeek
