#include "scene.h"

#include "markers.h"

#include "copyfile.h"
#include "faceedges.h"
#include "fill.h"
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
#include <optional>
#include <string>
#include <string_view>

namespace framepeek {

using namespace geomesh;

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
    if (!outopen(out, name, outputoptions))
        return false;
    if (!outwrite(out, header.data(), header.size()) ||
        !outwrite(out, reinterpret_cast<const char*>(image.pixels), len)) {
        outabort(out);
        return false;
    }
    return outcommit(out);
}

Scene pngscene(PngWritten written)
{
    switch (written) {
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

Scene writepicture(const std::string& name, const RgbImage& image)
{
    if (!pngname(name))
        return writeppm(name, image) ? Scene::done : Scene::nowrite;
    return pngscene(writepng(name, image));
}

// -clear in a PNG: the frame, or its reduction to `size`, with the
// background's pixels transparent.
Scene writeclearpicture(const std::string& name, ImageSize size)
{
    if (size == ImageSize{framewidth, frameheight})
        return pngscene(writeclearpng(name, {framewidth, frameheight, outbuff}, background));
    const size_t len = static_cast<size_t>(size.width) * size.height * 4;
    std::unique_ptr<unsigned char[]> reduced(new (std::nothrow) unsigned char[len]);
    if (!reduced)
        return Scene::nomemory;
    shrinkclear(outbuff, background, size, reduced.get());
    return pngscene(writergbapng(name, {size.width, size.height, reduced.get()}));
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
    switch (rendertype) {
    case 2:
        return "slate";
    case 3:
        return "blue";
    default:
        return "silver";
    }
}

// The wire outline marks every vertex; the shaded view marks none.
bool drawsmarkers()
{
    return rendertype == 2 && !shade;
}

// The store's points, as the view left them, made to fill the frame; the
// fill line unless quiet.
Fill fillpicture()
{
    const Fill fill = findfill({store.vertices, store.vertexcount, store.faces, store.facecount, drawsmarkers()});
    applyfill(fill, store.vertices, store.vertexcount);
    if (!quiet)
        std::cout << fillline(fill) << std::endl;
    return fill;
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
    const unsigned char cream[3] = {background.r, background.g, background.b};
    constexpr size_t len = buflen;
    std::memcpy(outbuff, cream, sizeof cream);
    for (size_t painted = sizeof cream; painted < len; painted *= 2)
        std::memcpy(outbuff + painted, outbuff, std::min(painted, len - painted));
}

namespace {

// Lines of constant x run from y = -100 to 100 and lines of constant y from
// x = -100 to 100, ten units apart; those at -50, 0 and 50 are grey. For each
// offset the line of constant x is drawn first. Each corner, as the view
// shows it, goes through `place` before it is drawn.
template <typename Place>
void drawgridthrough(Place place)
{
    for (int k = 0; k <= 20; ++k) {
        double t = 10 * k - 100;
        Vertex a = place(viewpoint(t, -100, 0));
        Vertex b = place(viewpoint(t, 100, 0));
        Vertex c = place(viewpoint(-100, t, 0));
        Vertex d = place(viewpoint(100, t, 0));
        std::string_view colour = (k == 5 || k == 10 || k == 15) ? "grey" : "silver";
        drawline(a.x, a.y, b.x, b.y, colour);
        drawline(c.x, c.y, d.x, d.y, colour);
    }
}

}  // namespace

void drawgrid()
{
    drawgridthrough([](const Vertex& p) { return p; });
}

void drawgrid(const Fill& fill)
{
    drawgridthrough([&fill](const Vertex& p) { return filled(fill, p); });
}

void drawmarkers()
{
    drawvertexmarkers(store.vertices, store.vertexcount, *findcolour("blue"));
}

// In file order, so later faces cover earlier ones. A face naming a vertex
// that was never filled is left out; the trace still shows it.
void drawfaces()
{
    const Colour& front = *findcolour(frontcolour());
    const Colour& back = *findcolour("silver");
    for (int n = 0; n < store.facecount; ++n) {
        const Face& f = store.faces[n];
        if (verbose)
            std::cout << f.a << std::endl;
        if (cornersinstore(f, store.vertexcount))
            drawedges(f, front, back);
    }
}

bool drawmodel(int64_t inputbytes)
{
    if (!shade) {
        drawfaces();
        return true;
    }
    return !drawshaded(*findcolour(frontcolour()), *findcolour("silver"), rendertype == 2, inputbytes).overrun;
}

Scene writeimage(const std::string& name)
{
    const ImageSize size = chosensize();
    if (transparent && pngname(name))
        return writeclearpicture(name, size);
    if (size == ImageSize{framewidth, frameheight})
        return writepicture(name, {framewidth, frameheight, outbuff});
    const size_t len = static_cast<size_t>(size.width) * size.height * 3;
    std::unique_ptr<unsigned char[]> reduced(new (std::nothrow) unsigned char[len]);
    if (!reduced)
        return Scene::nomemory;
    shrinkframe(outbuff, size, reduced.get());
    return writepicture(name, {size.width, size.height, reduced.get()});
}

namespace {

// The copy under its temporary name while the picture is drawn: put in
// place once the drawing is done, dropped on any other way out.
struct StagedCopy {
    OutFile out;
    bool open = false;
    StagedCopy() = default;
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;
    ~StagedCopy()
    {
        if (open)
            outabort(out);
    }
};

Written commitcopy(StagedCopy& copy)
{
    if (!copy.open)
        return Written::whole;
    copy.open = false;
    return outcommit(copy.out) ? Written::whole : Written::failed;
}

}  // namespace

Scene compose(bool write, bool stlcopy, int64_t inputbytes)
{
    const FrameBuffer frame;
    if (!outbuff)
        return Scene::nomemory;
    stagestart();
    StagedCopy copy;
    const Written staged = !write || nocopy ? Written::whole : stagecopy(copy.out, filename, stlcopy);
    copy.open = write && !nocopy && staged == Written::whole;
    stagestop("copy");
    reportwrite(staged, "Warning : Cannot write ", copyname(filename));
    std::optional<Fill> fill;
    if (fillview) {
        stagestart();
        fill = fillpicture();
        stagestop("fill");
    }
    stagestart();
    paintbackground();
    if (!transparent && fill)
        drawgrid(*fill);
    else if (!transparent)
        drawgrid();
    if (drawsmarkers())
        drawmarkers();
    stagestop("grid+markers");
    stagestart();
    const bool drawn = drawmodel(inputbytes);
    stagestop("faces");
    if (!drawn) {
        freestore();
        return Scene::toomuch;
    }
    reportwrite(commitcopy(copy), "Warning : Cannot write ", copyname(filename));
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
