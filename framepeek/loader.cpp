#include "loader.h"

#include "fit.h"
#include "numparse.h"
#include "polar.h"
#include "settings.h"
#include "stagetimes.h"
#include "wavefront.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framepeek {

namespace {

// A whole file in memory, read once; both passes run over these bytes.
// A regular file is mapped, which takes its pages straight from the page
// cache instead of copying them into fresh memory; anything else is read.
struct FileBytes {
    char* data = nullptr;
    size_t size = 0;
    bool mapped = false;
};

void release(FileBytes& bytes)
{
    if (bytes.mapped)
        munmap(bytes.data, bytes.size);
    else
        std::free(bytes.data);
    bytes = {};
}

bool mapfile(int fd, FileBytes& bytes)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED)
        return false;
    bytes.data = static_cast<char*>(p);
    bytes.size = static_cast<size_t>(st.st_size);
    bytes.mapped = true;
    return true;
}

enum class Read { ok, unreadable, nomemory };

// Room for the next read: the file's own size plus one byte, so that a
// regular file is read with no growth and the final zero-length read still
// has somewhere to go; doubled for files that grow or report no size.
bool makeroom(FileBytes& bytes, size_t& cap, int fd)
{
    size_t want = cap;
    if (cap == 0) {
        struct stat st;
        want = (fstat(fd, &st) == 0 && st.st_size > 0) ? static_cast<size_t>(st.st_size) + 1 : 1 << 16;
    } else if (bytes.size == cap) {
        if (cap > SIZE_MAX / 2)
            return false;
        want = cap * 2;
    }
    if (want == cap)
        return true;
    char* grown = static_cast<char*>(std::realloc(bytes.data, want));
    if (!grown)
        return false;
    bytes.data = grown;
    cap = want;
    return true;
}

Read readall(int fd, FileBytes& bytes)
{
    size_t cap = 0;
    for (;;) {
        if (!makeroom(bytes, cap, fd))
            return Read::nomemory;
        ssize_t got = ::read(fd, bytes.data + bytes.size, cap - bytes.size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Read::unreadable;  // a directory, or an error midway
        if (got == 0)
            return Read::ok;
        bytes.size += static_cast<size_t>(got);
    }
}

Read readbytes(const std::string& name, FileBytes& bytes)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Read::unreadable;
    Read got = mapfile(fd, bytes) ? Read::ok : readall(fd, bytes);
    ::close(fd);
    if (got != Read::ok)
        release(bytes);
    return got;
}

