#include "view.h"

#include "plainpaths.h"
#include "polar.h"
#include "ringperiod.h"
#include "stagetimes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

namespace framepeek {

using namespace geomesh;

namespace {

// Two turns that share no data, each exactly turn() (polar.h), laid side by
// side: the processor works through the second one's library calls while
// it waits for the results of the first one's.
void turntwo(double& u1, double& v1, double& u2, double& v2, double by)
{
    const Polar p1 = turnedpolar(u1, v1, by);
    const Polar p2 = turnedpolar(u2, v2, by);
    frompolar(p1, u1, v1);
    frompolar(p2, u2, v2);
}

// What rotate() and persp() do after the turn about z, for two vertices.
void finishtwo(const View& view, Vertex& a, Vertex& b)
{
    turntwo(a.z, a.y, b.z, b.y, view.rotx);
    turntwo(a.x, a.z, b.x, b.z, view.roty);
    a = persp(view.perspective, a.x, a.y, a.z);
    b = persp(view.perspective, b.x, b.y, b.z);
}

// A point's (x, y) as read, and as the turn about z left it.
struct FirstTurn {
    Vertex read;  // z unused
    double tx, ty;
};

// The turns about z of the last `period` vertices: vertex i has slot
// i % period, which holds the vertex one period back. Every slot holds a
// point and its own turn from the start, so a match is always exact.
struct TurnRing {
    std::vector<FirstTurn> slots;
    size_t at = 0;
    FirstTurn& next()
    {
        FirstTurn& s = slots[at];
        at = at + 1 == slots.size() ? 0 : at + 1;
        return s;
    }
};

TurnRing makering(size_t period, const Vertex& first, double rotz)
{
    double tx = first.x, ty = first.y;
    turn(tx, ty, rotz);
    TurnRing ring;
    ring.slots.assign(period, {first, tx, ty});
    return ring;
}

// The turn about z depends on nothing but (x, y) and the fixed angle, so a
// point whose (x, y) has the bits of a slot's point turns to that slot's
// result exactly.
bool reuse(const FirstTurn& s, Vertex& p)
{
    if (!sameplane(s.read, p))
        return false;
    p.x = s.tx;
    p.y = s.ty;
    return true;
}

// The turns about z of two vertices, taken from the ring where it can,
// worked out side by side where neither can.
void firstturns(TurnRing& ring, Vertex& a, Vertex& b, double rotz)
{
    const Vertex reada = a, readb = b;
    FirstTurn& sa = ring.next();
    FirstTurn& sb = ring.next();
    bool hita = reuse(sa, a), hitb = reuse(sb, b);
    if (!hita && !hitb)
        turntwo(a.x, a.y, b.x, b.y, rotz);
    else if (!hita)
        turn(a.x, a.y, rotz);
    else if (!hitb)
        turn(b.x, b.y, rotz);
    if (!hita)
        sa = {reada, a.x, a.y};
    if (!hitb)
        sb = {readb, b.x, b.y};
}

// Without NaN every operation here is one of viewpoint()'s on the same
// values, and the order of the operands of a commutative operation changes
// nothing. A NaN that arithmetic makes, though, takes its sign from one of
// the operands, and which one depends on how the compiler laid out the
// code; and a NaN anywhere along the way leaves one in the result. So a
// result that holds a NaN is worked out again by viewpoint() itself.
void plainwherenan(const View& view, Vertex& turned, const Vertex& read)
{
    if (std::isnan(turned.x) || std::isnan(turned.y) || std::isnan(turned.z))
        turned = viewpoint(view, read.x, read.y, read.z);
}

// The fast path: pairs of vertices, the last of an odd count alone. The
// view is a local copy, which no store to a vertex can change, so its
// angles stay in registers.
void turnpairs(const View view, Vertex* v, int n)
{
    const int period = findperiod(v, n);
    TurnRing ring = period > 0 ? makering(static_cast<size_t>(period), v[0], view.rotz) : TurnRing();
    int i = 0;
    for (; i + 1 < n; i += 2) {
        const Vertex a = v[i], b = v[i + 1];
        if (period > 0)
            firstturns(ring, v[i], v[i + 1], view.rotz);
        else
            turntwo(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, view.rotz);
        finishtwo(view, v[i], v[i + 1]);
        plainwherenan(view, v[i], a);
        plainwherenan(view, v[i + 1], b);
    }
    if (i < n)
        v[i] = viewpoint(view, v[i].x, v[i].y, v[i].z);
}

// Points that repeat, as an STL file's corners do (each point once for
// every facet it is a corner of): each looked up by its bits in a table of
// the last point turned at each hash, and only those not found gathered,
// a block at a time, and turned by turnpairs. Exact: a point's turn
// depends on nothing but its bits, which a hit matches whole. Where the
// first blocks find few repeats the rest is turned by turnpairs at once;
// without the table's memory, all of it.
struct TurnSlot {
    Vertex read;
    Vertex turned;
    int state;  // noslot, turnedslot, or the position of the point whose turn is pending
};

constexpr int noslot = -2;
constexpr int turnedslot = -1;
// 1,024 slots (56 KB) stay in the cache and catch the repeats of nearby
// facets; tables large enough to reach a ring back missed the cache on
// every lookup and saved no time on the STL reference gear.
constexpr int slotbits = 10;
constexpr int turnblock = 4096;
constexpr int probedpoints = 4 * turnblock;

size_t slotof(const Vertex& p)
{
    uint64_t x, y, z;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    std::memcpy(&z, &p.z, sizeof z);
    const uint64_t h = (x * 0x9e3779b97f4a7c15u) ^ (y * 0xc2b2ae3d27d4eb4fu) ^ (z * 0x165667b19e3779f9u);
    return static_cast<size_t>(h >> (64 - slotbits));
}

bool samebits(const Vertex& a, const Vertex& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The table and a block's scratch: the points gathered to be turned, where
// each came from, and for each point of the block the earlier one it
// repeats (-1 for none). Asked for without exceptions: short of memory,
// the turn goes without them.
struct RepeatTables {
    std::unique_ptr<TurnSlot[]> table;
    std::unique_ptr<Vertex[]> gathered;
    std::unique_ptr<int[]> from;
    std::unique_ptr<int[]> copyof;
};

// One block, v[start, end): hits taken from the table (or, for a point
// first met in this block, from that point once it is turned), the rest
// turned together. Returns the hits.
int turnblockof(const View& view, Vertex* v, int start, int end, RepeatTables& t)
{
    TurnSlot* const table = t.table.get();
    int* const copyof = t.copyof.get();
    int gathered = 0;
    int hits = 0;
    for (int i = start; i < end; ++i) {
        TurnSlot& slot = table[slotof(v[i])];
        copyof[i - start] = -1;
        if (slot.state != noslot && samebits(slot.read, v[i])) {
            ++hits;
            if (slot.state == turnedslot)
                v[i] = slot.turned;
            else
                copyof[i - start] = slot.state;
            continue;
        }
        slot = {v[i], {}, i};
        t.gathered[gathered] = v[i];
        t.from[gathered++] = i;
    }
    turnpairs(view, t.gathered.get(), gathered);
    for (int k = 0; k < gathered; ++k) {
        const int i = t.from[k];
        TurnSlot& slot = table[slotof(v[i])];
        if (slot.state == i)
            slot = {v[i], t.gathered[k], turnedslot};
        v[i] = t.gathered[k];
    }
    for (int i = start; i < end; ++i)
        if (const int first = copyof[i - start]; first >= 0)
            v[i] = v[first];
    return hits;
}

void turnrepeating(const View& view, Vertex* v, int n)
{
    RepeatTables t{std::unique_ptr<TurnSlot[]>(new (std::nothrow) TurnSlot[size_t{1} << slotbits]),
                   std::unique_ptr<Vertex[]>(new (std::nothrow) Vertex[turnblock]),
                   std::unique_ptr<int[]>(new (std::nothrow) int[turnblock]),
                   std::unique_ptr<int[]>(new (std::nothrow) int[turnblock])};
    if (!t.table || !t.gathered || !t.from || !t.copyof || n < probedpoints) {
        turnpairs(view, v, n);
        return;
    }
    for (size_t k = 0; k < size_t{1} << slotbits; ++k)
        t.table[k].state = noslot;
    int hits = 0;
    for (int start = 0, count = 0; start < n; start += count) {
        if (start == probedpoints && hits * 4 < probedpoints) {
            turnpairs(view, v + start, n - start);
            return;
        }
        count = std::min(turnblock, n - start);
        hits += turnblockof(view, v, start, start + count, t);
    }
}

}  // namespace

// Never inlined: a NaN's sign follows the order the compiled code gives
// the operands of each product (-p nan, a turned infinity), so every route
// that turns a point this way runs the one compiled body, in both builds.
[[gnu::noinline]] Vertex viewpoint(const View& view, double x, double y, double z)
{
    Vertex r = rotate(x, y, z, view.rotz, view.rotx, view.roty);
    return persp(view.perspective, r.x, r.y, r.z);
}

Vertex persp(double perspective, double x, double y, double z)
{
    if (perspective == 0)
        return {x, y, z};
    double s = (perspective + z) / perspective;
    return {x * s, y * s, z};
}

void viewturn(const View& view, Vertex* v, int n)
{
    if constexpr (plainpaths) {
        for (int i = 0; i < n; ++i)
            v[i] = viewpoint(view, v[i].x, v[i].y, v[i].z);
        return;
    }
    turnrepeating(view, v, n);
}

void tracevertex(int n, const Vertex& read, const Vertex& r)
{
    std::cout << "Vertex " << n << " added : " << read.x << "," << read.y << "," << read.z << " (" << r.x << ","
              << r.y << "," << r.z << ")" << std::endl;
}

void turnmodel(Mesh& mesh, const View& view, bool trace)
{
    stagestart();
    if (!trace) {
        viewturn(view, mesh.vertices, mesh.vertexcount);
    } else {
        for (int i = 0; i < mesh.vertexcount; ++i) {
            const Vertex read = mesh.vertices[i];
            mesh.vertices[i] = viewpoint(view, read.x, read.y, read.z);
            tracevertex(i + 1, read, mesh.vertices[i]);
        }
    }
    stagestop("turn");
}

}  // namespace framepeek
