#include "shrink.h"

#include "raster.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace framepeek {

namespace {

// How one frame column (or row) spreads over the reduction: all of it in
// `first` with weight `w0`, and the rest, `w1`, in the one after, where it
// straddles a border. A reduction pixel is never narrower than a frame
// pixel, so no frame pixel reaches a third.
struct Spread {
    int first;
    uint32_t w0;
    uint32_t w1;
};

// Frame position p of `frame` positions onto `reduced` positions, in units
// of 1 / (frame x reduced): p spans p reduced to (p + 1) reduced, position
// k of the reduction k frame to (k + 1) frame.
Spread spreadof(int p, int frame, int reduced)
{
    const int start = p * reduced, end = start + reduced;
    const int first = start / frame, cut = (first + 1) * frame;
    if (end <= cut)
        return {first, static_cast<uint32_t>(reduced), 0};
    return {first, static_cast<uint32_t>(cut - start), static_cast<uint32_t>(end - cut)};
}

constexpr int rowbytes = framewidth * 3;
constexpr uint32_t wholeweight = framewidth * frameheight;

// One frame row summed across: each reduction pixel's bytes weighted by the
// columns' overlaps. At most 255 x 800 a byte.
void sumrow(const unsigned char* row, const std::array<Spread, framewidth>& columns, uint32_t* sums)
{
    for (int c = 0; c < framewidth; ++c) {
        const Spread& s = columns[c];
        const unsigned char* px = row + c * 3;
        uint32_t* to = sums + s.first * 3;
        for (int k = 0; k < 3; ++k)
            to[k] += s.w0 * px[k];
        if (s.w1 != 0)
            for (int k = 0; k < 3; ++k)
                to[3 + k] += s.w1 * px[k];
    }
}

// A finished reduction row: every sum (at most 255 x 480000, inside 32
// bits) divided by the whole weight, rounded to the nearest, halves up.
void finishrow(const uint32_t* sums, int bytes, unsigned char* out)
{
    for (int n = 0; n < bytes; ++n)
        out[n] = static_cast<unsigned char>((sums[n] + wholeweight / 2) / wholeweight);
}

}  // namespace

int readsize(std::string_view text)
{
    if (text.empty())
        return -1;
    int n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return -1;
        const int digit = ch - '0';
        n = n > (INT_MAX - digit) / 10 ? INT_MAX : n * 10 + digit;
    }
    return n;
}

ImageSize shrunksize(int n)
{
    if (n >= framewidth)
        return {framewidth, frameheight};
    return {n, (3 * n + 2) / 4};
}

// Frame rows are taken in order; each reaches the reduction row of its
// spread's first and maybe the next, so two rows of sums are open at a time
// and the older is finished once a frame row no longer reaches it.
void shrinkframe(const unsigned char* frame, ImageSize size, unsigned char* out)
{
    std::array<Spread, framewidth> columns;
    for (int c = 0; c < framewidth; ++c)
        columns[c] = spreadof(c, framewidth, size.width);
    const int bytes = size.width * 3;
    std::array<uint32_t, rowbytes> across{};  // one frame row, summed across
    std::array<uint32_t, rowbytes> open[2]{};  // reduction rows `current` and `current + 1`
    int current = 0;
    for (int r = 0; r < frameheight; ++r) {
        const Spread down = spreadof(r, frameheight, size.height);
        if (down.first > current) {
            finishrow(open[0].data(), bytes, out + static_cast<size_t>(current) * bytes);
            open[0] = open[1];
            open[1].fill(0);
            current = down.first;
        }
        across.fill(0);
        sumrow(frame + static_cast<size_t>(r) * rowbytes, columns, across.data());
        for (int n = 0; n < bytes; ++n) {
            open[0][n] += down.w0 * across[n];
            open[1][n] += down.w1 * across[n];
        }
    }
    finishrow(open[0].data(), bytes, out + static_cast<size_t>(current) * bytes);
}

}  // namespace framepeek
