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
#include "stagetimes.h"
#include "upright.h"
#include "view.h"
#include "fit.h"
#include "raster.h"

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
    std::string Settings::*name = nullptr;                  // the value as it stands
    double View::*angle = nullptr;                          // atoi of the value: whole degrees
    double View::*real = nullptr;                           // atof of the value
    bool Settings::*toggle = nullptr;                       // set, no value
    int rendertype = 0;                                     // the render type it chooses, no value
    std::optional<std::string> Settings::*given = nullptr;  // the value as it stands, checked after the scan
    const char* fixed = nullptr;                            // a switch that sets `given` to this text, no value
};

// Compared in this order; only exact, case-sensitive equality matches.
const Flag flags[] = {
    {.text = "-f", .name = &Settings::filename},
    {.text = "-z", .angle = &View::rotz},
    {.text = "-x", .angle = &View::rotx},
    {.text = "-y", .angle = &View::roty},
    {.text = "-v", .toggle = &Settings::verbose},
    {.text = "-p", .real = &View::perspective},
    {.text = "-q", .toggle = &Settings::quiet},
    {.text = "-wire", .rendertype = 2},
    {.text = "-render", .rendertype = 3},
    {.text = "-fit", .toggle = &Settings::fit},
    {.text = "-std", .toggle = &Settings::wavefront},
    {.text = "-o", .given = &Settings::picturepath},
    {.text = "-nocopy", .toggle = &Settings::nocopy},
    {.text = "-size", .given = &Settings::picturesize},
    {.text = "-yup", .given = &Settings::upaxis, .fixed = "y"},
    {.text = "-up", .given = &Settings::upaxis},
    {.text = "-shade", .toggle = &Settings::shade},
    {.text = "-fill", .toggle = &Settings::fillview},
    {.text = "-clear", .toggle = &Settings::transparent},
};

// A value option standing last has no value and changes nothing.
void apply(const Flag& f, const char* value, Settings& s)
{
    if (f.toggle)
        s.*f.toggle = true;
    else if (f.rendertype)
        s.rendertype = f.rendertype;
    else if (f.fixed)
        s.*f.given = f.fixed;
    else if (!value)
        return;
    else if (f.name)
        s.*f.name = value;
    else if (f.given)
        s.*f.given = value;
    else if (f.angle)
        s.view.*f.angle = static_cast<double>(std::atoi(value));
    else
        s.view.*f.real = std::atof(value);
}

