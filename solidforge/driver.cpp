#include "driver.h"

#include "builders.h"
#include "mesh.h"
#include "objectfile.h"
#include "fileending.h"
#include "plainpaths.h"
#include "runend.h"
#include "settings.h"
#include "stagetimes.h"
#include "stlfile.h"
#include "walls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace solidforge {

using namespace geomesh;

namespace {

// One command-line flag: a value flag names the setting its next argument
// converts into (or, for a path, is copied into); a switch names the bool it
// sets and the value it gets.
struct Flag {
    const char* text;
    double Settings::*real;
    int Settings::*whole;
    bool Settings::*toggle;
    bool value;
    std::optional<std::string> Settings::*path = nullptr;
};

// Compared in this order; only exact, case-sensitive equality matches.
const Flag flags[] = {
    {"-w", &Settings::w, nullptr, nullptr, false},
    {"-h", &Settings::h, nullptr, nullptr, false},
    {"-d", &Settings::d, nullptr, nullptr, false},
    {"-fv", nullptr, &Settings::facv, nullptr, false},
    {"-fh", nullptr, &Settings::fach, nullptr, false},
    {"-t", nullptr, &Settings::teeth, nullptr, false},
    {"-p", &Settings::pitch, nullptr, nullptr, false},
    {"-s", &Settings::shaft, nullptr, nullptr, false},
    {"-sp", nullptr, &Settings::spattern, nullptr, false},
    {"-sr", &Settings::spratio, nullptr, nullptr, false},
    {"-up", nullptr, nullptr, &Settings::lowers, false},
    {"-dn", nullptr, nullptr, &Settings::uppers, false},
    {"-i", nullptr, nullptr, &Settings::inverse, true},
    {"-c", nullptr, nullptr, &Settings::cap, true},
    {"-b", nullptr, nullptr, &Settings::base, true},
    {"-q", nullptr, nullptr, &Settings::quiet, true},
    {"-v", nullptr, nullptr, &Settings::verbose, true},
    {"-o", nullptr, nullptr, nullptr, false, &Settings::outpath},
};

const char* const usagelines[] = {
    "<name>            : Name of a valid Velmar Solid -",
    "                    (cube, cylinder, tube, sphere, cone, torus, gear, extrude [obj file or bitmap file])",
    "-fv # --facetsv # : Number of vertical facets",
    "-fh # --facetsh # : Number of horizontal facets",
    "-up -dn           : Upper or lower halves only (defaults to both, ignored if a simple shape)",
    "-w --width #      : Width in mm",
    "-d --depth #      : Depth in mm",
    "-h --height #     : Height in mm",
    "-t --teeth #      : Number of teeth (ignored if not a gear)",
    "-p --pitch #      : Pitch (ignored if not a gear)",
    "-s --shaft #      : Shaft diameter (ignored if not a gear, tube or spring)",
    "-sp --shape #     : Spline pattern-",
    "                    (0 Standard, 1 Diamond, 2 Chamfer, 3 Herringbone, 4 Helical, -# Mating Mesh)",
    "-sr --ratio #     : Spline offset ratio ()",
    "-i --internal     : Invert face normals",
    "-c --cap          : Close top surface only (defaults to none)",
    "-b --base         : Close bottom surface only (defaults to none)",
    "-v --verbose      : Verbose output",
    "-q --quiet        : Quiet output",
};

void usage(const char* invocation)
{
    std::cerr << "Usage: " << invocation
              << " <name> -up/dn -fv # -fh # -up -dn -w # -d # -h # -t # -p # -s # -ss # -sr # -i -b -c -q -v"
              << std::endl;
    for (const char* line : usagelines)
        std::cerr << line << std::endl;
}

}  // namespace

// A value is read from the next argument, which is then scanned as a flag in
// its own right; a value flag standing last keeps its setting. Scanning the
// value again looks like a slip but is kept on purpose: existing command
// lines rely on it ("-fv -b" both sets facv to atoi("-b"), 0, and closes
// the base).
Settings scan(int argc, char** argv)
{
    Settings s;
    for (int i = 2; i < argc; ++i) {
        for (const Flag& f : flags) {
            if (std::strcmp(argv[i], f.text) != 0)
                continue;
            if (f.toggle)
                s.*f.toggle = f.value;
            else if (i + 1 < argc && f.real)
                s.*f.real = std::atof(argv[i + 1]);
            else if (i + 1 < argc && f.path)
                s.*f.path = argv[i + 1];
            else if (i + 1 < argc)
                s.*f.whole = std::atoi(argv[i + 1]);
        }
    }
    return s;
}

namespace {

// Written so that a NaN fails as well as a value out of range.
bool dimensionok(double v)
{
    return v > 0 && v <= 200;
}

}  // namespace

const char* validate(const Settings& s)
{
    if (!dimensionok(s.w) || !dimensionok(s.h) || !dimensionok(s.d))
        return "Error : Check dimensions";
    bool facetsok = s.fach >= 4 && s.fach <= 64 && s.facv >= 1 && s.facv <= 62;
    if (s.teeth == 0 && !facetsok)
        return "Error : Check Facets, Teeth";
    if (!s.uppers && !s.lowers)
        return "Error : Upper and lower surfaces both disabled";
    return nullptr;
}

