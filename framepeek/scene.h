// The picture: cream background, the reference grid in the model's z = 0
// plane seen under the view, vertex markers for the wire view, and the face
// edges coloured by render type, back faces in silver; written as a binary
// PPM beside the input, or under -o to the file it names, as PNG where that
// name ends in .png, and under -size reduced (shrink.h). Under -fill the
// store's points and the grid are first made to fill the frame (fill.h);
// under -clear the grid is left out and a PNG's cream pixels are
// transparent, every other opaque (a PPM keeps the cream).
#pragma once

#include "fill.h"

#include <cstdint>
#include <string>

namespace framepeek {

// What became of the picture.
enum class Scene {
    done,      // the image was written
    nowrite,   // the image could not be written; nothing of an older one was touched
    noencode,  // libpng refused to encode the image; nothing of an older one was touched
    nomemory,  // the frame buffer, the reduction or the PNG encoder's memory could not be had;
               // what an older image held is untouched (the copy writer's buffer ends the run
               // by std::bad_alloc, runend.h)
    toomuch,   // the shaded view's outlines would pass their bound (shadebounds.h): the run
               // ends before the copy and the picture are written
};

// The image file for an object file: its name less the last four
// characters, plus ".ppm"; a name shorter than four characters stays whole.
std::string imagename(const std::string& name);

// Where the picture goes: the -o path, else imagename(filename).
std::string picturename();

// Fills the frame buffer with the background colour.
void paintbackground();

// The 42 grid lines, turned and corrected like the vertices; with a fill,
// then put through it as the vertices are (fill.h).
void drawgrid();
void drawgrid(const Fill& fill);

// A blue square of side 2 units about every vertex.
void drawmarkers();

// The three edges of every face whose corners all name filled vertices.
void drawfaces();

// The model over the grid: drawfaces, or under -shade the faces filled and
// lit (shade.h), in the render type's front colour with their backs in the
// back ramp, and with the wire view's edges on top. The shaded view draws
// no vertex markers. False when the shaded view's outlines stopped at
// their bound for an input of `inputbytes`, the picture unfinished.
bool drawmodel(int64_t inputbytes = 0);

// The frame buffer as the picture file `name`, reduced first when -size
// asks for less than the frame: a PNG file where pngname(name) holds, else a
// binary PPM, the header "P6\n<width> <height>\n255\n" (15 bytes for the
// whole frame) and the pixels as they stand. Scene::done once the file is
// in place.
Scene writeimage(const std::string& name);

// The whole composition: frame buffer, copy object file (unless -nocopy;
// one that cannot be written is warned of and the run goes on), the fill
// and its line (under -fill; the copy is not filled), drawing, image,
// release of the store, "Done!" when verbose. The copy is written under a
// temporary name before the fill and the drawing, and put in place after
// them: a drawing stopped at the shaded view's bound ends the composition
// with Scene::toomuch and nothing written. The frame buffer is
// the composition's own: it is released when the composition ends, on
// every path. With `write` false the drawing and its trace go on as usual but
// neither file is written, and files of those names stay as they were: a
// run that read no input has nothing to show, and an empty picture and copy
// must not take the place of good ones. The copy of an STL input
// (`stlcopy`) is a binary STL file (copyfile.h); `inputbytes`, the bytes
// read of the input, sets the shaded view's outline bound.
Scene compose(bool write, bool stlcopy = false, int64_t inputbytes = 0);

}  // namespace framepeek