// Every element is scanned, the program's name and each value included: a
// value is read from the element after its option, which is then scanned as
// an argument in its own right. Both look like slips but are kept on
// purpose, because existing scripts rely on them: a program installed under
// the name "-render" draws in render colours, and "-x -wire" both turns by
// atoi("-wire") and chooses the wire view.
void scan(int argc, char** argv, Settings& settings)
{
    for (int i = 0; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        for (const Flag& f : flags)
            if (std::strcmp(argv[i], f.text) == 0)
                apply(f, value, settings);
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
bool picturenamesthecopy(const Settings& s)
{
    return !s.filename.empty() && !s.nocopy && sameentry(picturename(s), copyname(s.filename));
}

// The values that the scan takes as they stand but that a run cannot use:
// the error line for the first of them, or "" when all can be used.
std::string refusedvalue(const Settings& s)
{
    if (s.picturepath && s.picturepath->empty())
        return "Error : -o needs a file name";
    if (s.picturepath && !picturefilename(*s.picturepath))
        return "Error : -o must name a .png or .ppm file, not \"" + shownvalue(*s.picturepath) + "\"";
    if (s.picturesize && readsize(*s.picturesize) < smallestsize)
        return "Error : Size must be a whole number from " + std::to_string(smallestsize) + " up, not \"" +
               shownvalue(*s.picturesize) + "\"";
    if (s.upaxis && !readup(*s.upaxis))
        return "Error : -up takes x, y, z or auto, not \"" + shownvalue(*s.upaxis) + "\"";
    if (picturenamesthecopy(s))
        return "Error : Cannot write " + shownvalue(picturename(s));
    return "";
}

// -std, the reading a thumbnailer asks for, takes an input of which no
// vertex and no face was read for no model at all (a PLY or compressed
// file, UTF-16 text, an empty file): a failed thumbnail is no picture.
bool nothingread(const Settings& s, const Mesh& mesh)
{
    return s.wavefront && mesh.vertexcount == 0 && mesh.facecount == 0;
}

void statusline(const Settings& s)
{
    std::cout << s.filename << " : Rotate Z " << s.view.rotz << " X " << s.view.rotx << " Y " << s.view.roty
              << " Type " << s.rendertype << std::endl;
}

// "3 vertices, 1 faces found.", written as it goes: a run short of memory
// still ends by its own message.
void countline(const LineCounts& counts)
{
    std::cout << counts.verts << " vertices, " << counts.faces << " faces found." << std::endl;
}

// The error line of a load that ends the run at once, or "" for one whose
// run goes on to the picture.
std::string loadending(Load loaded, const Settings& s)
{
    switch (loaded) {
    case Load::toolong:
        return "Error : Cannot read more than 1 GiB of " + shownvalue(s.filename);
    case Load::linetoolong:
        static_assert(longestline == size_t{64} << 20, "the message names the bound");
        return "Error : Cannot read a line of more than 64 MiB in " + shownvalue(s.filename);
    case Load::toomuch:
        return "Error : Too much to shade in " + shownvalue(s.filename);
    default:
        return "";
    }
}

// The status after a load that goes on to the picture, its error line
// written; `write` turned false when there is nothing to show.
int loadstatus(Load loaded, const Settings& s, const Model& model, bool& write)
{
    switch (loaded) {
    case Load::unreadable:
        write = false;
        return fail("Error : Cannot read " + shownvalue(s.filename));
    case Load::brokenstl:
        write = false;
        return fail("Error : Broken STL file " + s.filename + ": " + faulttext(model.fault));
    default:
        if (write && nothingread(s, model.mesh)) {
            write = false;
            return fail("Error : No model in " + s.filename);
        }
        return 0;
    }
}

// The status a picture leaves, its error line written: -1 for one that
// ends the run as out of memory.
int picturestatus(Scene scene, const Settings& s)
{
    switch (scene) {
    case Scene::nomemory:
        return -1;
    case Scene::nowrite:
        return fail("Error : Cannot write " + shownvalue(picturename(s)));
    case Scene::noencode:
        return fail("Error : Cannot encode " + shownvalue(picturename(s)));
    case Scene::toomuch:
        return fail("Error : Too much to shade in " + s.filename);
    case Scene::done:
        break;
    }
    return 0;
}

// The run itself; run() adds the endings every run shares (runend.h). With
// no -f, or an input that cannot be read, the run still goes through and
// prints what it always has (status line, count line, trace, "Done!"), but
// writes neither the picture nor the copy: without an input name those
// would be ".ppm" and "copy" in the current folder, files of someone else's,
// and an unreadable input would put an empty picture and copy in place of
// the last good ones.
int steps(int argc, char** argv, const OutFileOptions& files)
{
    const Settings settings = scansettings(argc, argv);
    // Before anything is printed, read or written: a run told to make a
    // picture it cannot make leaves everything as it was.
    if (const std::string refused = refusedvalue(settings); !refused.empty())
        return fail(refused);
    if (!settings.quiet)
        statusline(settings);
    Model model;
    const Load loaded = loadmodel(settings, model);
    if (loaded == Load::nomemory)
        return outofmemory();
    if (const std::string ending = loadending(loaded, settings); !ending.empty())
        return fail(ending);
    bool write = !settings.filename.empty();
    const int status = loadstatus(loaded, settings, model, write);
    const int drawn = picturestatus(compose(model, settings, write, files), settings);
    if (drawn < 0)
        return outofmemory();
    return drawn != 0 ? drawn : status;
}

}  // namespace

Settings scansettings(int argc, char** argv)
{
    Settings settings;
    if (argc > 1)
        scan(argc, argv, settings);
    else
        usage(argc > 0 ? argv[0] : "");
    return settings;
}

// read -> count -> parse -> upright -> fit -> turn.
Load loadmodel(const Settings& settings, Model& model)
{
    Source source = readinput(settings.filename, settings.wavefront);
    return loadsource(source, settings, model);
}

namespace {

ParseSettings parsesettings(const Settings& settings)
{
    return {settings.verbose, settings.wavefront, settings.fit, upsetting(settings.upaxis), settings.view};
}

}  // namespace

Load loadsource(Source& source, const Settings& settings, Model& model)
{
    model.input = source.id;
    model.stl = source.opened == Read::ok && source.in.stl != StlKind::none;
    const Counted counted = countinput(source, settings.wavefront);
    model.inputbytes = counted.inputbytes;
    model.fault = counted.fault;
    if (counted.ends != Load::done)
        return counted.ends;
    if (!settings.quiet)
        countline(counted.counts);
    if (settings.shade && !meshallowed(counted, source))
        return Load::toomuch;
    if (!allocmesh(model.mesh, counted.counts.verts, counted.counts.faces))
        return Load::nomemory;
    const Parsed parsed = parseinput(source, model.mesh, parsesettings(settings));
    closeinput(source.in);
    model.fault = parsed.fault;
    if (parsed.ends == Load::done)
        viewmodel(model.mesh, settings, parsed, model.stl ? Origin::stl : Origin::objectfile);
    const Load ended = parsed.ends != Load::done ? parsed.ends : loadended(counted, parsed);
    if (ended != Load::done && ended != Load::unreadable)
        model.mesh = Mesh();
    return ended;
}

void viewmodel(Mesh& mesh, const Settings& settings, const Parsed& parsed, Origin origin)
{
    if (!parsed.turned)
        standmodel(mesh, upsetting(settings.upaxis), settings.quiet, origin);
    if (settings.fit)
        fitmodel(mesh, settings.quiet);
    if (!parsed.turned)
        turnmodel(mesh, settings.view, settings.verbose);
}

Parsed parselines(const char* data, size_t len, Mesh& mesh, const Settings& settings)
{
    const Parsed parsed = parsebytes(data, len, mesh, parsesettings(settings));
    viewmodel(mesh, settings, parsed);
    return parsed;
}

// fill -> draw or shade -> shrink -> encode -> write, the copy staged
// before the drawing and put in place after it.
Scene compose(Model& model, const Settings& settings, bool write, const OutFileOptions& files)
{
    Frame frame = newframe();
    if (!frame.bytes())
        return Scene::nomemory;
    OutFileOptions options = files;
    options.keep = model.input;
    StagedCopy copy;
    stagestart();
    const Written staged =
        !write || settings.nocopy ? Written::whole : stagecopy(copy, settings.filename, model.mesh, model.stl, options);
    stagestop("copy");
    reportwrite(staged, "Warning : Cannot write ", copyname(settings.filename));
    const std::optional<Fill> fill = fillpicture(model.mesh, settings);
    drawbackdrop(frame, model.mesh, settings, fill);
    if (!drawmodel(frame, model.mesh, settings, model.inputbytes)) {
        model.mesh = Mesh();
        return Scene::toomuch;
    }
    reportwrite(commitcopy(copy), "Warning : Cannot write ", copyname(settings.filename));
    stagestart();
    Scene written = Scene::done;
    if (write) {
        const std::string name = picturename(settings);
        const Picture picture = shrinkpicture(frame, name, settings);
        written = writepicture(name, encodepicture(name, picture), options);
    }
    stagestop("image");
    model.mesh = Mesh();
    if (written != Scene::nomemory && settings.verbose)
        std::cout << "Done!" << std::endl;
    return written;
}

int run(int argc, char** argv, const OutFileOptions& files)
{
    return endedrun([&] { return steps(argc, argv, files); });
}

}  // namespace framepeek
