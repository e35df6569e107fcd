// Pictures as PNG files, encoded by libpng into memory, the whole file,
// before it is written: 8 bits a sample, no interlace, no text or
// colour-space chunk; written as safely as every other output (outfile.h).
//
// Two encodings, chosen by the picture: what was measured on the outline
// pictures of the ten-tooth gear and of a dense gear of 336,000 faces
// decided both.
// - At most 256 colours (every outline picture at full size: the background,
//   the grid's two greys, the edges and markers): a palette of the colours in
//   the order they first appear, one byte an index, no row filter, and
//   zlib's run-length matching. Filters only blur the long runs of one index;
//   run-length matching finds those runs nearly as well as full matching
//   does, in a fraction of the time (the ten-tooth gear 25 KB in 1.7 ms,
//   against 23 KB in 9 ms at zlib's default level and 35 KB in 21 ms as
//   libpng would write it unasked: red, green, blue, every filter tried).
// - More colours (a reduced picture, whose smoothed lines mix them): red,
//   green, blue, no row filter, zlib level 3 (the gear at 256 x 192: 22 KB in
//   1.0 ms; level 6 saves 6% for twice the time, level 1 costs 15% more
//   bytes, and row filters cost more bytes on line drawings, not fewer).
#pragma once

#include "outfile.h"
#include "rgbimage.h"

#include <string>
#include <string_view>

namespace framepeek {

// Whether a picture named `path` is a PNG file: its name ends in ".png" in
// any letter case.
bool pngname(std::string_view path);

// What became of a PNG file, or of its encoding.
enum class PngWritten {
    whole,     // the file is in place, or its bytes are encoded
    nowrite,   // the file could not be created, written or put in place
    noencode,  // libpng refused the picture
    nomemory,  // libpng, zlib or the palette's index could not have the memory they asked for
};

// The bytes of the PNG file of `image`, the whole file, into `bytes`; on
// any failure `bytes` is left empty. Nothing is printed.
PngWritten encodepng(const RgbImage& image, std::string& bytes);

// The same with every pixel of colour `clear` fully transparent and every
// other opaque: at most 256 colours, the palette as above with each entry's
// alpha (a tRNS chunk); more, red, green, blue and alpha at level 3.
PngWritten encodeclearpng(const RgbImage& image, Rgb clear, std::string& bytes);

// A picture with its alpha (a reduction under -clear): red, green, blue and
// alpha, no row filter, zlib level 3.
PngWritten encodergbapng(const RgbaImage& image, std::string& bytes);

// encodepng, and the bytes written as the file `path`, replaced under
// `options` (outfile.h). On any failure nothing of the new file is left
// and what stood at `path` before is untouched.
PngWritten writepng(const std::string& path, const RgbImage& image, const geomesh::OutFileOptions& options = {});

}  // namespace framepeek
