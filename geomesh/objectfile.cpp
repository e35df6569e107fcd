#include "objectfile.h"

#include "mesh.h"
#include "numformat.h"
#include "outfile.h"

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

// A number's text, kept to be copied again when the same number follows.
struct Repeat {
    uint64_t bits = 0;
    int len = -1;  // none kept yet
    char text[numformatmax];
};

struct Staging {
    OutFile out;
    // Asked for without exceptions: running out of memory here is reported,
    // not thrown.
    std::unique_ptr<char[]> buf{new (std::nothrow) char[blocksize]};
    char* p = buf.get();
    bool ok = true;
    Repeat lastz;
};

void drain(Staging& s)
{
    if (s.ok)
        s.ok = outwrite(s.out, s.buf.get(), static_cast<size_t>(s.p - s.buf.get()));
    s.p = s.buf.get();
}

void room(Staging& s)
{
    if (static_cast<size_t>(s.p - s.buf.get()) > blocksize - linemax)
        drain(s);
}

// Generated solids are ring after ring of points at one height, so a
// vertex's z is mostly the z of the vertex before it: the same bits, the
// same text.
char* putrepeated(char* p, double v, Repeat& last)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (last.len < 0 || bits != last.bits) {
        last.bits = bits;
        last.len = static_cast<int>(putdouble(last.text, v) - last.text);
    }
    std::memcpy(p, last.text, numformatmax);
    return p + last.len;
}

void putvertex(Staging& s, const Vertex& v)
{
    room(s);
    char* p = s.p;
    *p++ = 'v';
    *p++ = ' ';
    p = putdouble(p, v.x);
    *p++ = ' ';
    p = putdouble(p, v.y);
    *p++ = ' ';
    p = putrepeated(p, v.z, s.lastz);
    *p++ = '\n';
    s.p = p;
}

void putface(Staging& s, const Face& f, int shift)
{
    room(s);
    char* p = s.p;
    *p++ = 'f';
    *p++ = ' ';
    p = putint(p, f.a + shift);
    *p++ = ' ';
    p = putint(p, f.b + shift);
    *p++ = ' ';
    p = putint(p, f.c + shift);
    *p++ = '\n';
    s.p = p;
}

}  // namespace

Written writeobject(const std::string& path, int indexshift)
{
    Staging s;
    if (!s.buf)
        return Written::nomemory;
    if (!outopen(s.out, path))
        return Written::failed;
    for (int i = 0; i < verts && s.ok; ++i)
        putvertex(s, vert[i]);
    for (int i = 0; i < faces && s.ok; ++i)
        putface(s, face[i], indexshift);
    drain(s);
    if (!s.ok) {
        outabort(s.out);
        return Written::failed;
    }
    return outcommit(s.out) ? Written::whole : Written::failed;
}
