#include "pngfile.h"

#include "fileending.h"
#include "outfile.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace framepeek {

using namespace geomesh;

namespace {

// The colours of a picture that has few, in the order they first appear.
struct Palette {
    png_color colours[256];
    int count = 0;
};

// Open addressing over the 24-bit colours; a slot holds colour + 1, so that
// 0 marks it free. Twice the slots a palette may fill keeps probes short.
struct ColourIndex {
    uint32_t keys[512] = {};
    unsigned char values[512];
};

constexpr uint32_t rgbof(const unsigned char* px)
{
    return uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
}

// The palette index of `colour`, added when new; -1 when it would be the
// 257th.
int indexof(uint32_t colour, ColourIndex& index, Palette& palette)
{
    uint32_t slot = (colour * 2654435761u) >> 23;  // the top 9 bits of a multiplicative hash
    while (index.keys[slot] != 0) {
        if (index.keys[slot] == colour + 1)
            return index.values[slot];
        slot = (slot + 1) & 511;
    }
    if (palette.count == 256)
        return -1;
    const int n = palette.count++;
    palette.colours[n] = {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                          static_cast<png_byte>(colour)};
    index.keys[slot] = colour + 1;
    index.values[slot] = static_cast<unsigned char>(n);
    return n;
}

// Every pixel's palette index into `indices`; false as soon as a 257th
// colour turns up. Neighbouring pixels mostly share their colour, so the
// last one is kept at hand.
bool indexcolours(const RgbImage& image, Palette& palette, unsigned char* indices)
{
    ColourIndex index;
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    uint32_t last = rgbof(image.pixels);
    int lastindex = indexof(last, index, palette);
    for (size_t n = 0; n < pixels; ++n) {
        const uint32_t colour = rgbof(image.pixels + n * 3);
        if (colour != last) {
            lastindex = indexof(colour, index, palette);
            if (lastindex < 0)
                return false;
            last = colour;
        }
        indices[n] = static_cast<unsigned char>(lastindex);
    }
    return true;
}

// What libpng's callbacks report back to the encoder, and the bytes it
// has encoded so far.
struct Encoding {
    std::string* bytes;
    bool allocfailed = false;
};

Encoding& encodingof(png_structp png, bool memory)
{
    return *static_cast<Encoding*>(memory ? png_get_mem_ptr(png) : png_get_io_ptr(png));
}

// libpng's own handler would print its message and then end the process by
// longjmp anyway: the caller reports one line of its own instead.
[[noreturn]] void onerror(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onwarning(png_structp, png_const_charp) {}

png_voidp onalloc(png_structp png, png_alloc_size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        encodingof(png, true).allocfailed = true;
    return block;
}

void onfree(png_structp, png_voidp block)
{
    std::free(block);
}

// The error leaves by longjmp, which must not cross the handler.
void onwrite(png_structp png, png_bytep data, size_t len)
{
    Encoding& e = encodingof(png, false);
    try {
        e.bytes->append(reinterpret_cast<const char*>(data), len);
    } catch (const std::bad_alloc&) {
        e.allocfailed = true;
    }
    if (e.allocfailed)
        png_error(png, "out of memory");
}

void onflush(png_structp) {}

// What encode() writes: the rows, `channels` bytes a pixel (1 a palette
// index, 3 red, green, blue, 4 with alpha), the palette when there is one
// and, for a palette, each entry's alpha when some are not opaque.
struct Layout {
    int width;
    int height;
    const unsigned char* rows;
    int channels;
    const Palette* palette;
    const png_byte* alphas;
};

int colourtype(const Layout& layout)
{
    return layout.palette         ? PNG_COLOR_TYPE_PALETTE
           : layout.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                  : PNG_COLOR_TYPE_RGB;
}

// The header, the palette when there is one, the rows and the end. libpng
// reports every failure by a longjmp back into this function, so nothing
// with a destructor lives here: the caller owns the buffers.
PngWritten encode(Encoding& e, const Layout& layout)
{
    const Palette* palette = layout.palette;
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &e, onerror, onwarning, &e, onalloc, onfree);
    if (!png)
        return PngWritten::nomemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return PngWritten::nomemory;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return e.allocfailed ? PngWritten::nomemory : PngWritten::noencode;
    }
    png_set_write_fn(png, &e, onwrite, onflush);
    png_set_IHDR(png, info, layout.width, layout.height, 8, colourtype(layout), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    if (palette) {
        png_set_PLTE(png, info, palette->colours, palette->count);
        if (layout.alphas)
            png_set_tRNS(png, info, layout.alphas, palette->count, nullptr);
        png_set_compression_strategy(png, Z_RLE);  // its matching takes no level
    } else {
        png_set_compression_level(png, 3);
    }
    png_write_info(png, info);
    const size_t rowlen = static_cast<size_t>(layout.width) * layout.channels;
    for (int r = 0; r < layout.height; ++r)
        png_write_row(png, layout.rows + r * rowlen);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return PngWritten::whole;
}

}  // namespace

