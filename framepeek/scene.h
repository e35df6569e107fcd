// The picture: cream background, the reference grid in the model's z = 0
// plane seen under the view, vertex markers for the wire view, and the face
// edges coloured by render type, back faces in silver; written as a binary
// PPM beside the input.
#pragma once

#include <string>

namespace framepeek {

// What became of the picture.
enum class Scene {
    done,        // the image was written
    nowrite,     // the image could not be written; nothing of an older one was touched
    nomemory,    // the frame buffer, or the copy writer's buffer, could not be had; nothing was drawn or written
};

// The image file for an object file: its name less the last four
// characters, plus ".ppm"; a name shorter than four characters stays whole.
std::string imagename(const std::string& name);

// Fills the frame buffer with the background colour.
void paintbackground();

// The 42 grid lines, turned and corrected like the vertices.
void drawgrid();

// A blue square of side 2 units about every vertex.
void drawmarkers();

// The three edges of every face whose corners all name filled vertices.
void drawfaces();

// The model over the grid: drawfaces, or under -shade the faces filled and
// lit (shade.h), in the render type's front colour with their backs in the
// back ramp, and with the wire view's edges on top. The shaded view draws
// no vertex markers.
void drawmodel();

// The 15-byte header, then the frame buffer. False when the file could not
// be written whole.
bool writeimage(const std::string& name);

// The whole composition: frame buffer, copy object file, drawing, image,
// release of the frame buffer and the store, "Done!" when verbose.
Scene compose();

}  // namespace framepeek