// Loader state of the parsing pass. The names point into the file's bytes
// and serve only the verbose trace.
struct ParseState {
    int nverts = 0;
    int nfaces = 0;
    int subobject = 0;
    std::string_view objectname;
    std::string_view surfacename;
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
// same pass that finds the spaces; any other line is split first.
template <typename T>
bool readthree(const char* line, const char* eol, T out[3],
               const char* (*quick)(const char*, const char*, T&), T (*field)(const char*, const char*))
{
    if (eol - line >= 2 && line[1] == ' ') {
        const char* p2 = quick(line + 2, eol, out[0]);
        const char* p3 = p2 && p2 < eol && *p2 == ' ' ? quick(p2 + 1, eol, out[1]) : nullptr;
        if (p3 && p3 < eol && *p3 == ' ') {
            out[2] = field(p3, eol);
            return true;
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
// after the pass, which gives the same points. -fit needs every point read
// before any is turned, so it always turns after the pass, and traces there.
bool turnsafterpass()
{
    return !verbose || fit;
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
        vert[n - 1] = {x, y, z};  // turned after the pass, see turnvertices
        return;
    }
    Vertex r = viewpoint(x, y, z);
    vert[n - 1] = r;
    tracevertex(n, {x, y, z}, r);
}

void vertexline(ParseState& st, const char* line, const char* eol)
{
    double xyz[3];
    if (st.nverts >= verts || !readthree(line, eol, xyz, quickatof, fieldatof))
        return;
    storevertex(st, xyz[0], xyz[1], xyz[2]);
}

// Traced here only under -fit: a verbose load without it has turned and
// traced every vertex while parsing.
void turnvertices()
{
    if (verbose) {
        for (int i = 0; i < verts; ++i) {
            Vertex read = vert[i];
            vert[i] = viewpoint(read.x, read.y, read.z);
            tracevertex(i + 1, read, vert[i]);
        }
        return;
    }
    for (int i = 0; i < verts; ++i)
        vert[i] = viewpoint(vert[i].x, vert[i].y, vert[i].z);
}

void traceface(int n, const Face& f)
{
    std::cout << "Face " << n << " added : " << f.a << "," << f.b << "," << f.c << std::endl;
}

void faceline(ParseState& st, const char* line, const char* eol)
{
    int abc[3];
    if (st.nfaces >= faces || !readthree(line, eol, abc, quickatoi, fieldatoi))
        return;
    const int a = abc[0], b = abc[1], c = abc[2];
    int n = ++st.nfaces;
    face[n - 1] = {st.subobject, a, b, c};
    if (verbose)
        traceface(n, face[n - 1]);
}

// A marker is the keyword, one separator byte of any kind, the name, and the
// first ">" after the keyword. Returns false when the line carries none.
bool findmarker(std::string_view line, std::string_view keyword, std::string_view& name)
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
        if (st.nverts < verts) {
            Vertex p = readvertex(rest, eol);
            storevertex(st, p.x, p.y, p.z);
        }
        break;
    case Statement::face: {
        int64_t n = readfan(rest, eol, st.nverts, st.subobject, face + st.nfaces, faces - st.nfaces);
        for (int64_t i = 0; verbose && i < n; ++i)
            traceface(st.nfaces + 1 + static_cast<int>(i), face[st.nfaces + i]);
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

// The box of the points as read decides the fit, so it comes between the
// pass and the turn.
void fitvertices()
{
    stagestart();
    Fit f = findfit(vert, verts);
    applyfit(f, vert, verts);
    stagestop("fit");
    if (!quiet)
        std::cout << fitline(f) << std::endl;
}

}  // namespace

Vertex viewpoint(double x, double y, double z)
{
    Vertex r = rotate(x, y, z, rotz, rotx, roty);
    return persp(r.x, r.y, r.z);
}

Vertex persp(double x, double y, double z)
{
    if (perspective == 0)
        return {x, y, z};
    double s = (perspective + z) / perspective;
    return {x * s, y * s, z};
}

LineCounts countpass(const char* data, size_t len)
{
    if (!wavefront)
        return countlines(data, len);
    Tally n = countstatements(data, len);
    return {n.vertices, n.triangles};
}

LineCounts countlines(const char* data, size_t len)
{
    LineCounts n = {0, 0};
    if (len == 0)
        return n;
    const char* end = data + len;
    for (const char* p = data;;) {
        if (p < end) {
            n.verts += *p == 'v';
            n.faces += *p == 'f';
        }
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!nl)
            return n;
        p = static_cast<const char*>(nl) + 1;
    }
}

void parselines(const char* data, size_t len)
{
    stagestart();
    ParseState st;
    const char* end = data + len;
    for (const char* p = data; len > 0;) {
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* eol = nl ? static_cast<const char*>(nl) : end;
        parseline(st, p, eol);
        if (!nl)
            break;
        p = eol + 1;
    }
    verts = st.nverts;
    faces = st.nfaces;
    stagestop("parse");
    if (fit)
        fitvertices();
    stagestart();
    if (turnsafterpass())
        turnvertices();
    stagestop("turn");
}

Load loadobject(const std::string& name)
{
    FileBytes bytes;
    Load result = Load::done;
    if (!name.empty()) {
        stagestart();
        Read got = readbytes(name, bytes);
        stagestop("read");
        if (got == Read::nomemory)
            return Load::nomemory;
        if (got == Read::unreadable)
            result = Load::unreadable;
    }
    stagestart();
    LineCounts n = countpass(bytes.data, bytes.size);
    stagestop("count");
    if (!quiet)
        std::cout << n.verts << " vertices, " << n.faces << " faces found." << std::endl;
    if (!allocstore(n.verts, n.faces)) {
        release(bytes);
        return Load::nomemory;
    }
    parselines(bytes.data, bytes.size);
    release(bytes);
    return result;
}

}  // namespace framepeek
