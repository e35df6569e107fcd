#include "scene.h"

#include "copyfile.h"
#include "faceedges.h"
#include "mesh.h"
#include "outfile.h"
#include "pngfile.h"
#include "raster.h"
#include "runend.h"
#include "settings.h"
#include "shade.h"
#include "shrink.h"
#include "stagetimes.h"
#include "view.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace framepeek {

namespace {

// Magic, width and height, largest sample value.
std::string ppmheader(const RgbImage& image)
{
    return "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
}

bool writeppm(const std::string& name, const RgbImage& image)
{
    const std::string header = ppmheader(image);
    const size_t len = static_cast<size_t>(image.width) * image.height * 3;
    OutFile out;
    if (!outopen(out, name))
        return false;
    if (!outwrite(out, header.data(), header.size()) ||
        !outwrite(out, reinterpret_cast<const char*>(image.pixels), len)) {
        outabort(out);
        return false;
    }
    return outcommit(out);
}

Scene writepicture(const std::string& name, const RgbImage& image)
{
    if (!pngname(name))
        return writeppm(name, image) ? Scene::done : Scene::nowrite;
    switch (writepng(name, image)) {
    case PngWritten::whole:
        return Scene::done;
    case PngWritten::nowrite:
        return Scene::nowrite;
    case PngWritten::noencode:
        return Scene::noencode;
    case PngWritten::nomemory:
        break;
    }
    return Scene::nomemory;
}

// The size -size asks for. The driver refuses any other value before the
// run starts; one that reaches here all the same keeps the frame.
ImageSize chosensize()
{
    const int n = picturesize ? readsize(*picturesize) : -1;
    return n >= smallestsize ? shrunksize(n) : ImageSize{framewidth, frameheight};
}

// The frame buffer of one composition: allocated with it, and released
// when it ends, whichever way that is. outbuff is null when the memory
// could not be had.
struct FrameBuffer {
    FrameBuffer() { outbuff = new (std::nothrow) unsigned char[buflen]; }
    ~FrameBuffer()
    {
        delete[] outbuff;
        outbuff = nullptr;
    }
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
};

std::string_view frontcolour()
{
    switch (rt) {
    case 2:
        return "slate";
    case 3:
        return "blue";
    default:
        return "silver";
    }
}

}  // namespace

std::string picturename()
{
    return picturepath ? *picturepath : imagename(filename);
}

std::string imagename(const std::string& name)
{
    if (name.size() < 4)  // deliberately so: with no -f the picture is ".ppm", where scripts look for it
        return name + ".ppm";
    return name.substr(0, name.size() - 4) + ".ppm";
}

// One cream pixel, then the painted part copied after itself, twice as
// much each time: the same bytes as a loop over the pixels, in some twenty
// copies (a loop that the fuzzer would trace at every pixel).
void paintbackground()
{
    constexpr unsigned char cream[3] = {255, 255, 192};
    constexpr size_t len = buflen;
    std::memcpy(outbuff, cream, sizeof cream);
    for (size_t painted = sizeof cream; painted < len; painted *= 2)
        std::memcpy(outbuff + painted, outbuff, std::min(painted, len - painted));
}

// Lines of constant x run from y = -100 to 100 and lines of constant y from
// x = -100 to 100, ten units apart; those at -50, 0 and 50 are grey. For each
// offset the line of constant x is drawn first.
void drawgrid()
{
    for (int k = 0; k <= 20; ++k) {
        double t = 10 * k - 100;
        Vertex a = viewpoint(t, -100, 0);
        Vertex b = viewpoint(t, 100, 0);
        Vertex c = viewpoint(-100, t, 0);
        Vertex d = viewpoint(100, t, 0);
        std::string_view colour = (k == 5 || k == 10 || k == 15) ? "grey" : "silver";
        drawline(a.x, a.y, b.x, b.y, colour);
        drawline(c.x, c.y, d.x, d.y, colour);
    }
}

// Neighbouring vertices often lie within a pixel of each other. A marker
// whose four sides set the same runs as the marker just drawn would set the
// same bytes to the same blue, with nothing drawn in between, so it is left
// out.
void drawmarkers()
{
    const Colour& blue = *findcolour("blue");
    Outline drawn{};
    for (int l = 0; l < verts; ++l) {
        Outline marker = rectoutline(vert[l].x - 1, vert[l].y - 1, 2, 2);
        if (l > 0 && marker == drawn)
            continue;
        drawoutline(marker, blue);
        drawn = marker;
    }
}

// In file order, so later faces cover earlier ones. A face naming a vertex
// that was never filled is left out; the trace still shows it.
void drawfaces()
{
    const Colour& front = *findcolour(frontcolour());
    const Colour& back = *findcolour("silver");
    for (int n = 0; n < faces; ++n) {
        const Face& f = face[n];
        if (verbose)
            std::cout << f.a << std::endl;
        if (namesvertices(f))
            drawedges(f, front, back);
    }
}

bool drawmodel(int64_t inputbytes)
{
    if (!shade) {
        drawfaces();
        return true;
    }
    return !drawshaded(*findcolour(frontcolour()), *findcolour("silver"), rt == 2, inputbytes).overrun;
}

Scene writeimage(const std::string& name)
{
    const ImageSize size = chosensize();
    if (size == ImageSize{framewidth, frameheight})
        return writepicture(name, {framewidth, frameheight, outbuff});
    const size_t len = static_cast<size_t>(size.width) * size.height * 3;
    std::unique_ptr<unsigned char[]> reduced(new (std::nothrow) unsigned char[len]);
    if (!reduced)
        return Scene::nomemory;
    shrinkframe(outbuff, size, reduced.get());
    return writepicture(name, {size.width, size.height, reduced.get()});
}

Scene compose(bool write, int64_t inputbytes)
{
    const FrameBuffer frame;
    if (!outbuff)
        return Scene::nomemory;
    stagestart();
    paintbackground();
    drawgrid();
    if (rt == 2 && !shade)
        drawmarkers();
    stagestop("grid+markers");
    stagestart();
    const bool drawn = drawmodel(inputbytes);
    stagestop("faces");
    if (!drawn) {
        freestore();
        return Scene::toomuch;
    }
    stagestart();
    const Written copied = write && !nocopy ? saveobject(filename) : Written::whole;
    stagestop("copy");
    reportwrite(copied, "Warning : Cannot write ", copyname(filename));
    stagestart();
    const Scene written = write ? writeimage(picturename()) : Scene::done;
    stagestop("image");
    freestore();
    if (written == Scene::nomemory)
        return written;
    if (verbose)
        std::cout << "Done!" << std::endl;
    return written;
}

}  // namespace framepeek
