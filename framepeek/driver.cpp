#include "driver.h"

#include "copyfile.h"
#include "linechunks.h"
#include "loader.h"
#include "mesh.h"
#include "pngfile.h"
#include "scene.h"
#include "fileending.h"
#include "runend.h"
#include "settings.h"
#include "shrink.h"
#include "upright.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace framepeek {

using namespace geomesh;

namespace {

// One command-line argument. A value option names the setting its next
// argument goes into and how it is converted; a switch names the bool it
// turns on or the render type it chooses.
struct Flag {
    const char* text;
    std::string* name;                            // the value as it stands
    double* angle;                                // atoi of the value: whole degrees
    double* real;                                 // atof of the value
    bool* toggle;                                 // set, no value
    int rendertype;                               // the render type it chooses, no value
    std::optional<std::string>* given = nullptr;  // the value as it stands, checked after the scan
    const char* fixed = nullptr;                  // a switch that sets `given` to this text, no value
};

// Compared in this order; only exact, case-sensitive equality matches.
const Flag flags[] = {
    {"-f", &filename, nullptr, nullptr, nullptr, 0},
    {"-z", nullptr, &rotz, nullptr, nullptr, 0},
    {"-x", nullptr, &rotx, nullptr, nullptr, 0},
    {"-y", nullptr, &roty, nullptr, nullptr, 0},
    {"-v", nullptr, nullptr, nullptr, &verbose, 0},
    {"-p", nullptr, nullptr, &perspective, nullptr, 0},
    {"-q", nullptr, nullptr, nullptr, &quiet, 0},
    {"-wire", nullptr, nullptr, nullptr, nullptr, 2},
    {"-render", nullptr, nullptr, nullptr, nullptr, 3},
    {"-fit", nullptr, nullptr, nullptr, &fit, 0},
    {"-std", nullptr, nullptr, nullptr, &wavefront, 0},
    {"-o", nullptr, nullptr, nullptr, nullptr, 0, &picturepath},
    {"-nocopy", nullptr, nullptr, nullptr, &nocopy, 0},
    {"-size", nullptr, nullptr, nullptr, nullptr, 0, &picturesize},
    {"-yup", nullptr, nullptr, nullptr, nullptr, 0, &upaxis, "y"},
    {"-up", nullptr, nullptr, nullptr, nullptr, 0, &upaxis},
    {"-shade", nullptr, nullptr, nullptr, &shade, 0},
    {"-fill", nullptr, nullptr, nullptr, &fillview, 0},
    {"-clear", nullptr, nullptr, nullptr, &transparent, 0},
};

// A value option standing last has no value and changes nothing.
void apply(const Flag& f, const char* value)
{
    if (f.toggle)
        *f.toggle = true;
    else if (f.rendertype)
        rendertype = f.rendertype;
    else if (f.fixed)
        *f.given = f.fixed;
    else if (!value)
        return;
    else if (f.name)
        *f.name = value;
    else if (f.given)
        *f.given = value;
    else if (f.angle)
        *f.angle = static_cast<double>(std::atoi(value));
    else
        *f.real = std::atof(value);
}

// Every element is scanned, the program's name and each value included: a
// value is read from the element after its option, which is then scanned as
// an argument in its own right. Both look like slips but are kept on
// purpose, because existing scripts rely on them: a program installed under
// the name "-render" draws in render colours, and "-x -wire" both turns by
// atoi("-wire") and chooses the wire view.
void scan(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        for (const Flag& f : flags)
            if (std::strcmp(argv[i], f.text) == 0)
                apply(f, value);
    }
}

void usage(const char* invocation)
{
    std::cerr << "Usage: " << invocation << " -f <filename> -z # -x # -y # -p # -wire -render -v -q" << std::endl;
    std::cerr << "-f $ : Filename of a valid Wavefront or Velmar Object" << std::endl;
    std::cerr << "-z # : Degrees rotation around Z Axis" << std::endl;
    std::cerr << "-x # : Degrees rotation around X Axis" << std::endl;
    std::cerr << "-y # : Degrees rotation around Y Axis" << std::endl;
    std::cerr << "-p # : Use perspective correction" << std::endl;
    std::cerr << "-wire,render : Type of render" << std::endl;
    std::cerr << "-v : Verbose output\n-q Quiet output" << std::endl;
}

// A name -o may give the picture: one that says its format.
bool picturefilename(std::string_view path)
{
    return pngname(path) || endsinnocase(path, ".ppm");
}

