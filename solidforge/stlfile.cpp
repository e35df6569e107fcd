#include "stlfile.h"

#include "facetplan.h"
#include "mesh.h"
#include "outfile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace solidforge {

namespace {

// Under IEEE 754 a double rounds to the nearest float, and one beyond the
// float range becomes an infinity; the conversions below rely on both.
static_assert(std::numeric_limits<float>::is_iec559);
static_assert(stlheader.size() <= 80 && !stlheader.starts_with("solid"));

constexpr size_t headersize = 80;
constexpr size_t recordsize = 50;
// The staging buffer: whole records, just under a megabyte whatever the
// number of faces, so that a big solid is written in a few hundred calls.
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

// A coordinate of a corner; -0 is written as +0, so that the corners of one
// place have the same bytes, which is how readers join facets.
inline float cornerfloat(double v)
{
    const float f = static_cast<float>(v);
    return f == 0 ? 0.0f : f;
}

inline char* putcorner(char* p, const Vertex& v)
{
    return putfloats(p, cornerfloat(v.x), cornerfloat(v.y), cornerfloat(v.z));
}

// The corners are copied before anything is stored: a store through p
// could otherwise change them, as far as the compiler can tell, and they
// would be read again.
inline char* putrecord(char* p, const Vertex* v, const Face& f, Facet way)
{
    const Vertex a = v[f.a], b = v[way == Facet::turned ? f.c : f.b], c = v[way == Facet::turned ? f.b : f.c];
    const Normal n = facenormal(a, b, c);
    p = putfloats(p, n.x, n.y, n.z);
    p = putcorner(p, a);
    p = putcorner(p, b);
    p = putcorner(p, c);
    *p++ = 0;
    *p++ = 0;
    return p;
}

char* putheader(char* p, int64_t count)
{
    std::memset(p, 0, headersize);
    std::memcpy(p, stlheader.data(), stlheader.size());
    return putword(p + headersize, static_cast<uint32_t>(count));
}

// Header, count and records staged in `buf`, written out whenever the next
// record would not fit: the faces the plan keeps, each as the plan winds
// it. The store is read through locals: the globals themselves could be
// changed by a store through p, as far as the compiler can tell.
bool putsolid(OutFile& out, char* buf, const FacetPlan& plan)
{
    const Vertex* const v = vert;
    const Face* const all = face;
    const int count = faces;
    const Facet* const ways = plan.facets.data();
    char* const full = buf + (blocksize - recordsize);
    char* p = putheader(buf, plan.written);
    for (int i = 0; i < count; ++i) {
        if (ways[i] == Facet::leftout)
            continue;
        if (p > full) {
            if (!outwrite(out, buf, static_cast<size_t>(p - buf)))
                return false;
            p = buf;
        }
        p = putrecord(p, v, all[i], ways[i]);
    }
    return outwrite(out, buf, static_cast<size_t>(p - buf));
}

}  // namespace

bool stlname(const std::string& name)
{
    static constexpr char ending[] = ".stl";
    constexpr size_t len = sizeof ending - 1;
    if (name.size() < len)
        return false;
    for (size_t i = 0; i < len; ++i) {
        char ch = name[name.size() - len + i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != ending[i])
            return false;
    }
    return true;
}

Written writestl(const std::string& path)
{
    // Asked for without exceptions, as the object file's buffer is.
    std::unique_ptr<char[]> buf{new (std::nothrow) char[blocksize]};
    if (!buf)
        return Written::nomemory;
    FacetPlan plan;
    try {
        plan = planfacets(vert, face, faces);
    } catch (const std::bad_alloc&) {
        return Written::nomemory;
    }
    OutFile out;
    if (!outopen(out, path))
        return Written::failed;
    if (!putsolid(out, buf.get(), plan)) {
        outabort(out);
        return Written::failed;
    }
    return outcommit(out) ? Written::whole : Written::failed;
}

}  // namespace solidforge
