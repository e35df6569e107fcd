#include "loader.h"

#include "commonline.h"
#include "fit.h"
#include "linewalk.h"
#include "mesh.h"
#include "numparse.h"
#include "objectinput.h"
#include "outfile.h"
#include "plainpaths.h"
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

// The trace shows every vertex turned as its line is read, so a verbose
// load turns while parsing; otherwise all vertices are turned in one loop
// after the pass (turnmodel, view.h), which gives the same points. -fit and
// -up auto need every point read before any is turned, so they always turn
// after the pass, and trace there.
bool turnswhileparsing(const ParseSettings& settings)
{
    return settings.verbose && !settings.fit && settings.up != Up::fromshape;
}

// Loader state of the parsing pass: the mesh filled, what the settings ask
// of the pass, and the records filled so far. The names serve only the
// verbose trace.
struct ParseState {
    Mesh& mesh;
    bool verbose;
    bool wavefront;
    bool turning;  // turnswhileparsing
    Up up;
    View view;
    int nverts = 0;
    int nfaces = 0;
    // Counted in 64 bits: markers take no room in the mesh, so a file may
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

ParseState parsestate(Mesh& mesh, const ParseSettings& settings)
{
    return {mesh, settings.verbose, settings.wavefront, turnswhileparsing(settings), settings.up, settings.view, 0, 0, 0, {}, {}};
}

void storevertex(ParseState& st, double x, double y, double z)
{
    int n = ++st.nverts;
    if (!st.turning) {
        st.mesh.vertices[n - 1] = {x, y, z};  // turned after the pass (turnmodel)
        return;
    }
    const Vertex taken = standup(st.up, {x, y, z});
    Vertex r = viewpoint(st.view, taken.x, taken.y, taken.z);
    st.mesh.vertices[n - 1] = r;
    tracevertex(n, {x, y, z}, r);
}

void vertexline(ParseState& st, const char* line, const char* eol)
{
    double xyz[3];
    if (st.nverts >= st.mesh.vertexcount || !readthree(line, eol, xyz, quickatof, fieldatof))
        return;
    storevertex(st, xyz[0], xyz[1], xyz[2]);
}

void traceface(int n, const Face& f)
{
    std::cout << "Face " << n << " added : " << f.a << "," << f.b << "," << f.c << std::endl;
}

void storeface(ParseState& st, int a, int b, int c)
{
    int n = ++st.nfaces;
    st.mesh.faces[n - 1] = {a, b, c};
    if (st.verbose)
        traceface(n, st.mesh.faces[n - 1]);
}

void faceline(ParseState& st, const char* line, const char* eol)
{
    int abc[3];
    if (st.nfaces >= st.mesh.facecount || !readthree(line, eol, abc, quickatoi, fieldatoi))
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
        if (st.verbose)
            std::cout << "Sub-object " << st.subobject << " <" << st.objectname << "> merged." << std::endl;
    }
    if (findmarker(text, "<surface", st.surfacename) && st.verbose)
        std::cout << "Surface <" << st.surfacename << "> merged." << std::endl;
}

