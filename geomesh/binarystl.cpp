#include "binarystl.h"

#include "mesh.h"
#include "outfile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace geomesh {

namespace {

// Under IEEE 754 a double rounds to the nearest float, and one beyond the
// float range becomes an infinity; the conversions below rely on both.
static_assert(std::numeric_limits<float>::is_iec559);

constexpr size_t headersize = 80;
constexpr size_t recordsize = 50;
// The staging buffer: whole records, just under a megabyte whatever the
// number of faces, so that a big mesh is written in a few hundred calls.
constexpr size_t blocksize = (size_t{1} << 20) / recordsize * recordsize;

struct Normal {
    double x, y, z;
};

// Unit normal of the winding a, b, c; (0, 0, 0) when the cross product has
// no length that can divide it.
Normal facenormal(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0 && len <= std::numeric_limits<double>::max()))
        return {0, 0, 0};
    return {nx / len, ny / len, nz / len};
}

// Little-endian on every host.
inline char* putword(char* p, uint32_t u)
{
    if constexpr (std::endian::native == std::endian::big)
        u = __builtin_bswap32(u);
    std::memcpy(p, &u, sizeof u);
    return p + sizeof u;
}

inline char* putfloats(char* p, double x, double y, double z)
{
    p = putword(p, std::bit_cast<uint32_t>(static_cast<float>(x)));
    p = putword(p, std::bit_cast<uint32_t>(static_cast<float>(y)));
    return putword(p, std::bit_cast<uint32_t>(static_cast<float>(z)));
}

// A coordinate of a corner, -0 as +0.
inline float cornerfloat(double v)
{
    const float f = static_cast<float>(v);
    return f == 0 ? 0.0f : f;
}

inline char* putcorner(char* p, const Vertex& v)
{
    return putfloats(p, cornerfloat(v.x), cornerfloat(v.y), cornerfloat(v.z));
}

// A corner's number less 1 indexes `v`. The corners are copied before
// anything is stored: a store through p could otherwise change them, as far
// as the compiler can tell.
inline char* putrecord(char* p, const Vertex* v, const Face& f, Facet way)
{
    const bool turned = way == Facet::turned;
    const Vertex a = v[f.a - 1], b = v[(turned ? f.c : f.b) - 1], c = v[(turned ? f.b : f.c) - 1];
    const Normal n = facenormal(a, b, c);
    p = putfloats(p, n.x, n.y, n.z);
    p = putcorner(p, a);
    p = putcorner(p, b);
    p = putcorner(p, c);
    *p++ = 0;
    *p++ = 0;
    return p;
}

char* putheader(char* p, std::string_view header, int64_t count)
{
    std::memset(p, 0, headersize);
    std::memcpy(p, header.data(), header.size() < headersize ? header.size() : headersize);
    return putword(p + headersize, static_cast<uint32_t>(count));
}

// Header, count and records staged in `buf`, written out whenever the next
// record would not fit. The mesh is read through locals: its members could
// be changed by a store through p, as far as the compiler can tell.
bool putmesh(OutFile& out, char* buf, const Mesh& mesh, std::string_view header, FacetWays facets)
{
    const Vertex* const v = mesh.vertices;
    const Face* const all = mesh.faces;
    const int count = mesh.facecount;
    const Facet* const ways = facets.ways;
    char* const full = buf + (blocksize - recordsize);
    char* p = putheader(buf, header, ways ? facets.written : count);
    for (int i = 0; i < count; ++i) {
        const Facet way = ways ? ways[i] : Facet::kept;
        if (way == Facet::leftout)
            continue;
        if (p > full) {
            if (!outwrite(out, buf, static_cast<size_t>(p - buf)))
                return false;
            p = buf;
        }
        p = putrecord(p, v, all[i], way);
    }
    return outwrite(out, buf, static_cast<size_t>(p - buf));
}

}  // namespace

Written stagebinarystl(OutFile& out, const std::string& path, const Mesh& mesh, std::string_view header,
                       FacetWays facets, const OutFileOptions& options)
{
    // Asked for without exceptions, as the object file's buffer is.
    std::unique_ptr<char[]> buf{new (std::nothrow) char[blocksize]};
    if (!buf)
        return Written::nomemory;
    if (!outopen(out, path, options))
        return Written::failed;
    if (!putmesh(out, buf.get(), mesh, header, facets)) {
        outabort(out);
        return Written::failed;
    }
    return Written::whole;
}

Written writebinarystl(const std::string& path, const Mesh& mesh, std::string_view header, FacetWays facets,
                       const OutFileOptions& options)
{
    OutFile out;
    const Written staged = stagebinarystl(out, path, mesh, header, facets, options);
    if (staged != Written::whole)
        return staged;
    return outcommit(out) ? Written::whole : Written::failed;
}

}  // namespace geomesh
