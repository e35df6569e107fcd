#include "objectfile.h"

#include "facetext.h"
#include "mesh.h"
#include "numformat.h"
#include "outfile.h"
#include "plainpaths.h"
#include "quadgrid.h"
#include "repeatedtext.h"
#include "ringperiod.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace geomesh {

namespace {

// A bounded staging buffer, written out in big blocks; the file's size never
// decides the memory used.
constexpr size_t blocksize = 1 << 20;
// Room a line needs: its text and the scratch bytes the formatting may
// store past the end.
constexpr size_t linemax = 4 * numformatmax;
// Records made by a rule at a time: 48 KiB of either, which stays in the
// cache while its lines are formatted.
constexpr int vertexbatch = 2048;
constexpr int facebatch = 4096;

// The farthest a vertex line's puts store from its start: "v ", then "x y "
// (a slot copied whole, or formatted, either within numformatmax * 2
// bytes), z from the end of that text (copied as numformatmax bytes, or
// formatted within them) and '\n'; the same without a period through
// putdouble3.
constexpr size_t vertexlinereach = 2 + std::max(2 * numformatmax, 2 * (doubletextmax + 1) + numformatmax + 1);
static_assert(vertexlinereach <= linemax && facelinereach <= linemax, "every line fits the room left for it");

struct Staging {
    OutFile* out = nullptr;
    // Asked for without exceptions: running out of memory here is reported,
    // not thrown. On the heap, as the index table is: a stack that cannot
    // grow ends the run with a fault, not a report.
    std::unique_ptr<char[]> buf{new (std::nothrow) char[blocksize]};
    std::unique_ptr<IndexText> indices{new (std::nothrow) IndexText};
    char* p = buf.get();
    bool ok = true;
    LastDouble lastz;
    PeriodText plane;
    CornerText corners;
};

void drain(Staging& s)
{
    if (s.ok)
        s.ok = outwrite(*s.out, s.buf.get(), static_cast<size_t>(s.p - s.buf.get()));
    s.p = s.buf.get();
}

// Vertex i, v.
char* putvertex(char* p, Staging& s, const Vertex& v, int i)
{
    *p++ = 'v';
    *p++ = ' ';
    p = putplane(p, s.plane, v, i);
    p = putrepeated(p, v.z, s.lastz);
    *p++ = '\n';
    return p;
}

// Without a period (the viewer's turned copies, any mesh not made of rings)
// every coordinate is formatted: turned heights do not repeat either. This
// is also the plain twin of putvertex(), the reused text's.
char* putfreshvertex(char* p, const Vertex& v)
{
    *p++ = 'v';
    *p++ = ' ';
    p = putdouble3(p, v.x, v.y, v.z);
    *p++ = '\n';
    return p;
}

// Lines 0 ... count - 1, each put at the end of the staged text while there
// is surely room for it, the block drained when there is not. The end is
// kept in a local between lines: stores through it could change any member
// of `s`, which would then be read again for every line.
template <class Put>
void putlines(Staging& s, int count, Put put)
{
    char* const full = s.buf.get() + (blocksize - linemax);
    for (int i = 0; i < count && s.ok;) {
        char* p = s.p;
        for (; i < count && p <= full; ++i)
            p = put(p, i);
        s.p = p;
        if (p > full)
            drain(s);
    }
}

// Vertices first ... first + count - 1, from `vertices`, which holds them
// from its start, after s.plane has been started.
void putvertices(Staging& s, const Vertex* vertices, int first, int count)
{
    if (s.plane.slots)
        putlines(s, count, [&s, vertices, first](char* p, int i) { return putvertex(p, s, vertices[i], first + i); });
    else
        putlines(s, count, [vertices](char* p, int i) { return putfreshvertex(p, vertices[i]); });
}

void putvertices(Staging& s, const Mesh& mesh)
{
    if constexpr (!plainpaths)
        startperiod(s.plane, mesh.vertexcount > 2 ? findperiod(mesh.vertices, mesh.vertexcount) : 0);
    putvertices(s, mesh.vertices, 0, mesh.vertexcount);
}

// Calls use(first, count) for the rule's vertices batch by batch in
// `batch`, while `more` holds.
template <class More, class Use>
void eachbatch(const VertexRule& rule, Vertex* batch, More more, Use use)
{
    for (int first = 0, count = 0; first < rule.count && more(); first += count) {
        count = std::min(vertexbatch, rule.count - first);
        rule.make(rule.rule, first, count, batch);
        use(first, count);
    }
}

// The rule's vertices: made once to find their period, as far as it takes,
// and again to be written.
void putvertices(Staging& s, const VertexRule& vertices, Vertex* batch)
{
    if constexpr (!plainpaths) {
        PeriodSearch search;
        eachbatch(
            vertices, batch, [&search] { return !search.done; },
            [&search, batch](int, int count) { searchperiod(search, batch, count); });
        startperiod(s.plane, vertices.count > 2 ? search.period : 0);
    }
    eachbatch(
        vertices, batch, [&s] { return s.ok; },
        [&s, batch](int first, int count) { putvertices(s, batch, first, count); });
}

// Faces first ... first + count - 1, from `faces`, which holds them from its
// start.
void putfaces(Staging& s, const Face* faces, int first, int count)
{
    IndexSlot* const indices = s.indices->slots;
    CornerText& corners = s.corners;
    putlines(s, count, [=, &corners](char* p, int i) {
        return putfaceline(p, corners, indices, faces[i], first + i);
    });
}

// The grid's faces made a batch at a time and put as any faces are: the
// plain twin of putquadlines, and the way for indices too long for it.
void putgridfaces(Staging& s, const QuadGrid& g, Face* batch)
{
    const int count = 2 * g.n * g.rings;
    for (int first = 0, n = 0; first < count && s.ok; first += n) {
        n = std::min(facebatch, count - first);
        makequads(g, first, n, batch);
        putfaces(s, batch, first, n);
    }
}

// Whether every index of the grid's faces, at most n x rings, is short.
bool shortgrid(const QuadGrid& g)
{
    return int64_t{g.n} * g.rings < shortindexend;
}

// A short index's text with its value, stepped up one at a time as the
// quads step along a ring.
struct IndexCount {
    ShortInt text;
    uint32_t value;
};

IndexCount countof(uint32_t v)
{
    return {shortint(v), v};
}

// The text of the next index: its last digit one up, unless it is a 9 and
// carries.
IndexCount countup(const IndexCount& c)
{
    const int at = 8 * (c.text.len - 1);
    if (((c.text.text >> at) & 0xff) == '9')
        return countof(c.value + 1);
    return {{c.text.text + (uint64_t{1} << at), c.text.len}, c.value + 1};
}

// A short index's word stored whole, its digits kept.
char* putcount(char* p, const IndexCount& c)
{
    std::memcpy(p, &c.text.text, sizeof c.text.text);
    return p + c.text.len;
}

char* putcountface(char* p, const IndexCount& a, const IndexCount& b, const IndexCount& c)
{
    *p++ = 'f';
    *p++ = ' ';
    p = putcount(p, a);
    *p++ = ' ';
    p = putcount(p, b);
    *p++ = ' ';
    p = putcount(p, c);
    *p++ = '\n';
    return p;
}

// The grid's face lines, quad by quad, for a grid of short indices. Along
// a ring each corner's index is one more than the same corner's in the
// quad before, so its text is the last one's with the last digit stepped:
// exact, since that is the text putint gives the next number whenever the
// digit does not carry, and the carries are formatted afresh. A quad's
// four corners need two new texts, where its two lines name six.
void putquadlines(Staging& s, const QuadGrid& g)
{
    char* const full = s.buf.get() + (blocksize - 2 * linemax);
    const uint32_t n = static_cast<uint32_t>(g.n);
    for (int R = 0; R < g.rings && s.ok; ++R) {
        const uint32_t up = R + 1 == g.rings ? 0 : static_cast<uint32_t>(R) + 1;
        const IndexCount ringfirst = countof(static_cast<uint32_t>(R) * n + 1), upfirst = countof(up * n + 1);
        IndexCount tl = ringfirst, bl = upfirst;
        char* p = s.p;
        for (int q = 0; q < g.n && s.ok; ++q) {
            const bool last = q + 1 == g.n;  // joined to the ring's first column
            const IndexCount tr = last ? ringfirst : countup(tl), br = last ? upfirst : countup(bl);
            if (g.inverse) {
                p = putcountface(p, tl, br, tr);
                p = putcountface(p, tl, bl, br);
            } else {
                p = putcountface(p, tl, tr, br);
                p = putcountface(p, tl, br, bl);
            }
            tl = tr, bl = br;
            if (p > full) {
                s.p = p;
                drain(s);
                p = s.p;
            }
        }
        s.p = p;
    }
}

// Opens the file, puts its lines (put(s)), and leaves it staged: the
// contract of stageobject.
template <class Put>
Written stagelines(OutFile& out, const std::string& path, const OutFileOptions& options, Put put)
{
    Staging s;
    if (!s.buf || !s.indices)
        return Written::nomemory;
    if (!outopen(out, path, options))
        return Written::failed;
    s.out = &out;
    put(s);
    drain(s);
    if (!s.ok) {
        outabort(out);
        return Written::failed;
    }
    return Written::whole;
}

Written commitstaged(OutFile& out, Written staged)
{
    if (staged != Written::whole)
        return staged;
    return outcommit(out) ? Written::whole : Written::failed;
}

}  // namespace

Written stageobject(OutFile& out, const std::string& path, const Mesh& mesh, const OutFileOptions& options)
{
    return stagelines(out, path, options, [&mesh](Staging& s) {
        putvertices(s, mesh);
        putfaces(s, mesh.faces, 0, mesh.facecount);
    });
}

Written writeobject(const std::string& path, const Mesh& mesh, const OutFileOptions& options)
{
    OutFile out;
    return commitstaged(out, stageobject(out, path, mesh, options));
}

Written writeobject(const std::string& path, const VertexRule& vertices, const QuadGrid& faces,
                    const OutFileOptions& options)
{
    std::unique_ptr<Vertex[]> vertexrecords{new (std::nothrow) Vertex[vertexbatch]};
    std::unique_ptr<Face[]> facerecords{new (std::nothrow) Face[facebatch]};
    if (!vertexrecords || !facerecords)
        return Written::nomemory;
    OutFile out;
    const Written staged = stagelines(out, path, options, [&](Staging& s) {
        putvertices(s, vertices, vertexrecords.get());
        if (!plainpaths && shortgrid(faces))
            putquadlines(s, faces);
        else
            putgridfaces(s, faces, facerecords.get());
    });
    return commitstaged(out, staged);
}

}  // namespace geomesh
