#include "view.h"

#include "plainpaths.h"
#include "polar.h"
#include "ringperiod.h"
#include "stagetimes.h"

#include <cmath>
#include <iostream>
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
    turnpairs(view, v, n);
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
