#include "scene.h"

#include "faceedges.h"
#include "fill.h"
#include "markers.h"
#include "mesh.h"
#include "outfile.h"
#include "pngfile.h"
#include "raster.h"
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
std::string ppmheader(const Picture& picture)
{
    return "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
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

PngWritten encodepngpicture(const Picture& picture, std::string& bytes)
{
    if (picture.channels == 4)
        return encodergbapng({picture.width, picture.height, picture.pixels}, bytes);
    const RgbImage image{picture.width, picture.height, picture.pixels};
    if (picture.clear)
        return encodeclearpng(image, background, bytes);
    return encodepng(image, bytes);
}

// The size -size asks for. The driver refuses any other value before the
// run starts; one that reaches here all the same keeps the frame.
ImageSize chosensize(const Settings& settings)
{
    const int n = settings.picturesize ? readsize(*settings.picturesize) : -1;
    return n >= smallestsize ? shrunksize(n) : ImageSize{framewidth, frameheight};
}

// The reduction to `size`, with an alpha under -clear in a PNG.
Picture reducedpicture(const Frame& frame, ImageSize size, bool clear)
{
    Picture picture{size.width, size.height, clear ? 4 : 3, false, nullptr, nullptr};
    const size_t len = static_cast<size_t>(size.width) * size.height * picture.channels;
    picture.reduced.reset(new (std::nothrow) unsigned char[len]);
    if (!picture.reduced)
        return picture;
    if (clear)
        shrinkclear(frame.bytes(), background, size, picture.reduced.get());
    else
        shrinkframe(frame.bytes(), size, picture.reduced.get());
    picture.pixels = picture.reduced.get();
    return picture;
}

std::string_view frontcolour(int rendertype)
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
bool drawsmarkers(const Settings& settings)
{
    return settings.rendertype == 2 && !settings.shade;
}

}  // namespace

std::string picturename(const Settings& settings)
{
    return settings.picturepath ? *settings.picturepath : imagename(settings.filename);
}

std::string imagename(const std::string& name)
{
    if (name.size() < 4)  // deliberately so: with no -f the picture is ".ppm", where scripts look for it
        return name + ".ppm";
    return name.substr(0, name.size() - 4) + ".ppm";
}

std::optional<Fill> fillpicture(Mesh& mesh, const Settings& settings)
{
    if (!settings.fillview)
        return std::nullopt;
    stagestart();
    const Fill fill = findfill({mesh.vertices, mesh.vertexcount, mesh.faces, mesh.facecount, drawsmarkers(settings)});
    applyfill(fill, mesh.vertices, mesh.vertexcount);
    if (!settings.quiet)
        std::cout << fillline(fill) << std::endl;
    stagestop("fill");
    return fill;
}

// One cream pixel, then the painted part copied after itself, twice as
// much each time: the same bytes as a loop over the pixels, in some twenty
// copies (a loop that the fuzzer would trace at every pixel).
void paintbackground(Frame& frame)
{
    const unsigned char cream[3] = {background.r, background.g, background.b};
    constexpr size_t len = buflen;
    unsigned char* pixels = frame.bytes();
    std::memcpy(pixels, cream, sizeof cream);
    for (size_t painted = sizeof cream; painted < len; painted *= 2)
        std::memcpy(pixels + painted, pixels, std::min(painted, len - painted));
}

namespace {

// Lines of constant x run from y = -100 to 100 and lines of constant y from
// x = -100 to 100, ten units apart; those at -50, 0 and 50 are grey. For each
// offset the line of constant x is drawn first. Each corner, as the view
// shows it, goes through `place` before it is drawn.
template <typename Place>
void drawgridthrough(Frame& frame, const View& view, Place place)
{
    for (int k = 0; k <= 20; ++k) {
        double t = 10 * k - 100;
        Vertex a = place(viewpoint(view, t, -100, 0));
        Vertex b = place(viewpoint(view, t, 100, 0));
        Vertex c = place(viewpoint(view, -100, t, 0));
        Vertex d = place(viewpoint(view, 100, t, 0));
        std::string_view colour = (k == 5 || k == 10 || k == 15) ? "grey" : "silver";
        drawline(frame, a.x, a.y, b.x, b.y, colour);
        drawline(frame, c.x, c.y, d.x, d.y, colour);
    }
}

}  // namespace

