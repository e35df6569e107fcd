#include "loader.h"

#include "commonline.h"
#include "fit.h"
#include "linewalk.h"
#include "mesh.h"
#include "numparse.h"
#include "objectinput.h"
#include "outfile.h"
#include "plainpaths.h"
#include "settings.h"
#include "shadebounds.h"
#include "stagetimes.h"
#include "upright.h"
#include "view.h"
#include "wavefront.h"

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace framepeek {

using namespace geomesh;

namespace {

// Loader state of the parsing pass. The names serve only the verbose trace.
struct ParseState {
    int nverts = 0;
    int nfaces = 0;
    // Counted in 64 bits: markers take no room in the store, so a file may
    // hold more of them than an int counts, and the trace tells the count.
    int64_t subobject = 0;
    std::string objectname;
    std::string surfacename;
};

const char* findspace(const char* from, const char* to)
{
    return static_cast<const char*>(std::memchr(from, ' ', static_cast<size_t>(to - from)));
}

// The three fields of a vertex or face line: each begins at its separating
// space, the last runs to the end of the line.
struct Fields {
    const char* p1;
    const char* p2;
    const char* p3;
};

bool splitfields(const char* line, const char* eol, Fields& f)
{
    f.p1 = findspace(line, eol);
    if (!f.p1)
        return false;
    f.p2 = findspace(f.p1 + 1, eol);
    if (!f.p2)
        return false;
    f.p3 = findspace(f.p2 + 1, eol);
    return f.p3 != nullptr;
}

// The three numbers of a vertex or face line, by `quick` and `field`, the
// conversions of its kind of number. In the common line ("v x y z",
// "f a b c") the first two numbers each end right at the next space, which
// is where the split would begin the next field, so they are read in the
// same pass that finds the spaces; any other line, and every line in a
// PLAIN_PATHS build, is split first.
template <typename T>
bool readthree(const char* line, const char* eol, T out[3],
               const char* (*quick)(const char*, const char*, T&), T (*field)(const char*, const char*))
{
    if constexpr (!plainpaths) {
        if (eol - line >= 2 && line[1] == ' ') {
            const char* p2 = quick(line + 2, eol, out[0]);
            const char* p3 = p2 && p2 < eol && *p2 == ' ' ? quick(p2 + 1, eol, out[1]) : nullptr;
            if (p3 && p3 < eol && *p3 == ' ') {
                out[2] = field(p3, eol);
                return true;
            }
        }
    }
    Fields f;
    if (!splitfields(line, eol, f))
        return false;
    out[0] = field(f.p1, f.p2);
    out[1] = field(f.p2, f.p3);
    out[2] = field(f.p3, eol);
    return true;
}

// The trace shows every vertex turned as its line is read, so only a verbose
// load turns while parsing; otherwise all vertices are turned in one loop
// after the pass, which gives the same points. -fit and -up auto need every
// point read before any is turned, so they always turn after the pass, and
// trace there.
bool turnsafterpass()
{
    return !verbose || fit || upsetting(upaxis) == Up::fromshape;
}

void tracevertex(int n, const Vertex& read, const Vertex& r)
{
    std::cout << "Vertex " << n << " added : " << read.x << "," << read.y << "," << read.z
              << " (" << r.x << "," << r.y << "," << r.z << ")" << std::endl;
}

void storevertex(ParseState& st, double x, double y, double z)
{
    int n = ++st.nverts;
    if (turnsafterpass()) {
        store.vertices[n - 1] = {x, y, z};  // turned after the pass, see turnvertices
        return;
    }
    const Vertex taken = standup(upsetting(upaxis), {x, y, z});
    Vertex r = viewpoint(taken.x, taken.y, taken.z);
    store.vertices[n - 1] = r;
    tracevertex(n, {x, y, z}, r);
}

void vertexline(ParseState& st, const char* line, const char* eol)
{
    double xyz[3];
    if (st.nverts >= store.vertexcount || !readthree(line, eol, xyz, quickatof, fieldatof))
        return;
    storevertex(st, xyz[0], xyz[1], xyz[2]);
}

// The whole store at once (viewturn), or, traced, one vertex after the
// other. Traced here only under -fit: a verbose load without it has turned
// and traced every vertex while parsing.
void turnvertices()
{
    if (!verbose) {
        viewturn(store.vertices, store.vertexcount);
        return;
    }
    for (int i = 0; i < store.vertexcount; ++i) {
        Vertex read = store.vertices[i];
        store.vertices[i] = viewpoint(read.x, read.y, read.z);
        tracevertex(i + 1, read, store.vertices[i]);
    }
}

void traceface(int n, const Face& f)
{
    std::cout << "Face " << n << " added : " << f.a << "," << f.b << "," << f.c << std::endl;
}

void storeface(ParseState& st, int a, int b, int c)
{
    int n = ++st.nfaces;
    store.faces[n - 1] = {a, b, c};
    if (verbose)
        traceface(n, store.faces[n - 1]);
}

void faceline(ParseState& st, const char* line, const char* eol)
{
    int abc[3];
    if (st.nfaces >= store.facecount || !readthree(line, eol, abc, quickatoi, fieldatoi))
        return;
    storeface(st, abc[0], abc[1], abc[2]);
}

// A marker is the keyword, one separator byte of any kind, the name, and the
// first ">" after the keyword. Returns false when the line carries none.
bool findmarker(std::string_view line, std::string_view keyword, std::string& name)
{
    size_t p = line.find(keyword);
    if (p == std::string_view::npos)
        return false;
    size_t q = line.find('>', p + 1);
    if (q == std::string_view::npos)
        return false;
    size_t from = p + keyword.size() + 1;
    name = q > from ? line.substr(from, q - from) : std::string_view();
    return true;
}

void commentline(ParseState& st, const char* line, const char* eol)
{
    std::string_view text(line, static_cast<size_t>(eol - line));
    if (findmarker(text, "<object", st.objectname)) {
        ++st.subobject;
        if (verbose)
            std::cout << "Sub-object " << st.subobject << " <" << st.objectname << "> merged." << std::endl;
    }
    if (findmarker(text, "<surface", st.surfacename) && verbose)
        std::cout << "Surface <" << st.surfacename << "> merged." << std::endl;
}

// -std: every vertex line takes its number, so a negative corner counts
// back from the records filled so far.
void standardline(ParseState& st, const char* line, const char* eol)
{
    const char* rest;
    switch (classify(line, eol, rest)) {
    case Statement::vertex:
        if (st.nverts < store.vertexcount) {
            Vertex p = readvertex(rest, eol);
            storevertex(st, p.x, p.y, p.z);
        }
        break;
    case Statement::face: {
        int64_t n = readfan(rest, eol, st.nverts, store.faces + st.nfaces, store.facecount - st.nfaces);
        for (int64_t i = 0; verbose && i < n; ++i)
            traceface(st.nfaces + 1 + static_cast<int>(i), store.faces[st.nfaces + i]);
        st.nfaces += static_cast<int>(n);
        break;
    }
    case Statement::comment:
        commentline(st, line, eol);
        break;
    case Statement::other:
        break;
    }
}

void parseline(ParseState& st, const char* line, const char* eol)
{
    if (wavefront) {
        standardline(st, line, eol);
        return;
    }
    if (line == eol)
        return;
    switch (*line) {
    case 'v':
        vertexline(st, line, eol);
        break;
    case 'f':
        faceline(st, line, eol);
        break;
    case '#':
        commentline(st, line, eol);
        break;
    }
}

// The common vertex and face lines, read in one pass (commonline.h) and
// stored, and traced, as vertexline and faceline store them: the line's
// end, or nullptr for a line that has to go through parseline. Under -std
// too a line in the common form is one vertex or one triangle of three plain
// corners, whose words atof and atoi read as the default fields do, so the
// same route stores the same record. The plain twin of this route is
// parseline's, which a PLAIN_PATHS build takes for every line.
const char* storecommon(ParseState& st, const char* line, const char* end)
{
    if constexpr (plainpaths)
        return nullptr;
    if (*line == 'v' && st.nverts < store.vertexcount) {
        double xyz[3];
        const char* eol = commonvertex(line, end, xyz);
        if (eol && verbose)
            storevertex(st, xyz[0], xyz[1], xyz[2]);  // traced, and turned while parsing
        else if (eol)
            store.vertices[st.nverts++] = {xyz[0], xyz[1], xyz[2]};
        return eol;
    }
    if (*line == 'f' && st.nfaces < store.facecount) {
        int abc[3];
        const char* eol = commonface(line, end, abc);
        if (eol && verbose)
            storeface(st, abc[0], abc[1], abc[2]);
        else if (eol)
            store.faces[st.nfaces++] = {abc[0], abc[1], abc[2]};
        return eol;
    }
    return nullptr;
}

// Under -std a carriage return ends a line too (wavefront.h).
const char* lineend(const char* p, const char* end)
{
    if (wavefront)
        return statementend(p, end);
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    return nl ? static_cast<const char*>(nl) : end;
}

void parsebytes(ParseState& st, const char* data, size_t len)
{
    walklines(data, len, [&st](const char* p, const char* end) {
        const char* eol = storecommon(st, p, end);
        if (!eol) {
            eol = lineend(p, end);
            parseline(st, p, eol);
        }
        return eol;
    });
}

// The axis -up names, or under -up auto the one chosen from the model as
// read (and its line unless quiet); every point stood up by it.
void standvertices(Origin origin)
{
    Up up = upsetting(upaxis);
    if (up == Up::fromshape) {
        stagestart();
        up = chooseup(store.vertices, store.vertexcount, store.faces, store.facecount, origin);
        stagestop("up");
        if (!quiet)
            std::cout << "Up: " << upname(up) << std::endl;
    }
    standall(up, store.vertices, store.vertexcount);
}

// The box of the points as read decides the fit, so it comes between the
// pass and the turn.
void fitvertices()
{
    stagestart();
    Fit f = findfit(store.vertices, store.vertexcount);
    applyfit(f, store.vertices, store.vertexcount);
    stagestop("fit");
    if (!quiet)
        std::cout << fitline(f) << std::endl;
}

// -std: the triangles keep their order, those with a corner that names no
// vertex of the store (0, or past the last vertex) left out. Other readers
// refuse a whole file for one such corner, and the picture never drew them.
void dropunnamed()
{
    int kept = 0;
    for (int i = 0; i < store.facecount; ++i)
        if (cornersinstore(store.faces[i], store.vertexcount))
            store.faces[kept++] = store.faces[i];
    store.facecount = kept;
}

// The store keeps the records the pass filled, under -std only the
// triangles it can draw; then the vertices are stood up as -up says
// (before the fit, which fits the model as the view takes it in), fitted
// under -fit, and turned. A load that turned while parsing stood each point
// up there.
void endparse(const ParseState& st, Origin origin = Origin::objectfile)
{
    store.vertexcount = st.nverts;
    store.facecount = st.nfaces;
    if (wavefront)
        dropunnamed();
    stagestop("parse");
    if (turnsafterpass())
        standvertices(origin);
    if (fit)
        fitvertices();
    stagestart();
    if (turnsafterpass())
        turnvertices();
    stagestop("turn");
}

// Counting stops where a read fails; the lines before it are counted.
Read countinput(Input& in, LineCounts& n)
{
    stagestart();
    Read got = eachchunk(in, [&n](const char* data, size_t len) {
        LineCounts more = countpass(data, len);
        n.verts += more.verts;
        n.faces += more.faces;
    });
    stagestop("count");
    return got;
}

// The file is read anew, so what another process did to it meanwhile may
// show: lines that went since the count are missing, and lines that came are
// not stored, since the store has room only for the counted ones.
Read parseinput(Input& in)
{
    stagestart();
    ParseState st;
    Read got = eachchunk(in, [&st](const char* data, size_t len) { parsebytes(st, data, len); });
    endparse(st);
    return got;
}

// Neither output may replace the file being read (outfile.h): a picture
// named like its input, or a copy whose path reaches it through a link.
void guardinput(const Input& in)
{
    struct stat st;
    if (in.fd >= 0 && ::fstat(in.fd, &st) == 0)
        outputoptions.keep = {true, st.st_dev, st.st_ino};
}

// How a read that ends the load ends it.
Load loadfailure(Read got)
{
    switch (got) {
    case Read::nomemory:
        return Load::nomemory;
    case Read::toolong:
        return Load::toolong;
    case Read::linetoolong:
        return Load::linetoolong;
    default:
        return Load::unreadable;
    }
}

// The size of an STL input, for the shaded view's outline bound: the
// file's, or the bytes a pipe held.
int64_t stlbytes(const Input& in)
{
    struct stat st;
    if (in.regular)
        return ::fstat(in.fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    return static_cast<int64_t>(in.piped.size);
}

static_assert(static_cast<int64_t>(inputlimit) < shadebounds::meshceiling,
              "the most bytes a pipe's input is held in leave room for a store under the ceiling");

// Under -shade a store past the bound (shadebounds.h) is never allocated.
bool storeallowed(const LineCounts& n, const Input& in)
{
    const int64_t held = in.regular ? 0 : static_cast<int64_t>(in.size);
    return !shade || shadebounds::meshfits(n.verts, n.faces, held, static_cast<int64_t>(in.read));
}

}  // namespace

LineCounts countpass(const char* data, size_t len)
{
    if (!wavefront)
        return countlines(data, len);
    Tally n = countstatements(data, len);
    return {n.vertices, n.triangles};
}

void parselines(const char* data, size_t len)
{
    stagestart();
    ParseState st;
    parsebytes(st, data, len);
    endparse(st);
}

namespace {

// The store filled by the STL reader, the points as read, goes through
// the object file's vertex and face lines: v, v, v, then f, a facet at a
// time.
void storefacets(ParseState& st, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            const Vertex read = store.vertices[st.nverts];
            storevertex(st, read.x, read.y, read.z);
        }
        if (verbose)
            traceface(st.nfaces + 1, store.faces[st.nfaces]);
        ++st.nfaces;
    }
}

}  // namespace

