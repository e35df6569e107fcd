// The viewer's load and picture on fuzzed object files. The first nine bytes
// choose the view, the rest is the file:
//
//   0-1, 2-3, 4-5  the z, x and y angles, little-endian int16 degrees; the
//                  three most positive codes and the most negative one stand
//                  for the extremes atoi can give
//   6              perspective: below 0x80 that value times 25 (0 included),
//                  from 0x80 on one of sixteen awkward distances
//   7              bits 0-1 the render type (1, 1, 2, 3), bit 2 verbose,
//                  bit 3 -std, bit 4 -fit, bit 5 the reading a thumbnailer
//                  asks for (-fit -std -up auto -shade -fill -clear
//                  -nocopy); bits 6 and 7 both set: the picture as PNG, with
//                  bit 5 reduced as the thumbnailer's (-size 256); else the
//                  frame as PPM
//   8              bit 0 -yup, bit 1 -shade, bits 2-3 -up: 0 as bit 0
//                  says, 1 x, 2 z, 3 auto (taking the place of -yup and
//                  of the thumbnailer's); bit 4 -fill, bit 5 -clear; bits 5
//                  and 6 both set with a PNG: reduced (-size 100), so that
//                  -clear's reduction is reached without the thumbnailer's
//                  other options
//
// Encoding a PNG and reducing the frame go through every pixel, however
// small the file, and depend on it only through the pixels drawn: they
// take a quarter of the codes, so that most runs spend their time on what
// the file's bytes decide.
//
// The file goes through the counting pass of the reading in force
// (countpass), the allocation and the parsing pass with the view's stages
// (parselines), or, when its bytes are an STL file (tellstl), through the
// load from the count on as a piped input's bytes are (loadsource); then
// through the program's own composition (compose): frame, copy (unless
// -nocopy; an STL input's a binary STL), drawing and image, the files
// formatted and encoded without touching the disk (OutFileOptions::dryrun).
// Seeds of both STL kinds are in the corpus.
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "outfile.h"
#include "scene.h"
#include "settings.h"
#include "stlinput.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <streambuf>
#include <string>

using namespace geomesh;

using namespace framepeek;

namespace {

struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};

constexpr size_t headersize = 9;
constexpr size_t maxfile = 1 << 18;

double anglefrom(const uint8_t* p)
{
    int16_t code = static_cast<int16_t>(p[0] | p[1] << 8);
    switch (code) {
    case INT16_MAX:
        return INT_MAX;
    case INT16_MAX - 1:
        return 1215752191;  // atoi("99999999999"): the long cut to an int
    case INT16_MAX - 2:
        return -INT_MAX;
    case INT16_MIN:
        return INT_MIN;
    default:
        return code;
    }
}

double perspectivefrom(uint8_t code)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static const double awkward[16] = {1500, -1500, 1, -1, 1e-300, -1e-300, 1e308, -1e308,
                                       inf, -inf, nan, -nan, 0.5, -0.0, 5e-324, 150};
    return code < 0x80 ? code * 25.0 : awkward[code & 15];
}

std::optional<std::string> upfrom(uint8_t code, bool thumbnail)
{
    static const char* const axes[4] = {nullptr, "x", "z", "auto"};
    if (const char* axis = axes[(code >> 2) & 3])
        return axis;
    if (thumbnail)
        return "auto";
    if (code & 1)
        return "y";
    return std::nullopt;
}

// Every file formatted and encoded, none written.
OutFileOptions dryrun()
{
    OutFileOptions options;
    options.dryrun = true;
    return options;
}

// The bytes as an input that is not a regular file holds them.
void loadstlbytes(const char* text, size_t len, StlKind kind, const Settings& settings)
{
    Source source;
    source.in.stl = kind;
    if (!keepbytes(source.in.piped, text, len))
        return;
    Model model;
    const Load got = loadsource(source, settings, model);
    if (got == Load::brokenstl && model.fault.why == StlFault::Why::none)
        std::abort();
    if (got != Load::done)
        return;
    if (model.mesh.vertexcount != 3 * model.mesh.facecount || !model.stl)
        std::abort();
    if (compose(model, settings, true, dryrun()) != Scene::done)
        std::abort();
}

// The settings the first bytes choose (above).
Settings settingsfrom(const uint8_t* data)
{
    Settings s;
    s.filename = "fuzz.obj";
    s.view = {anglefrom(data), anglefrom(data + 2), anglefrom(data + 4), perspectivefrom(data[6])};
    s.rendertype = data[7] % 4 == 0 ? 1 : data[7] % 4;
    s.verbose = data[7] & 4;
    const bool thumbnail = data[7] & 0x20;
    s.wavefront = (data[7] & 0x08) || thumbnail;
    s.fit = (data[7] & 0x10) || thumbnail;
    s.nocopy = thumbnail;
    const bool png = (data[7] & 0xc0) == 0xc0;
    s.picturepath = png ? "fuzz.png" : "fuzz.ppm";
    if (png && thumbnail)
        s.picturesize = "256";
    else if (png && (data[8] & 0x60) == 0x60)
        s.picturesize = "100";
    s.upaxis = upfrom(data[8], thumbnail);
    s.shade = (data[8] & 2) || thumbnail;
    s.fillview = (data[8] & 0x10) || thumbnail;
    s.transparent = (data[8] & 0x20) || thumbnail;
    s.quiet = true;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Discard discard;
    std::cout.rdbuf(&discard);
    std::cerr.rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < headersize || size - headersize > maxfile)
        return 0;
    const Settings settings = settingsfrom(data);

    // The file's bytes as the fuzzer hands them: an allocation of exactly
    // their size, so that any read past the end is caught.
    const char* text = reinterpret_cast<const char*>(data + headersize);
    size_t len = size - headersize;
    const Told told = tellstl(text, len, len, true);
    if (told == Told::binary || told == Told::text) {
        loadstlbytes(text, len, told == Told::binary ? StlKind::binary : StlKind::text, settings);
        return 0;
    }
    LineCounts n = countpass(text, len, settings.wavefront);
    Model model;
    if (!allocmesh(model.mesh, n.verts, n.faces))
        return 0;
    parselines(text, len, model.mesh, settings);
    const Mesh& mesh = model.mesh;
    if (mesh.vertexcount > n.verts || mesh.facecount > n.faces || mesh.vertexcount < 0 || mesh.facecount < 0)
        std::abort();

    // A file past the shaded view's outline bound ends the run unwritten.
    model.inputbytes = static_cast<int64_t>(len);
    const Scene composed = compose(model, settings, true, dryrun());
    if (composed != Scene::done && composed != Scene::toomuch)
        std::abort();
    return 0;
}
