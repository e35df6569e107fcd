#include "shrink.h"

#include "raster.h"

#include <climits>
#include <cstdint>
#include <algorithm>
#include <cstring>

namespace framepeek {

namespace {

// How one frame row spreads over the reduction's rows: all of it in
// `first` with weight `w0`, and the rest, `w1`, in the one below, where it
// straddles a border. A reduction pixel is never shorter than a frame
// pixel, so no frame row reaches a third.
struct Spread {
    int first;
    uint32_t w0;
    uint32_t w1;
};

// Frame row r of `frame` rows onto `reduced` rows, in units of
// 1 / (frame x reduced): r spans r reduced to (r + 1) reduced, row j of the
// reduction j frame to (j + 1) frame.
Spread spreadof(int r, int frame, int reduced)
{
    const int start = r * reduced, end = start + reduced;
    const int first = start / frame, cut = (first + 1) * frame;
    if (end <= cut)
        return {first, static_cast<uint32_t>(reduced), 0};
    return {first, static_cast<uint32_t>(cut - start), static_cast<uint32_t>(end - cut)};
}

// The frame columns under one reduction column, in the same units: the
// first and the last only in part (weights wfirst and wlast), those between
// them whole (weight W, the reduction's width). A reduction pixel is wider
// than a frame pixel, so it always reaches two columns at least.
struct Cover {
    int first;
    int last;
    uint32_t wfirst;
    uint32_t wlast;
};

Cover coverof(int i, int reduced)
{
    const int start = i * framewidth, end = start + framewidth;
    const int first = start / reduced, last = (end - 1) / reduced;
    return {first, last, static_cast<uint32_t>((first + 1) * reduced - start),
            static_cast<uint32_t>(end - last * reduced)};
}

constexpr int rowbytes = framewidth * 3;
constexpr uint32_t wholeweight = framewidth * frameheight;

// One frame row summed across into the reduction's columns, at most
// 255 x 800 a byte: each frame pixel is read once, and the sums stay in
// registers until their column is done.
void sumrow(const unsigned char* row, const Cover* columns, int width, uint32_t* sums)
{
    const uint32_t whole = static_cast<uint32_t>(width);
    for (const Cover* cover = columns; cover != columns + width; ++cover, sums += 3) {
        const unsigned char* first = row + cover->first * 3;
        const unsigned char* last = row + cover->last * 3;
        uint32_t r = 0, g = 0, b = 0;
        for (const unsigned char* px = first + 3; px != last; px += 3)
            r += px[0], g += px[1], b += px[2];
        sums[0] = cover->wfirst * first[0] + whole * r + cover->wlast * last[0];
        sums[1] = cover->wfirst * first[1] + whole * g + cover->wlast * last[1];
        sums[2] = cover->wfirst * first[2] + whole * b + cover->wlast * last[2];
    }
}

// A finished reduction row: every sum (at most 255 x 480000, inside 32
// bits) divided by the whole weight, rounded to the nearest, halves up.
void finishrow(const uint32_t* sums, int bytes, unsigned char* out)
{
    for (int n = 0; n < bytes; ++n)
        out[n] = static_cast<unsigned char>((sums[n] + wholeweight / 2) / wholeweight);
}

// -clear's sums: red, green, blue and the covered weight of each reduction
// pixel, each at most 255 x 480000, inside 32 bits.
constexpr int clearsums = 4;

bool isclear(const unsigned char* px, Rgb clear)
{
    return px[0] == clear.r && px[1] == clear.g && px[2] == clear.b;
}

// One frame row summed across, the background's pixels left out. The sums
// are kept in locals until their column is done: a store through `sums`
// could change the frame's bytes as far as the compiler knows, so that each
// would be read again after it.
void sumclearrow(const unsigned char* row, Rgb clear, const Cover* columns, int width, uint32_t* sums)
{
    const uint32_t whole = static_cast<uint32_t>(width);
    for (int i = 0; i < width; ++i, sums += clearsums) {
        const Cover& cover = columns[i];
        uint32_t r = 0, g = 0, b = 0, covered = 0;
        for (int c = cover.first; c <= cover.last; ++c) {
            const unsigned char* px = row + c * 3;
            if (isclear(px, clear))
                continue;
            const uint32_t w = c == cover.first ? cover.wfirst : c == cover.last ? cover.wlast
                                                                                 : whole;
            r += w * px[0], g += w * px[1], b += w * px[2], covered += w;
        }
        sums[0] = r, sums[1] = g, sums[2] = b, sums[3] = covered;
    }
}

void finishclearrow(const uint32_t* sums, Rgb clear, int width, unsigned char* out)
{
    for (int i = 0; i < width; ++i, sums += clearsums, out += 4) {
        const uint32_t covered = sums[3];
        if (covered == 0) {
            out[0] = clear.r, out[1] = clear.g, out[2] = clear.b, out[3] = 0;
            continue;
        }
        for (int n = 0; n < 3; ++n)
            out[n] = static_cast<unsigned char>((sums[n] + covered / 2) / covered);
        out[3] = static_cast<unsigned char>((uint64_t{covered} * 255 + wholeweight / 2) / wholeweight);
    }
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
    Cover columns[framewidth];
    for (int i = 0; i < size.width; ++i)
        columns[i] = coverof(i, size.width);
    const int bytes = size.width * 3;
    uint32_t across[rowbytes];  // one frame row, summed across
    uint32_t sums[2][rowbytes] = {};
    uint32_t* upper = sums[0];  // reduction row `current`
    uint32_t* lower = sums[1];  // and the one below it
    int current = 0;
    for (int r = 0; r < frameheight; ++r) {
        const Spread down = spreadof(r, frameheight, size.height);
        if (down.first > current) {
            finishrow(upper, bytes, out + static_cast<size_t>(current) * bytes);
            std::swap(upper, lower);
            std::fill(lower, lower + bytes, 0);
            current = down.first;
        }
        sumrow(frame + static_cast<size_t>(r) * rowbytes, columns, size.width, across);
        for (int n = 0; n < bytes; ++n)
            upper[n] += down.w0 * across[n];
        if (down.w1 != 0)  // only a frame row across a border reaches the next
            for (int n = 0; n < bytes; ++n)
                lower[n] += down.w1 * across[n];
    }
    finishrow(upper, bytes, out + static_cast<size_t>(current) * bytes);
}

}  // namespace framepeek

namespace framepeek {

// As shrinkframe, with four sums a pixel.
void shrinkclear(const unsigned char* frame, Rgb clear, ImageSize size, unsigned char* out)
{
    Cover columns[framewidth];
    for (int i = 0; i < size.width; ++i)
        columns[i] = coverof(i, size.width);
    const int sums = size.width * clearsums;
    const size_t outrow = static_cast<size_t>(size.width) * 4;
    uint32_t across[framewidth * clearsums];
    uint32_t rows[2][framewidth * clearsums] = {};
    uint32_t* upper = rows[0];
    uint32_t* lower = rows[1];
    int current = 0;
    for (int r = 0; r < frameheight; ++r) {
        const Spread down = spreadof(r, frameheight, size.height);
        if (down.first > current) {
            finishclearrow(upper, clear, size.width, out + current * outrow);
            std::swap(upper, lower);
            std::fill(lower, lower + sums, 0);
            current = down.first;
        }
        sumclearrow(frame + static_cast<size_t>(r) * rowbytes, clear, columns, size.width, across);
        for (int n = 0; n < sums; ++n)
            upper[n] += down.w0 * across[n];
        if (down.w1 != 0)  // only a frame row across a border reaches the next
            for (int n = 0; n < sums; ++n)
                lower[n] += down.w1 * across[n];
    }
    finishclearrow(upper, clear, size.width, out + current * outrow);
}

}  // namespace framepeek
