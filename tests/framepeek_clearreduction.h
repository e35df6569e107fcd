// -clear's reduction worked out pixel by pixel from the frame, the
// reference the reduction and the pictures are held to: the area each frame
// pixel has inside the reduction pixel, in units of 1 / (W x H) of a frame
// pixel, counted where the frame pixel is not of colour `clear`; alpha the
// covered share of 255, rounded to the nearest, halves up, and the colour
// the mean of the covered pixels alone; a pixel nothing covers keeps
// `clear` with alpha 0.
#pragma once

#include "raster.h"
#include "rgbimage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace framepeek {

inline std::vector<unsigned char> clearreduction(const std::vector<unsigned char>& frame, Rgb clear, int w, int h)
{
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    auto overlap = [](long a0, long a1, long b0, long b1) { return std::max(0L, std::min(a1, b1) - std::max(a0, b0)); };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint64_t sums[3] = {}, covered = 0;
            for (int r = j * frameheight / h; r <= std::min(frameheight - 1, (j + 1) * frameheight / h); ++r)
                for (int c = i * framewidth / w; c <= std::min(framewidth - 1, (i + 1) * framewidth / w); ++c) {
                    const unsigned char* px = &frame[(static_cast<size_t>(r) * framewidth + c) * 3];
                    const long weight = overlap(long(c) * w, long(c + 1) * w, long(i) * framewidth,
                                                long(i + 1) * framewidth) *
                                        overlap(long(r) * h, long(r + 1) * h, long(j) * frameheight,
                                                long(j + 1) * frameheight);
                    if (weight == 0 || (px[0] == clear.r && px[1] == clear.g && px[2] == clear.b))
                        continue;
                    for (int n = 0; n < 3; ++n)
                        sums[n] += weight * px[n];
                    covered += weight;
                }
            unsigned char* o = &out[(static_cast<size_t>(j) * w + i) * 4];
            if (covered == 0) {
                o[0] = clear.r, o[1] = clear.g, o[2] = clear.b, o[3] = 0;
                continue;
            }
            for (int n = 0; n < 3; ++n)
                o[n] = static_cast<unsigned char>((sums[n] + covered / 2) / covered);
            o[3] = static_cast<unsigned char>((covered * 255 + 240000) / 480000);
        }
    return out;
}

}  // namespace framepeek