void drawgrid(Frame& frame, const View& view)
{
    drawgridthrough(frame, view, [](const Vertex& p) { return p; });
}

void drawgrid(Frame& frame, const View& view, const Fill& fill)
{
    drawgridthrough(frame, view, [&fill](const Vertex& p) { return filled(fill, p); });
}

void drawbackdrop(Frame& frame, const Mesh& mesh, const Settings& settings, const std::optional<Fill>& fill)
{
    stagestart();
    paintbackground(frame);
    if (!settings.transparent && fill)
        drawgrid(frame, settings.view, *fill);
    else if (!settings.transparent)
        drawgrid(frame, settings.view);
    if (drawsmarkers(settings))
        drawmarkers(frame, mesh);
    stagestop("grid+markers");
}

void drawmarkers(Frame& frame, const Mesh& mesh)
{
    drawvertexmarkers(frame, mesh.vertices, mesh.vertexcount, *findcolour("blue"));
}

// In file order, so later faces cover earlier ones. A face naming a vertex
// that was never filled is left out; the trace still shows it.
void drawfaces(Frame& frame, const Mesh& mesh, int rendertype, bool trace)
{
    const Colour& front = *findcolour(frontcolour(rendertype));
    const Colour& back = *findcolour("silver");
    for (int n = 0; n < mesh.facecount; ++n) {
        const Face& f = mesh.faces[n];
        if (trace)
            std::cout << f.a << std::endl;
        if (cornersinstore(f, mesh.vertexcount))
            drawedges(frame, mesh.vertices, f, front, back);
    }
}

bool drawmodel(Frame& frame, const Mesh& mesh, const Settings& settings, int64_t inputbytes)
{
    stagestart();
    bool drawn = true;
    if (!settings.shade)
        drawfaces(frame, mesh, settings.rendertype, settings.verbose);
    else
        drawn = !drawshaded(frame, mesh, *findcolour(frontcolour(settings.rendertype)), *findcolour("silver"),
                            settings.rendertype == 2, inputbytes, settings.verbose)
                     .overrun;
    stagestop("faces");
    return drawn;
}

Picture shrinkpicture(const Frame& frame, const std::string& name, const Settings& settings)
{
    const ImageSize size = chosensize(settings);
    const bool clear = settings.transparent && pngname(name);
    if (size == ImageSize{framewidth, frameheight})
        return {framewidth, frameheight, 3, clear, frame.bytes(), nullptr};
    return reducedpicture(frame, size, clear);
}

EncodedPicture encodepicture(const std::string& name, const Picture& picture)
{
    EncodedPicture encoded;
    if (!picture.pixels) {
        encoded.encoded = Scene::nomemory;
    } else if (pngname(name)) {
        encoded.encoded = pngscene(encodepngpicture(picture, encoded.head));
    } else {
        encoded.head = ppmheader(picture);
        encoded.body = picture.pixels;
        encoded.bodylen = static_cast<size_t>(picture.width) * picture.height * 3;
    }
    return encoded;
}

Scene writepicture(const std::string& name, const EncodedPicture& encoded, const OutFileOptions& options)
{
    if (encoded.encoded != Scene::done)
        return encoded.encoded;
    OutFile out;
    if (!outopen(out, name, options))
        return Scene::nowrite;
    if (!outwrite(out, encoded.head.data(), encoded.head.size()) ||
        !outwrite(out, reinterpret_cast<const char*>(encoded.body), encoded.bodylen)) {
        outabort(out);
        return Scene::nowrite;
    }
    return outcommit(out) ? Scene::done : Scene::nowrite;
}

}  // namespace framepeek
