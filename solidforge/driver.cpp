#include "driver.h"

#include "builders.h"
#include "mesh.h"
#include "objectfile.h"
#include "fileending.h"
#include "runend.h"
#include "settings.h"
#include "stagetimes.h"
#include "stlfile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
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
    double* real;
    int* whole;
    bool* toggle;
    bool value;
    std::optional<std::string>* path = nullptr;
};

// Compared in this order; only exact, case-sensitive equality matches.
const Flag flags[] = {
    {"-w", &w, nullptr, nullptr, false},
    {"-h", &h, nullptr, nullptr, false},
    {"-d", &d, nullptr, nullptr, false},
    {"-fv", nullptr, &facv, nullptr, false},
    {"-fh", nullptr, &fach, nullptr, false},
    {"-t", nullptr, &teeth, nullptr, false},
    {"-p", &pitch, nullptr, nullptr, false},
    {"-s", &shaft, nullptr, nullptr, false},
    {"-sp", nullptr, &spattern, nullptr, false},
    {"-sr", &spratio, nullptr, nullptr, false},
    {"-up", nullptr, nullptr, &lowers, false},
    {"-dn", nullptr, nullptr, &uppers, false},
    {"-i", nullptr, nullptr, &inverse, true},
    {"-c", nullptr, nullptr, &cap, true},
    {"-b", nullptr, nullptr, &base, true},
    {"-q", nullptr, nullptr, &quiet, true},
    {"-v", nullptr, nullptr, &verbose, true},
    {"-o", nullptr, nullptr, nullptr, false, &outpath},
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

// A value is read from the next argument, which is then scanned as a flag in
// its own right; a value flag standing last keeps its setting. Scanning the
// value again looks like a slip but is kept on purpose: existing command
// lines rely on it ("-fv -b" both sets facv to atoi("-b"), 0, and closes
// the base).
void scan(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i) {
        for (const Flag& f : flags) {
            if (std::strcmp(argv[i], f.text) != 0)
                continue;
            if (f.toggle)
                *f.toggle = f.value;
            else if (i + 1 < argc && f.real)
                *f.real = std::atof(argv[i + 1]);
            else if (i + 1 < argc && f.path)
                *f.path = argv[i + 1];
            else if (i + 1 < argc)
                *f.whole = std::atoi(argv[i + 1]);
        }
    }
}

// Written so that a NaN fails as well as a value out of range.
bool dimensionok(double v)
{
    return v > 0 && v <= 200;
}

// The first failing test's message, or nullptr when the settings pass.
const char* validate()
{
    if (!dimensionok(w) || !dimensionok(h) || !dimensionok(d))
        return "Error : Check dimensions";
    bool facetsok = fach >= 4 && fach <= 64 && facv >= 1 && facv <= 62;
    if (teeth == 0 && !facetsok)
        return "Error : Check Facets, Teeth";
    if (!uppers && !lowers)
        return "Error : Upper and lower surfaces both disabled";
    return nullptr;
}

// The error line for a path of -o that names no file of a format the run
// writes, or "" when there is no -o or its path says its format.
std::string refusedpath()
{
    if (!outpath)
        return "";
    if (outpath->empty())
        return "Error : Empty output path";
    if (!endsinnocase(*outpath, ".obj") && !stlname(*outpath))
        return "Error : -o must name a .obj or .stl file, not \"" + shownvalue(*outpath) + "\"";
    return "";
}

// Whether every point of the built solid can be written as a number: as a
// double for the object file, as a 32-bit float for the STL file, where a
// double beyond the float range becomes an infinity.
bool finitepoints(bool asfloats)
{
    const Vertex* const points = vert;
    for (int i = 0; i < verts; ++i) {
        const Vertex& p = points[i];
        const bool finite = asfloats ? std::isfinite(static_cast<float>(p.x)) && std::isfinite(static_cast<float>(p.y)) &&
                                           std::isfinite(static_cast<float>(p.z))
                                     : std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        if (!finite)
            return false;
    }
    return true;
}

struct Shape {
    const char* name;
    Build (*build)();
};

const Shape shapes[] = {
    {"sphere", mksphere},
    {"cylinder", mkcylinder},
    {"gear", mkgear},
    {"tube", mktube},
};

// The run itself; run() adds the endings every run shares (runend.h).
int steps(int argc, char** argv)
{
    if (argc < 2) {
        usage(argc > 0 ? argv[0] : "");
        return 0;
    }
    const std::string shapename = argv[1];
    scan(argc, argv);
    outputname = outpath.value_or(shapename + ".obj");
    if (const char* message = validate())
        return fail(message);
    if (const std::string refused = refusedpath(); !refused.empty())
        return fail(refused);
    if (quiet && verbose)
        std::cerr << "Really? Ignoring conflict in quiet and verbose settings..." << std::endl;
    for (const Shape& shape : shapes) {
        if (shapename != shape.name)
            continue;
        stagestart();
        Build built = shape.build();
        stagestop("build");
        switch (built) {
        case Build::badcounts:
            return fail("Error : Check Facets, Teeth");
        case Build::nomemory:
            return outofmemory();
        case Build::done:
            break;
        }
        if (!finitepoints(stlname(outputname)))
            return fail("Error : The solid has a point that is not finite: check -s, -p and -sr");
        stagestart();
        const Written saved = savesolid(outputname);
        stagestop("write");
        return reportwrite(saved, "Error : Cannot write ", outputname) ? 0 : 1;
    }
    return fail("Error : Unknown shape " + shownvalue(shapename));
}

}  // namespace

Written saveobject(std::string name)
{
    return writeobject(name, 1);
}

Written savesolid(const std::string& name)
{
    return stlname(name) ? writestl(name) : saveobject(name);
}

int run(int argc, char** argv)
{
    return endedrun(steps, argc, argv);
}

}  // namespace solidforge
