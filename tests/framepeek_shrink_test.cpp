// The frame reduced for -size: the reduction's size, the reading of the
// value, and every reduced pixel against the mean of the frame pixels it
// covers, summed pixel by pixel as the definition reads.
#include "framepeek_clearreduction.h"
#include "raster.h"
#include "shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

constexpr size_t framebytes = framewidth * frameheight * 3;

// The length that [a0, a1) and [b0, b1) share.
int64_t overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
{
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// Each reduced pixel on its own: the frame pixels under it, each weighed by
// the area of it that lies inside, in units of 1 / (800 W) across and
// 1 / (600 H) down; the sum over 480000, rounded to the nearest, halves up.
std::vector<unsigned char> meanof(const std::vector<unsigned char>& frame, ImageSize size)
{
    const int w = size.width, h = size.height;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 3);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int64_t sum[3] = {};
            for (int r = j * frameheight / h; r < frameheight && r * h < (j + 1) * frameheight; ++r) {
                const int64_t wy = overlap(r * h, (r + 1) * h, j * frameheight, (j + 1) * frameheight);
                for (int c = i * framewidth / w; c < framewidth && c * w < (i + 1) * framewidth; ++c) {
                    const int64_t wx = overlap(c * w, (c + 1) * w, i * framewidth, (i + 1) * framewidth);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += wx * wy * frame[(static_cast<size_t>(r) * framewidth + c) * 3 + k];
                }
            }
            for (int k = 0; k < 3; ++k)
                out[(static_cast<size_t>(j) * w + i) * 3 + k] = static_cast<unsigned char>((sum[k] + 240000) / 480000);
        }
    }
    return out;
}

std::vector<unsigned char> shrunk(const std::vector<unsigned char>& frame, ImageSize size)
{
    std::vector<unsigned char> out(static_cast<size_t>(size.width) * size.height * 3);
    shrinkframe(frame.data(), size, out.data());
    return out;
}

std::vector<unsigned char> randomframe(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> frame(framebytes);
    for (unsigned char& byte : frame)
        byte = static_cast<unsigned char>(random() & 255);
    return frame;
}

std::vector<unsigned char> onecolour(unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> frame(framebytes);
    for (size_t n = 0; n < framebytes; n += 3)
        frame[n] = r, frame[n + 1] = g, frame[n + 2] = b;
    return frame;
}

}  // namespace

TEST(Shrink, SizeOfTheReduction)
{
    struct Case {
        int n;
        ImageSize size;
    };
    const Case cases[] = {
        {16, {16, 12}},
        {17, {17, 13}},
        {18, {18, 14}},
        {19, {19, 14}},
        {100, {100, 75}},
        {128, {128, 96}},
        {256, {256, 192}},
        {257, {257, 193}},
        {512, {512, 384}},
        {799, {799, 599}},
        {800, {800, 600}},
        {801, {800, 600}},
        {1024, {800, 600}},
        {INT_MAX, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const ImageSize size = shrunksize(c.n);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
    }
}

TEST(Shrink, ReadingTheValue)
{
    struct Case {
        const char* text;
        int n;
    };
    const Case cases[] = {
        {"256", 256},
        {"16", 16},
        {"0016", 16},
        {"0", 0},
        {"12", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"", -1},
        {"abc", -1},
        {"12a", -1},
        {"1e3", -1},
        {"256.0", -1},
        {" 256", -1},
        {"256 ", -1},
        {"+256", -1},
        {"-256", -1},
        {"0x100", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readsize(c.text), c.n) << '"' << c.text << '"';
}

// Sizes whose pixels straddle frame pixels across, down, both or neither.
TEST(Shrink, EveryPixelTheMeanOfThoseItCovers)
{
    const std::vector<unsigned char> frame = randomframe(15);
    for (int n : {16, 17, 19, 100, 128, 200, 256, 257, 333, 400, 512, 640, 799}) {
        SCOPED_TRACE(n);
        const ImageSize size = shrunksize(n);
        EXPECT_TRUE(shrunk(frame, size) == meanof(frame, size));
    }
}

TEST(Shrink, OneColourStaysThatColour)
{
    struct Fill {
        unsigned char r, g, b;
    };
    for (const Fill& fill : {Fill{255, 255, 192}, Fill{0, 0, 0}, Fill{255, 255, 255}}) {
        const auto [r, g, b] = fill;
        const std::vector<unsigned char> frame = onecolour(r, g, b);
        for (int n : {16, 17, 256, 799}) {
            SCOPED_TRACE(n);
            const std::vector<unsigned char> out = shrunk(frame, shrunksize(n));
            for (size_t i = 0; i < out.size(); i += 3) {
                ASSERT_EQ(out[i], r);
                ASSERT_EQ(out[i + 1], g);
                ASSERT_EQ(out[i + 2], b);
            }
        }
    }
}

// At 16 x 12 each reduced pixel covers 50 x 50 frame pixels: a black line
// one pixel wide down frame column 401 is a fiftieth of reduced column 8,
// which becomes (255 x 49 / 50, 255 x 49 / 50, 192 x 49 / 50) rounded:
// 249.9 gives 250, 188.16 gives 188. Every other pixel stays cream.
TEST(Shrink, ThinLineSmoothedNotLost)
{
    std::vector<unsigned char> frame = onecolour(255, 255, 192);
    for (int row = 0; row < frameheight; ++row)
        for (int k = 0; k < 3; ++k)
            frame[(static_cast<size_t>(row) * framewidth + 401) * 3 + k] = 0;
    const std::vector<unsigned char> out = shrunk(frame, shrunksize(16));
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(testing::Message() << "column " << i << " row " << j);
            const unsigned char* px = &out[(static_cast<size_t>(j) * 16 + i) * 3];
            const bool line = i == 8;
            EXPECT_EQ(px[0], line ? 250 : 255);
            EXPECT_EQ(px[1], line ? 250 : 255);
            EXPECT_EQ(px[2], line ? 188 : 192);
        }
    }
}