// A path's folder ("." for a bare name, "/" at the root) and its last part.
struct PathParts {
    std::string folder;
    std::string last;
};

PathParts splitpath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether two paths name one entry of one folder: the same last part in
// the same folder (device and inode, however each path reaches it). A
// folder that cannot be looked at is taken for none: a file cannot be
// written there either.
bool sameentry(const std::string& a, const std::string& b)
{
    const PathParts first = splitpath(a);
    const PathParts second = splitpath(b);
    struct stat one, other;
    return first.last == second.last && ::stat(first.folder.c_str(), &one) == 0 &&
           ::stat(second.folder.c_str(), &other) == 0 && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The copy is written before the picture: a picture of the copy's name
// would replace the copy just written, so such a run writes neither.
bool picturenamesthecopy()
{
    return !filename.empty() && !nocopy && sameentry(picturename(), copyname(filename));
}

// The values that the scan takes as they stand but that a run cannot use:
// the error line for the first of them, or "" when all can be used.
std::string refusedvalue()
{
    if (picturepath && picturepath->empty())
        return "Error : -o needs a file name";
    if (picturepath && !picturefilename(*picturepath))
        return "Error : -o must name a .png or .ppm file, not \"" + shownvalue(*picturepath) + "\"";
    if (picturesize && readsize(*picturesize) < smallestsize)
        return "Error : Size must be a whole number from " + std::to_string(smallestsize) + " up, not \"" +
               shownvalue(*picturesize) + "\"";
    if (upaxis && !readup(*upaxis))
        return "Error : -up takes x, y, z or auto, not \"" + shownvalue(*upaxis) + "\"";
    if (picturenamesthecopy())
        return "Error : Cannot write " + shownvalue(picturename());
    return "";
}

// -std, the reading a thumbnailer asks for, takes an input of which no
// vertex and no face was read for no model at all (a PLY or compressed
// file, UTF-16 text, an empty file): a failed thumbnail is no picture.
bool nothingread()
{
    return wavefront && store.vertexcount == 0 && store.facecount == 0;
}

// The run itself; run() adds the endings every run shares (runend.h). With
// no -f, or an input that cannot be read, the run still goes through and
// prints what it always has (status line, count line, trace, "Done!"), but
// writes neither the picture nor the copy: without an input name those
// would be ".ppm" and "copy" in the current folder, files of someone else's,
// and an unreadable input would put an empty picture and copy in place of
// the last good ones.
int steps(int argc, char** argv)
{
    if (argc > 1)
        scan(argc, argv);
    else
        usage(argc > 0 ? argv[0] : "");
    // Before anything is printed, read or written: a run told to make a
    // picture it cannot make leaves everything as it was.
    if (const std::string refused = refusedvalue(); !refused.empty())
        return fail(refused);
    if (!quiet)
        std::cout << filename << " : Rotate Z " << rotz << " X " << rotx << " Y " << roty
                  << " Type " << rendertype << std::endl;
    int status = 0;
    bool read = !filename.empty();
    ModelRead loaded;
    switch (loadobject(filename, loaded)) {
    case Load::nomemory:
        return outofmemory();
    case Load::toolong:
        return fail("Error : Cannot read more than 1 GiB of " + shownvalue(filename));
    case Load::linetoolong:
        static_assert(longestline == size_t{64} << 20, "the message names the bound");
        return fail("Error : Cannot read a line of more than 64 MiB in " + shownvalue(filename));
    case Load::toomuch:
        return fail("Error : Too much to shade in " + shownvalue(filename));
    case Load::unreadable:
        status = fail("Error : Cannot read " + shownvalue(filename));
        read = false;
        break;
    case Load::brokenstl:
        status = fail("Error : Broken STL file " + filename + ": " + faulttext(loaded.fault));
        read = false;
        break;
    case Load::done:
        if (read && nothingread()) {
            status = fail("Error : No model in " + filename);
            read = false;
        }
        break;
    }
    switch (compose(read, loaded.stl, loaded.inputbytes)) {
    case Scene::nomemory:
        return outofmemory();
    case Scene::nowrite:
        status = fail("Error : Cannot write " + shownvalue(picturename()));
        break;
    case Scene::noencode:
        status = fail("Error : Cannot encode " + shownvalue(picturename()));
        break;
    case Scene::toomuch:
        return fail("Error : Too much to shade in " + filename);
    case Scene::done:
        break;
    }
    return status;
}

}  // namespace

int run(int argc, char** argv)
{
    return endedrun(steps, argc, argv);
}

}  // namespace framepeek
