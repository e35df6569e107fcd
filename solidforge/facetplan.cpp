#include "facetplan.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace solidforge {

namespace {

// A point as the STL file writes it: the bits of its three floats, with -0
// taken as +0.
struct Place {
    uint32_t x, y, z;
    bool operator==(const Place&) const = default;
    auto operator<=>(const Place&) const = default;
};

uint32_t floatbits(double v)
{
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(v));
    return bits == 0x80000000u ? 0 : bits;
}

Place placeof(const Vertex& v)
{
    return {floatbits(v.x), floatbits(v.y), floatbits(v.z)};
}

// The coordinates the STL file writes, back in double for the arithmetic.
struct AsWritten {
    double x, y, z;
};

AsWritten writtenof(const Vertex& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

bool hasarea(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const Place pa = placeof(a), pb = placeof(b), pc = placeof(c);
    if (pa == pb || pb == pc || pc == pa)
        return false;
    const AsWritten p = writtenof(a), q = writtenof(b), r = writtenof(c);
    const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
    const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    return uy * vz - uz * vy != 0 || uz * vx - ux * vz != 0 || ux * vy - uy * vx != 0;
}

// Six times the signed volume of the tetrahedron from the origin to the
// face a, b, c as written.
double volumeof(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const AsWritten p = writtenof(a), q = writtenof(b), r = writtenof(c);
    return p.x * (q.y * r.z - q.z * r.y) + p.y * (q.z * r.x - q.x * r.z) + p.z * (q.x * r.y - q.y * r.x);
}

// Edges are numbered 3 * f + k: from corner k of face f to the corner
// after it. The corners are taken as 0-based positions among the points.
struct Corners {
    int from, to;
};

Corners cornersof(const Face* faces, uint64_t number)
{
    const Face& f = faces[number / 3];
    const int corner[3] = {f.a - 1, f.b - 1, f.c - 1};
    const int k = static_cast<int>(number % 3);
    return {corner[k], corner[(k + 1) % 3]};
}

// An edge by its two points' numbers, the lower first, whichever way a face
// runs it. The slot it belongs in follows the numbers, so that the edges of
// faces close together in the mesh lie close together in the table.
struct ByNumber {
    struct Key {
        int low, high;
        bool operator==(const Key&) const = default;
    };
    const Face* faces;

    struct Edge {
        Key key;
        bool upward;  // the face runs it from the lower number to the higher
    };
    static Edge edgeof(Corners c) { return {{std::min(c.from, c.to), std::max(c.from, c.to)}, c.from < c.to}; }
    Edge edgeof(uint64_t number) const { return edgeof(cornersof(faces, number)); }
    static uint64_t homeof(const Key& k) { return (8 * uint64_t(k.low) + uint64_t(k.high)) & 0x7FFFFFFF; }
};

// Every bit of x stirred into every bit of the result.
uint64_t stir(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDu;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53u;
    return x ^ (x >> 33);
}

// An edge by its two places, the lower first, whichever way a face runs it.
struct ByPlace {
    struct Key {
        Place low, high;
        bool operator==(const Key&) const = default;
    };
    const Vertex* points;
    const Face* faces;

    struct Edge {
        Key key;
        bool upward;  // the face runs it from the lower place to the higher
    };
    Edge edgeof(Corners c) const
    {
        const Place from = placeof(points[c.from]), to = placeof(points[c.to]);
        return from < to ? Edge{{from, to}, true} : Edge{{to, from}, false};
    }
    Edge edgeof(uint64_t number) const { return edgeof(cornersof(faces, number)); }
    static uint64_t homeof(const Key& k)
    {
        uint64_t h = stir(uint64_t{k.low.x} | uint64_t{k.low.y} << 32);
        h = stir(h ^ (uint64_t{k.low.z} | uint64_t{k.high.x} << 32));
        h = stir(h ^ (uint64_t{k.high.y} | uint64_t{k.high.z} << 32));
        return h >> 33;
    }
};

// The edges met once and not yet a second time, by open addressing with
// linear probing. Each slot holds the edge's number (below 2^33) and above
// it the 31 bits of the slot the edge belongs in (as the table grows, more
// of them count); the key itself is worked out again from the mesh where
// those bits match, so that a slot takes 8 bytes.
template <class Keys>
class PendingEdges {
public:
    static constexpr uint64_t empty = UINT64_MAX;

    explicit PendingEdges(Keys keys)
        : keys(keys), slots(1024, empty) {}

    // The number of the pending edge whose key is `key`, or `empty`; `at`
    // is its slot.
    uint64_t find(const typename Keys::Key& key, uint64_t home, size_t& at) const
    {
        for (at = home & mask();; at = (at + 1) & mask()) {
            if (slots[at] == empty)
                return empty;
            if (slots[at] >> 33 == home && keys.edgeof(slots[at] & numbermask).key == key)
                return slots[at] & numbermask;
        }
    }

    void add(uint64_t number, uint64_t home)
    {
        if (2 * (count + 1) > slots.size())
            grow();
        place(number | home << 33);
        ++count;
    }

    // Empties slot `hole`, shifting back the entries after it that would
    // otherwise no longer be found.
    void remove(size_t hole)
    {
        for (size_t i = (hole + 1) & mask(); slots[i] != empty; i = (i + 1) & mask()) {
            const size_t home = (slots[i] >> 33) & mask();
            const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!stays) {
                slots[hole] = slots[i];
                hole = i;
            }
        }
        slots[hole] = empty;
        --count;
    }

    // The edges left pending, in the mesh's order.
    std::vector<uint64_t> left() const
    {
        std::vector<uint64_t> numbers;
        for (uint64_t slot : slots)
            if (slot != empty)
                numbers.push_back(slot & numbermask);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

private:
    static constexpr uint64_t numbermask = (uint64_t{1} << 33) - 1;
    Keys keys;
    std::vector<uint64_t> slots;
    size_t count = 0;

    size_t mask() const { return slots.size() - 1; }

    void place(uint64_t slot)
    {
        size_t i = (slot >> 33) & mask();
        while (slots[i] != empty)
            i = (i + 1) & mask();
        slots[i] = slot;
    }

    // Past 2^31 slots the bits kept no longer name the slot; no mesh comes
    // near that.
    void grow()
    {
        if (slots.size() >= size_t{1} << 31)
            throw std::bad_alloc();
        std::vector<uint64_t> old(slots.size() * 2, empty);
        old.swap(slots);
        for (uint64_t slot : old)
            if (slot != empty)
                place(slot);
    }
};

// The faces' parts, kept as trees (union-find): each face's parent and
// whether the face is wound the other way from its parent. A part's root
// is its first face in the mesh's order.
struct Parts {
    std::vector<uint32_t> parent;
    std::vector<uint8_t> odd;
    std::vector<uint8_t> notclosed;  // an edge of the face joins no second face, or the part cannot be wound alike

    explicit Parts(size_t count)
        : parent(count), odd(count, 0), notclosed(count, 0)
    {
        for (size_t f = 0; f < count; ++f)
            parent[f] = static_cast<uint32_t>(f);
    }

    // The root of f's part, with f's parent then the root itself, and
    // whether f is wound the other way from it.
    uint32_t root(uint32_t f, bool& turned)
    {
        uint32_t r = f;
        uint8_t away = 0;
        while (parent[r] != r) {
            away ^= odd[r];
            r = parent[r];
        }
        turned = away != 0;
        for (uint32_t x = f; parent[x] != r && x != r;) {
            const uint32_t up = parent[x];
            const uint8_t upaway = away ^ odd[x];
            parent[x] = r;
            odd[x] = away;
            x = up;
            away = upaway;
        }
        return r;
    }

    // Faces f and g share an edge; `sameway` when they run it the same way,
    // so that one must be turned for the two to be wound alike.
    void join(uint32_t f, uint32_t g, bool sameway)
    {
        bool fturned, gturned;
        const uint32_t rf = root(f, fturned), rg = root(g, gturned);
        const bool apart = (fturned != gturned) != sameway;
        if (rf == rg) {
            if (apart)
                notclosed[f] = 1;
            return;
        }
        const uint32_t low = std::min(rf, rg), high = std::max(rf, rg);
        parent[high] = low;
        odd[high] = apart;
    }
};

// Edges met one at a time and paired by `Keys`: an edge's second face is
// joined to its first.
template <class Keys>
class Pairing {
public:
    Pairing(Keys keys, Parts& parts)
        : keys(keys), pending(keys), parts(parts) {}

    // Edge `number`, whose corners are `corners`.
    void meet(uint64_t number, Corners corners)
    {
        const typename Keys::Edge edge = keys.edgeof(corners);
        const uint64_t home = Keys::homeof(edge.key);
        size_t at;
        const uint64_t met = pending.find(edge.key, home, at);
        if (met == PendingEdges<Keys>::empty) {
            pending.add(number, home);
            return;
        }
        parts.join(static_cast<uint32_t>(number / 3), static_cast<uint32_t>(met / 3),
                   keys.edgeof(met).upward == edge.upward);
        pending.remove(at);
    }

    // The edges met once only, in the mesh's order.
    std::vector<uint64_t> left() const { return pending.left(); }

private:
    Keys keys;
    PendingEdges<Keys> pending;
    Parts& parts;
};

// Leaves out the faces of no area and joins the others across the edges
// they share, in the mesh's order: first by the points' numbers, the quick way
// that finds nearly every pair, then the edges left over by the points'
// places, which also joins faces whose points are stored twice at one
// place. One pass over the faces does both the first pairing and the areas.
void joinfaces(const Vertex* points, const Face* faces, FacetPlan& plan, Parts& parts)
{
    std::vector<uint64_t> left;
    {
        Pairing<ByNumber> bynumber(ByNumber{faces}, parts);
        for (size_t f = 0; f < plan.facets.size(); ++f) {
            const int a = faces[f].a - 1, b = faces[f].b - 1, c = faces[f].c - 1;
            if (!hasarea(points[a], points[b], points[c]))
                continue;
            plan.facets[f] = Facet::kept;
            ++plan.written;
            bynumber.meet(3 * uint64_t{f}, {a, b});
            bynumber.meet(3 * uint64_t{f} + 1, {b, c});
            bynumber.meet(3 * uint64_t{f} + 2, {c, a});
        }
        left = bynumber.left();
    }
    Pairing<ByPlace> byplace(ByPlace{points, faces}, parts);
    for (uint64_t number : left)
        byplace.meet(number, cornersof(faces, number));
    for (uint64_t number : byplace.left())
        parts.notclosed[number / 3] = 1;
}

struct Part {
    uint32_t root;
    double volume = 0;
    bool closed = true;
};

Part& partof(std::vector<Part>& all, uint32_t root)
{
    return *std::lower_bound(all.begin(), all.end(), root, [](const Part& p, uint32_t r) { return p.root < r; });
}

// Each part's volume, as its faces are wound alike from its root, and
// whether it is closed; in the mesh's order, which is also the order of roots.
std::vector<Part> measureparts(const Vertex* points, const Face* faces, const std::vector<Facet>& facets,
                               Parts& parts)
{
    std::vector<Part> all;
    for (size_t f = 0; f < facets.size(); ++f) {
        if (facets[f] == Facet::leftout)
            continue;
        bool turned;
        const uint32_t r = parts.root(static_cast<uint32_t>(f), turned);
        if (r == f)
            all.push_back({r});
        Part& part = partof(all, r);
        const Face& face = faces[f];
        const Vertex &a = points[face.a - 1], &b = points[(turned ? face.c : face.b) - 1],
                     &c = points[(turned ? face.b : face.c) - 1];
        part.volume += volumeof(a, b, c);
        part.closed = part.closed && !parts.notclosed[f];
    }
    return all;
}

}  // namespace

FacetPlan planfacets(const Mesh& mesh)
{
    const Vertex* const points = mesh.vertices;
    const Face* const faces = mesh.faces;
    const int count = mesh.facecount;
    FacetPlan plan;
    plan.facets.assign(static_cast<size_t>(count), Facet::leftout);
    Parts parts(static_cast<size_t>(count));
    joinfaces(points, faces, plan, parts);
    std::vector<Part> all = measureparts(points, faces, plan.facets, parts);
    // Every face's parent is now its root.
    for (size_t f = 0; f < plan.facets.size(); ++f) {
        if (plan.facets[f] == Facet::leftout)
            continue;
        const Part& part = partof(all, parts.parent[f]);
        const bool turned = part.closed && (parts.odd[f] != 0) != (part.volume < 0);
        plan.facets[f] = turned ? Facet::turned : Facet::kept;
    }
    return plan;
}

}  // namespace solidforge