// At 400 x 300 each reduced pixel is the mean of 2 x 2 frame pixels, so
// quarters show the rounding: a mean of .25 goes down, .5 and .75 go up.
TEST(Shrink, MeansRoundedToTheNearestHalvesUp)
{
    struct Case {
        unsigned char block[4];  // top left, top right, bottom left, bottom right
        unsigned char mean;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, 0},
        {{0, 1, 0, 1}, 1},
        {{0, 1, 1, 1}, 1},
        {{1, 1, 1, 2}, 1},
        {{1, 2, 2, 1}, 2},
        {{1, 2, 2, 2}, 2},
        {{254, 255, 255, 254}, 255},
        {{0, 0, 0, 3}, 1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> frame(framebytes);
        for (int row = 0; row < frameheight; ++row)
            for (int col = 0; col < framewidth; ++col)
                for (int k = 0; k < 3; ++k)
                    frame[(static_cast<size_t>(row) * framewidth + col) * 3 + k] = c.block[(row % 2) * 2 + col % 2];
        const std::vector<unsigned char> out = shrunk(frame, shrunksize(400));
        ASSERT_EQ(out.size(), 400u * 300 * 3);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](unsigned char b) { return b == c.mean; }))
            << int(c.block[0]) << " " << int(c.block[1]) << " " << int(c.block[2]) << " " << int(c.block[3]);
    }
}

namespace {

// A random frame of two colours' patches, `clear` and the random others,
// in runs of random lengths, so that reduced pixels are covered in every
// share from none to all.
std::vector<unsigned char> patchedframe(unsigned seed, Rgb clear)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> frame = randomframe(seed);
    for (size_t n = 0; n < framebytes;) {
        const size_t run = 3 * (1 + random() % 40);
        if (random() % 2)
            for (size_t end = std::min(framebytes, n + run); n < end; n += 3)
                frame[n] = clear.r, frame[n + 1] = clear.g, frame[n + 2] = clear.b;
        else
            n += run;
    }
    return frame;
}

std::vector<unsigned char> shrunkclear(const std::vector<unsigned char>& frame, Rgb clear, ImageSize size)
{
    std::vector<unsigned char> out(static_cast<size_t>(size.width) * size.height * 4);
    shrinkclear(frame.data(), clear, size, out.data());
    return out;
}

}  // namespace

// -clear's reduction against its definition: frames of
// background patches, all background, none, at sizes that straddle frame
// pixels across, down, both or neither.
TEST(Shrink, ClearEveryPixelTheMeanOfThoseItCovers)
{
    const Rgb clear = {255, 255, 192};
    const struct {
        const char* name;
        std::vector<unsigned char> frame;
    } frames[] = {
        {"patches", patchedframe(7, clear)},
        {"all background", onecolour(clear.r, clear.g, clear.b)},
        {"no background", randomframe(3)},
    };
    for (const auto& f : frames) {
        for (int n : {16, 17, 100, 255, 256, 333, 640, 799, 800}) {
            const ImageSize size = shrunksize(n);
            EXPECT_TRUE(shrunkclear(f.frame, clear, size) == clearreduction(f.frame, clear, size.width, size.height))
                << f.name << ", size " << n;
        }
    }
}
