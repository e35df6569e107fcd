#include "objectfile.h"

#include "mesh.h"
#include "numformat.h"
#include "outfile.h"
#include "repeatedtext.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// A bounded staging buffer, written out in big blocks; the file's size never
// decides the memory used.
constexpr size_t blocksize = 1 << 20;
// Room a line needs: its text and the scratch bytes the formatting may
// store past the end.
constexpr size_t linemax = 4 * numformatmax;

struct Staging {
    OutFile out;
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
        s.ok = outwrite(s.out, s.buf.get(), static_cast<size_t>(s.p - s.buf.get()));
    s.p = s.buf.get();
}

char* putvertex(char* p, Staging& s, int i)
{
    *p++ = 'v';
    *p++ = ' ';
    p = putplane(p, s.plane, vert, i);
    p = putrepeated(p, vert[i].z, s.lastz);
    *p++ = '\n';
    return p;
}

// Without a period (the viewer's turned copies, any mesh not made of rings)
// every coordinate is formatted: turned heights do not repeat either.
char* putplainvertex(char* p, const Vertex& v)
{
    *p++ = 'v';
    *p++ = ' ';
    p = putdouble3(p, v.x, v.y, v.z);
    *p++ = '\n';
    return p;
}

inline char* putshort(char* p, const IndexSlot& t)
{
    std::memcpy(p, &t.text, sizeof t.text);
    return p + t.len;
}

// Any index: a short one's text from the table, others formatted (never
// kept, so never looked for).
char* putindex(char* p, IndexSlot* indices, int v)
{
    if (static_cast<uint32_t>(v) >= shortindexend)
        return putint(p, v);
    return putshort(p, slottext(indices, static_cast<uint32_t>(v)));
}

// A line with a negative index or one of 10^8 or more.
char* putlongface(char* p, IndexSlot* indices, const Face& f, int shift)
{
    *p++ = 'f';
    *p++ = ' ';
    p = putindex(p, indices, f.a + shift);
    *p++ = ' ';
    p = putindex(p, indices, f.b + shift);
    *p++ = ' ';
    p = putindex(p, indices, f.c + shift);
    *p++ = '\n';
    return p;
}

// A short index's text stepped from the same corner two lines back, else
// from the table; kept for the line two further on either way.
inline IndexSlot cornertext(IndexSlot& back, IndexSlot* indices, uint32_t v)
{
    IndexSlot t;
    if (!stepped(back, v, t))
        t = slottext(indices, v);
    back = t;
    return t;
}

// Line i of the faces. The three texts are all worked out before any is
// stored, so that none is read back after a store through p.
char* putface(char* p, CornerText& corners, IndexSlot* indices, const Face& f, int shift, int i)
{
    const auto a = static_cast<uint32_t>(f.a + shift), b = static_cast<uint32_t>(f.b + shift),
               c = static_cast<uint32_t>(f.c + shift);
    if (a >= shortindexend || b >= shortindexend || c >= shortindexend)
        return putlongface(p, indices, f, shift);
    IndexSlot* const back = corners.back[i & 1];
    const IndexSlot ta = cornertext(back[0], indices, a), tb = cornertext(back[1], indices, b),
                    tc = cornertext(back[2], indices, c);
    *p++ = 'f';
    *p++ = ' ';
    p = putshort(p, ta);
    *p++ = ' ';
    p = putshort(p, tb);
    *p++ = ' ';
    p = putshort(p, tc);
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

}  // namespace

Written writeobject(const std::string& path, int indexshift)
{
    Staging s;
    if (!s.buf || !s.indices)
        return Written::nomemory;
    if (!outopen(s.out, path))
        return Written::failed;
    startperiod(s.plane, vert, verts);
    if (s.plane.slots)
        putlines(s, verts, [&s](char* p, int i) { return putvertex(p, s, i); });
    else
        putlines(s, verts, [](char* p, int i) { return putplainvertex(p, vert[i]); });
    IndexSlot* const indices = s.indices->slots;
    const Face* const all = face;
    CornerText& corners = s.corners;
    putlines(s, faces, [=, &corners](char* p, int i) { return putface(p, corners, indices, all[i], indexshift, i); });
    drain(s);
    if (!s.ok) {
        outabort(s.out);
        return Written::failed;
    }
    return outcommit(s.out) ? Written::whole : Written::failed;
}