namespace {

// The error line for a path of -o that names no file of a format the run
// writes, or "" when there is no -o or its path says its format.
std::string refusedpath(const std::optional<std::string>& outpath)
{
    if (!outpath)
        return "";
    if (outpath->empty())
        return "Error : Empty output path";
    if (!endsinnocase(*outpath, ".obj") && !stlname(*outpath))
        return "Error : -o must name a .obj or .stl file, not \"" + shownvalue(*outpath) + "\"";
    return "";
}

// Whether every one of `count` points can be written as a number: as a
// double for the object file, as a 32-bit float for the STL file, where a
// double beyond the float range becomes an infinity.
bool finitepoints(const Vertex* points, int count, bool asfloats)
{
    for (int i = 0; i < count; ++i) {
        const Vertex& p = points[i];
        const bool finite = asfloats ? std::isfinite(static_cast<float>(p.x)) && std::isfinite(static_cast<float>(p.y)) &&
                                           std::isfinite(static_cast<float>(p.z))
                                     : std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        if (!finite)
            return false;
    }
    return true;
}

// Points made by rule at a time for the check: 48 KiB, in the cache.
constexpr int checkbatch = 2048;

// What the check of a solid's points found.
enum class Points {
    finite,
    notfinite,
    nomemory,  // the batch of points made for the check could not be had
};

// The built solid's points checked as finitepoints checks them: the
// stored ones, or those of the walls made a batch at a time, for which the
// batch may not be had.
Points checkpoints(const Built& built, bool ruled, bool asfloats)
{
    const int count = built.mesh.vertexcount;
    if (!ruled || count == 0)
        return finitepoints(built.mesh.vertices, count, asfloats) ? Points::finite : Points::notfinite;
    std::unique_ptr<Vertex[]> batch{new (std::nothrow) Vertex[checkbatch]};
    if (!batch)
        return Points::nomemory;
    for (int first = 0, n = 0; first < count; first += n) {
        n = std::min(checkbatch, count - first);
        makewallpoints(*built.walls.points, first, n, batch.get());
        if (!finitepoints(batch.get(), n, asfloats))
            return Points::notfinite;
    }
    return Points::finite;
}

const Shape shapes[] = {
    {"sphere", mksphere},
    {"cylinder", mkcylinder},
    {"gear", mkgear, mkgearbyrule},
    {"tube", mktube, mktubebyrule},
};

// The error line's status for a build that made no solid, or -1 when it
// made one.
int builtstatus(Build status)
{
    switch (status) {
    case Build::badcounts:
        return fail("Error : Check Facets, Teeth");
    case Build::nomemory:
        return outofmemory();
    case Build::done:
        break;
    }
    return -1;
}

void makewallvertices(const void* points, int first, int count, Vertex* out)
{
    makewallpoints(*static_cast<const WallPoints*>(points), first, count, out);
}

// Whether the points and faces are made as they are written instead of
// stored: for an object file of a solid of rings, run without the trace
// (which tells of each point and face as it is stored). Exact: the rules
// give what the store holds, from the same functions. It spares the
// kernel's zeroing of both arrays' pages, which nothing else then touches.
bool byrule(const Shape& shape, const Settings& settings, const std::string& outputname)
{
    return !plainpaths && shape.byrule && !settings.verbose && !stlname(outputname);
}

Written writesolid(const std::string& name, const Built& built, bool ruled, const OutFileOptions& options)
{
    if (!ruled)
        return savesolid(name, built.mesh, options);
    const VertexRule points{built.mesh.vertexcount, built.walls.points.get(), makewallvertices};
    return writeobject(name, points, built.walls.grid, options);
}

// The pipeline: settings, build, check, write.
int steps(int argc, char** argv, const RunOptions& options)
{
    if (argc < 2) {
        usage(argc > 0 ? argv[0] : "");
        return 0;
    }
    const std::string shapename = argv[1];
    const Settings settings = scan(argc, argv);
    const std::string outputname = settings.outpath.value_or(shapename + ".obj");
    if (const char* message = validate(settings))
        return fail(message);
    if (const std::string refused = refusedpath(settings.outpath); !refused.empty())
        return fail(refused);
    if (settings.quiet && settings.verbose)
        std::cerr << "Really? Ignoring conflict in quiet and verbose settings..." << std::endl;
    const Shape* const shape = findshape(shapename.c_str());
    if (!shape)
        return fail("Error : Unknown shape " + shownvalue(shapename));
    const bool ruled = byrule(*shape, settings, outputname);
    stagestart();
    Built built = (ruled ? shape->byrule : shape->build)(settings, options.mostrecords);
    stagestop("build");
    if (const int status = builtstatus(built.status); status >= 0)
        return status;
    switch (checkpoints(built, ruled, stlname(outputname))) {
    case Points::nomemory:
        return outofmemory();
    case Points::notfinite:
        return fail("Error : The solid has a point that is not finite: check -s, -p and -sr");
    case Points::finite:
        break;
    }
    stagestart();
    const Written saved = writesolid(outputname, built, ruled, options.output);
    stagestop("write");
    return reportwrite(saved, "Error : Cannot write ", outputname) ? 0 : 1;
}

}  // namespace

Written saveobject(const std::string& name, const Mesh& mesh, const OutFileOptions& options)
{
    return writeobject(name, mesh, options);
}

Written savesolid(const std::string& name, const Mesh& mesh, const OutFileOptions& options)
{
    return stlname(name) ? writestl(name, mesh, options) : saveobject(name, mesh, options);
}

const Shape* findshape(const char* name)
{
    for (const Shape& shape : shapes)
        if (std::strcmp(name, shape.name) == 0)
            return &shape;
    return nullptr;
}

int run(int argc, char** argv, const RunOptions& options)
{
    return endedrun([&] { return steps(argc, argv, options); });
}

}  // namespace solidforge
