// The picture's stages, from the turned mesh to the file: the fill, the
// drawing into a frame (cream background, the reference grid in the model's
// z = 0 plane seen under the view, vertex markers for the wire view, and the
// face edges coloured by render type, back faces in silver; or under -shade
// the faces filled and lit), the reduction, and the file: a binary PPM
// beside the input, or under -o the file it names, as PNG where that name
// ends in .png, and under -size reduced (shrink.h). Under -fill the mesh's
// points and the grid are first made to fill the frame (fill.h); under
// -clear the grid is left out and a PNG's cream pixels are transparent,
// every other opaque (a PPM keeps the cream). The driver calls them in that
// order (driver.h).
#pragma once

#include "fill.h"
#include "mesh.h"
#include "outfile.h"
#include "raster.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace framepeek {

using namespace geomesh;

// What became of the picture.
enum class Scene {
    done,      // the image was written
    nowrite,   // the image could not be written; nothing of an older one was touched
    noencode,  // libpng refused to encode the image; nothing of an older one was touched
    nomemory,  // the frame, the reduction or the PNG encoder's memory could not be had;
               // what an older image held is untouched (the copy writer's buffer ends the run
               // by std::bad_alloc, runend.h)
    toomuch,   // the shaded view's outlines would pass their bound (shadebounds.h): the run
               // ends before the copy and the picture are written
};

// The image file for an object file: its name less the last four
// characters, plus ".ppm"; a name shorter than four characters stays whole.
std::string imagename(const std::string& name);

// Where the picture goes: the -o path, else imagename of the input's name.
std::string picturename(const Settings& settings);

// Under -fill, the mesh's points, as the view left them, made to fill the
// frame, and the fill line unless quiet; none without -fill.
std::optional<Fill> fillpicture(Mesh& mesh, const Settings& settings);

// Fills the frame with the background colour.
void paintbackground(Frame& frame);

// The 42 grid lines, turned and corrected like the vertices; with a fill,
// then put through it as the vertices are (fill.h).
void drawgrid(Frame& frame, const View& view);
void drawgrid(Frame& frame, const View& view, const Fill& fill);

// The background, then the grid (unless -clear) and the wire view's
// vertex markers: what lies under the model.
void drawbackdrop(Frame& frame, const Mesh& mesh, const Settings& settings, const std::optional<Fill>& fill);

// A blue square of side 2 units about every vertex.
void drawmarkers(Frame& frame, const Mesh& mesh);

// The three edges of every face whose corners all name vertices of the
// mesh, in the front colour of `rendertype`; with `trace` (-v) each face's
// first corner on standard output.
void drawfaces(Frame& frame, const Mesh& mesh, int rendertype, bool trace = false);

// The model over the grid: drawfaces, or under -shade the faces filled and
// lit (shade.h), in the render type's front colour with their backs in the
// back ramp, and with the wire view's edges on top. The shaded view draws
// no vertex markers. False when the shaded view's outlines stopped at
// their bound for an input of `inputbytes`, the picture unfinished.
bool drawmodel(Frame& frame, const Mesh& mesh, const Settings& settings, int64_t inputbytes = 0);

// The picture a file will hold: the frame, or its reduction for -size
// (owned here), with an alpha (4 channels) for a reduction under -clear;
// `clear` when it is the frame whose background a PNG makes transparent.
// No pixels when the reduction's memory could not be had.
struct Picture {
    int width = framewidth;
    int height = frameheight;
    int channels = 3;
    bool clear = false;
    const unsigned char* pixels = nullptr;
    std::unique_ptr<unsigned char[]> reduced;
};

// The frame as the file `name` takes it: reduced first when -size asks for
// less than the frame, and under -clear in a PNG with its background
// transparent. The frame must outlive the picture.
Picture shrinkpicture(const Frame& frame, const std::string& name, const Settings& settings);

// The picture's file as bytes: a PNG file encoded whole into `head` where
// pngname(name) holds, else a binary PPM, the header "P6\n<width>
// <height>\n255\n" (15 bytes for the whole frame) in `head` and the pixels
// as they stand, where the picture holds them, in `body`. The picture must
// outlive it. Scene::done, or why it could not be encoded.
struct EncodedPicture {
    Scene encoded = Scene::done;
    std::string head;
    const unsigned char* body = nullptr;
    size_t bodylen = 0;
};
EncodedPicture encodepicture(const std::string& name, const Picture& picture);

// The encoded picture written as the file `name`, replaced under `options`
// (outfile.h). Scene::done once the file is in place; an encoding that
// failed is its own answer, and nothing is written.
Scene writepicture(const std::string& name, const EncodedPicture& encoded, const OutFileOptions& options = {});

}  // namespace framepeek