// -std: every vertex line takes its number, so a negative corner counts
// back from the records filled so far.
void standardline(ParseState& st, const char* line, const char* eol)
{
    const char* rest;
    switch (classify(line, eol, rest)) {
    case Statement::vertex:
        if (st.nverts < st.mesh.vertexcount) {
            Vertex p = readvertex(rest, eol);
            storevertex(st, p.x, p.y, p.z);
        }
        break;
    case Statement::face: {
        int64_t n = readfan(rest, eol, st.nverts, st.mesh.faces + st.nfaces, st.mesh.facecount - st.nfaces);
        for (int64_t i = 0; st.verbose && i < n; ++i)
            traceface(st.nfaces + 1 + static_cast<int>(i), st.mesh.faces[st.nfaces + i]);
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
    if (st.wavefront) {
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
    if (*line == 'v' && st.nverts < st.mesh.vertexcount) {
        double xyz[3];
        const char* eol = commonvertex(line, end, xyz);
        if (eol && st.verbose)
            storevertex(st, xyz[0], xyz[1], xyz[2]);  // traced, and turned while parsing
        else if (eol)
            st.mesh.vertices[st.nverts++] = {xyz[0], xyz[1], xyz[2]};
        return eol;
    }
    if (*line == 'f' && st.nfaces < st.mesh.facecount) {
        int abc[3];
        const char* eol = commonface(line, end, abc);
        if (eol && st.verbose)
            storeface(st, abc[0], abc[1], abc[2]);
        else if (eol)
            st.mesh.faces[st.nfaces++] = {abc[0], abc[1], abc[2]};
        return eol;
    }
    return nullptr;
}

// Under -std a carriage return ends a line too (wavefront.h).
const char* lineend(const char* p, const char* end, bool wavefront)
{
    if (wavefront)
        return statementend(p, end);
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    return nl ? static_cast<const char*>(nl) : end;
}

void parsechunk(ParseState& st, const char* data, size_t len)
{
    walklines(data, len, [&st](const char* p, const char* end) {
        const char* eol = storecommon(st, p, end);
        if (!eol) {
            eol = lineend(p, end, st.wavefront);
            parseline(st, p, eol);
        }
        return eol;
    });
}

// -std: the triangles keep their order, those with a corner that names no
// vertex of the mesh (0, or past the last vertex) left out. Other readers
// refuse a whole file for one such corner, and the picture never drew them.
void dropunnamed(Mesh& mesh)
{
    int kept = 0;
    for (int i = 0; i < mesh.facecount; ++i)
        if (cornersinstore(mesh.faces[i], mesh.vertexcount))
            mesh.faces[kept++] = mesh.faces[i];
    mesh.facecount = kept;
}

// The mesh keeps the records the pass filled, under -std only the
// triangles it can draw.
Parsed endparse(ParseState& st, Read read)
{
    st.mesh.vertexcount = st.nverts;
    st.mesh.facecount = st.nfaces;
    if (st.wavefront)
        dropunnamed(st.mesh);
    stagestop("parse");
    Parsed parsed;
    parsed.read = read;
    parsed.turned = st.turning;
    return parsed;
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

// A failed read that ends the load however far it got: the others leave
// the lines read before them loaded.
bool endsload(Read got)
{
    return got == Read::nomemory || got == Read::toolong || got == Read::linetoolong;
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
              "the most bytes a pipe's input is held in leave room for a mesh under the ceiling");

// A pass that counts and checks the facets.
Counted countstl(Source& source)
{
    Counted counted;
    counted.inputbytes = stlbytes(source.in);
    stagestart();
    const StlPass pass = readstl(source.in, {});
    stagestop("count");
    counted.read = pass.read;
    counted.fault = pass.fault;
    if (pass.read != Read::ok)
        counted.ends = loadfailure(pass.read);
    else if (pass.fault.why != StlFault::Why::none)
        counted.ends = Load::brokenstl;
    counted.counts = {3 * pass.facets, pass.facets};
    return counted;
}

// Counting stops where a read fails; the lines before it are counted.
Counted countlinesof(Source& source, bool wavefront)
{
    Counted counted;
    counted.read = source.opened;
    if (source.opened == Read::ok) {
        stagestart();
        LineCounts& n = counted.counts;
        counted.read = eachchunk(source.in, [&n, wavefront](const char* data, size_t len) {
            LineCounts more = countpass(data, len, wavefront);
            n.verts += more.verts;
            n.faces += more.faces;
        });
        stagestop("count");
    }
    if (endsload(counted.read))
        counted.ends = loadfailure(counted.read);
    counted.inputbytes = static_cast<int64_t>(source.in.read);
    return counted;
}

// The mesh filled by the STL reader, the points as read, goes through the
// object file's vertex and face lines: v, v, v, then f, a facet at a time.
void storefacets(ParseState& st, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            const Vertex read = st.mesh.vertices[st.nverts];
            storevertex(st, read.x, read.y, read.z);
        }
        if (st.verbose)
            traceface(st.nfaces + 1, st.mesh.faces[st.nfaces]);
        ++st.nfaces;
    }
}

Parsed parsestl(Source& source, Mesh& mesh, const ParseSettings& settings)
{
    stagestart();
    const StlPass filled = readstl(source.in, {mesh.vertices, mesh.faces, mesh.facecount});
    if (filled.read != Read::ok || filled.fault.why != StlFault::Why::none) {
        Parsed parsed;
        parsed.read = filled.read;
        parsed.fault = filled.fault;
        parsed.ends = filled.read != Read::ok ? loadfailure(filled.read) : Load::brokenstl;
        return parsed;
    }
    ParseState st = parsestate(mesh, settings);
    storefacets(st, static_cast<int>(filled.facets));
    return endparse(st, Read::ok);
}

}  // namespace

Source::Source(Source&& other) noexcept
    : in(other.in), opened(other.opened), id(other.id)
{
    other.in = Input();
}

Source::~Source()
{
    closeinput(in);
}

// Neither output may replace the file being read (outfile.h): a picture
// named like its input, or a copy whose path reaches it through a link.
Source readinput(const std::string& name, bool wavefront)
{
    Source source;
    if (!name.empty())
        source.opened = openinput(name, wavefront ? Rules::standard : Rules::firstchar, source.in);
    struct stat st;
    if (source.in.fd >= 0 && ::fstat(source.in.fd, &st) == 0)
        source.id = {true, st.st_dev, st.st_ino};
    return source;
}

Counted countinput(Source& source, bool wavefront)
{
    if (source.opened == Read::ok && source.in.stl != StlKind::none)
        return countstl(source);
    return countlinesof(source, wavefront);
}

LineCounts countpass(const char* data, size_t len, bool wavefront)
{
    if (!wavefront)
        return countlines(data, len);
    Tally n = countstatements(data, len);
    return {n.vertices, n.triangles};
}

bool meshallowed(const Counted& counted, const Source& source)
{
    const Input& in = source.in;
    if (in.stl != StlKind::none)
        return shadebounds::meshfits(counted.counts.verts, counted.counts.faces, static_cast<int64_t>(in.piped.size),
                                     counted.inputbytes);
    const int64_t held = in.regular ? 0 : static_cast<int64_t>(in.size);
    return shadebounds::meshfits(counted.counts.verts, counted.counts.faces, held, static_cast<int64_t>(in.read));
}

// The parsing pass runs even when the count failed, over at most the lines
// the count saw.
Parsed parseinput(Source& source, Mesh& mesh, const ParseSettings& settings)
{
    if (source.opened == Read::ok && source.in.stl != StlKind::none)
        return parsestl(source, mesh, settings);
    stagestart();
    ParseState st = parsestate(mesh, settings);
    const Read got = eachchunk(source.in, [&st](const char* data, size_t len) { parsechunk(st, data, len); });
    return endparse(st, got);
}

Load loadended(const Counted& counted, const Parsed& parsed)
{
    if (endsload(parsed.read))
        return loadfailure(parsed.read);
    return counted.read == Read::ok && parsed.read == Read::ok ? Load::done : Load::unreadable;
}

Parsed parsebytes(const char* data, size_t len, Mesh& mesh, const ParseSettings& settings)
{
    stagestart();
    ParseState st = parsestate(mesh, settings);
    parsechunk(st, data, len);
    return endparse(st, Read::ok);
}

}  // namespace framepeek
