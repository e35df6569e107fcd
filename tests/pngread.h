// PNG files read back through libpng, and binary PPM files split into their
// size and pixels, so that the pictures of two runs can be compared pixel
// for pixel whatever their encoding.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// A picture's size and its pixels, red, green, blue a byte each, rows from
// the top down.
struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool operator==(const Decoded&) const = default;
};

// How a PNG file is encoded, from its header chunk.
struct PngHeader {
    int bitdepth = 0;
    int colourtype = -1;  // PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB, ...
    int palettesize = 0;
};

namespace pngread {

struct Source {
    const std::string* bytes;
    size_t at;
};

inline void readbytes(png_structp png, png_bytep out, size_t len)
{
    Source& s = *static_cast<Source*>(png_get_io_ptr(png));
    if (s.at + len > s.bytes->size())
        png_error(png, "past the end");
    std::memcpy(out, s.bytes->data() + s.at, len);
    s.at += len;
}

inline void quiet(png_structp, png_const_charp) {}

// Decodes into `pixels` with palettes expanded; false on any error. With
// `alpha`, each pixel keeps a fourth byte, its alpha (a palette's through
// its tRNS chunk, 255 where the file has none), and `pixels.rgb` holds 4
// bytes a pixel. Nothing with a destructor is made after setjmp.
inline bool decode(const std::string& bytes, Decoded& pixels, PngHeader& header, std::vector<png_bytep>& rows,
                   bool alpha = false)
{
    const size_t channels = alpha ? 4 : 3;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet, quiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    Source source{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readbytes);
    png_read_info(png, info);
    header.bitdepth = png_get_bit_depth(png, info);
    header.colourtype = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &header.palettesize) == 0)
        header.palettesize = 0;
    png_set_expand(png);
    png_set_strip_16(png);
    if (alpha)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    else
        png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    pixels.width = static_cast<int>(png_get_image_width(png, info));
    pixels.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<size_t>(pixels.width) * channels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pixels.rgb.resize(static_cast<size_t>(pixels.width) * pixels.height * channels);
    rows.resize(pixels.height);
    for (int r = 0; r < pixels.height; ++r)
        rows[r] = pixels.rgb.data() + static_cast<size_t>(r) * pixels.width * channels;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace pngread

// The pixels of a PNG file's bytes; ok is false when libpng cannot read them.
inline Decoded decodepng(const std::string& bytes, PngHeader* header = nullptr)
{
    Decoded pixels;
    PngHeader h;
    std::vector<png_bytep> rows;
    pixels.ok = pngread::decode(bytes, pixels, h, rows);
    if (header)
        *header = h;
    return pixels;
}

// The same with each pixel's alpha after its colour: `rgb` holds red,
// green, blue and alpha, 4 bytes a pixel.
inline Decoded decodepngalpha(const std::string& bytes, PngHeader* header = nullptr)
{
    Decoded pixels;
    PngHeader h;
    std::vector<png_bytep> rows;
    pixels.ok = pngread::decode(bytes, pixels, h, rows, true);
    if (header)
        *header = h;
    return pixels;
}

// The pixels of a binary PPM file's bytes ("P6", width, height, 255, one
// white-space byte, then the samples); ok is false for anything else.
inline Decoded decodeppm(const std::string& bytes)
{
    Decoded pixels;
    std::istringstream in(bytes);
    std::string magic;
    int largest = 0;
    in >> magic >> pixels.width >> pixels.height >> largest;
    if (!in || magic != "P6" || largest != 255 || pixels.width <= 0 || pixels.height <= 0)
        return pixels;
    const size_t start = static_cast<size_t>(in.tellg()) + 1;
    const size_t len = static_cast<size_t>(pixels.width) * pixels.height * 3;
    if (bytes.size() != start + len)
        return pixels;
    pixels.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    pixels.ok = true;
    return pixels;
}