Load loadstl(Input& in, ModelRead& loaded)
{
    loaded.stl = true;
    stagestart();
    const StlPass counted = readstl(in, {});
    stagestop("count");
    if (counted.read != Read::ok)
        return loadfailure(counted.read);
    if (counted.fault.why != StlFault::Why::none) {
        loaded.fault = counted.fault;
        return Load::brokenstl;
    }
    if (!quiet)
        std::cout << 3 * counted.facets << " vertices, " << counted.facets << " faces found." << std::endl;
    const LineCounts n = {3 * counted.facets, counted.facets};
    if (shade && !shadebounds::meshfits(n.verts, n.faces, static_cast<int64_t>(in.piped.size), loaded.inputbytes))
        return Load::toomuch;
    if (!allocstore(n.verts, n.faces))
        return Load::nomemory;
    stagestart();
    const StlPass filled = readstl(in, {store.vertices, store.faces, counted.facets});
    if (filled.read != Read::ok || filled.fault.why != StlFault::Why::none) {
        freestore();
        loaded.fault = filled.fault;
        return filled.read != Read::ok ? loadfailure(filled.read) : Load::brokenstl;
    }
    ParseState st;
    storefacets(st, static_cast<int>(filled.facets));
    endparse(st, Origin::stl);
    return Load::done;
}