bool pngname(std::string_view path)
{
    return endsinnocase(path, ".png");
}

namespace {

// The whole file's bytes of `layout` into `bytes`, which are left empty
// on any failure.
PngWritten encodelayout(const Layout& layout, std::string& bytes)
{
    bytes.clear();
    Encoding e{&bytes};
    const PngWritten encoded = encode(e, layout);
    if (encoded != PngWritten::whole)
        bytes.clear();
    return encoded;
}

// The image's pixels with their alpha: 0 for those of colour `clear`, 255
// for every other.
void addalpha(const RgbImage& image, Rgb clear, unsigned char* out)
{
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    for (size_t n = 0; n < pixels; ++n) {
        const unsigned char* px = image.pixels + n * 3;
        const bool isclear = px[0] == clear.r && px[1] == clear.g && px[2] == clear.b;
        out[n * 4] = px[0], out[n * 4 + 1] = px[1], out[n * 4 + 2] = px[2];
        out[n * 4 + 3] = isclear ? 0 : 255;
    }
}

}  // namespace

PngWritten encodepng(const RgbImage& image, std::string& bytes)
{
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    std::unique_ptr<unsigned char[]> indices(new (std::nothrow) unsigned char[pixels > 0 ? pixels : 1]);
    if (!indices)
        return PngWritten::nomemory;
    Palette palette;
    const bool fewcolours = pixels > 0 && indexcolours(image, palette, indices.get());
    if (fewcolours)
        return encodelayout({image.width, image.height, indices.get(), 1, &palette, nullptr}, bytes);
    return encodelayout({image.width, image.height, image.pixels, 3, nullptr, nullptr}, bytes);
}

PngWritten encodeclearpng(const RgbImage& image, Rgb clear, std::string& bytes)
{
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    std::unique_ptr<unsigned char[]> indices(new (std::nothrow) unsigned char[pixels > 0 ? pixels : 1]);
    if (!indices)
        return PngWritten::nomemory;
    Palette palette;
    if (pixels > 0 && indexcolours(image, palette, indices.get())) {
        png_byte alphas[256];
        for (int n = 0; n < palette.count; ++n) {
            const png_color& c = palette.colours[n];
            alphas[n] = c.red == clear.r && c.green == clear.g && c.blue == clear.b ? 0 : 255;
        }
        return encodelayout({image.width, image.height, indices.get(), 1, &palette, alphas}, bytes);
    }
    indices.reset();
    std::unique_ptr<unsigned char[]> withalpha(new (std::nothrow) unsigned char[pixels > 0 ? pixels * 4 : 1]);
    if (!withalpha)
        return PngWritten::nomemory;
    addalpha(image, clear, withalpha.get());
    return encodergbapng({image.width, image.height, withalpha.get()}, bytes);
}

PngWritten encodergbapng(const RgbaImage& image, std::string& bytes)
{
    return encodelayout({image.width, image.height, image.pixels, 4, nullptr, nullptr}, bytes);
}

PngWritten writepng(const std::string& path, const RgbImage& image, const OutFileOptions& options)
{
    std::string bytes;
    if (const PngWritten encoded = encodepng(image, bytes); encoded != PngWritten::whole)
        return encoded;
    return writefile(path, bytes.data(), bytes.size(), options) ? PngWritten::whole : PngWritten::nowrite;
}

}  // namespace framepeek