// A read that fails in either pass leaves the lines read before it loaded
// and makes the load unreadable; the parsing pass runs even when the count
// failed, over at most the lines the count saw. An input too long to hold
// ends the load before its count line, as one whose bytes do not fit in
// memory does.
Load loadobject(const std::string& name)
{
    ModelRead loaded;
    return loadobject(name, loaded);
}

Load loadobject(const std::string& name, ModelRead& loaded)
{
    Input in;
    Read got = name.empty() ? Read::ok : openinput(name, wavefront ? Rules::standard : Rules::firstchar, in);
    guardinput(in);
    if (got == Read::ok && in.stl != StlKind::none) {
        loaded.inputbytes = stlbytes(in);
        const Load stl = loadstl(in, loaded);
        closeinput(in);
        return stl;
    }
    LineCounts n = {0, 0};
    if (got == Read::ok)
        got = countinput(in, n);
    if (got == Read::nomemory || got == Read::toolong || got == Read::linetoolong) {
        closeinput(in);
        return loadfailure(got);
    }
    if (!quiet)
        std::cout << n.verts << " vertices, " << n.faces << " faces found." << std::endl;
    loaded.inputbytes = static_cast<int64_t>(in.read);
    if (!storeallowed(n, in)) {
        closeinput(in);
        return Load::toomuch;
    }
    if (!allocstore(n.verts, n.faces)) {
        closeinput(in);
        return Load::nomemory;
    }
    Read parsed = parseinput(in);
    closeinput(in);
    if (parsed == Read::nomemory || parsed == Read::toolong || parsed == Read::linetoolong) {
        freestore();
        return loadfailure(parsed);
    }
    return got == Read::ok && parsed == Read::ok ? Load::done : Load::unreadable;
}

}  // namespace framepeek
