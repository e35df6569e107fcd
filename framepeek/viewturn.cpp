#include "viewturn.h"

#include "loader.h"
#include "polar.h"
#include "settings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace framepeek {

namespace {

constexpr double degree = pi / 180;

// The turn of rotate() in the plane of (u, v), u in the role of the x axis,
// written out here so that two of them can be laid side by side: the same
// operations on the same values in the same order give the same bits.
void turn(double& u, double& v, double by)
{
    double a = angle(u, v) + by;
    double r = radius(u, v);
    u = r * std::cos(a * degree);
    v = r * std::sin(a * degree);
}

// Two turns that share no data, each exactly turn(), interleaved: the
// processor works through the second one's library calls while it waits for
// the results of the first one's.
void turntwo(double& u1, double& v1, double& u2, double& v2, double by)
{
    double a1 = angle(u1, v1) + by;
    double a2 = angle(u2, v2) + by;
    double r1 = radius(u1, v1);
    double r2 = radius(u2, v2);
    double c1 = std::cos(a1 * degree), s1 = std::sin(a1 * degree);
    double c2 = std::cos(a2 * degree), s2 = std::sin(a2 * degree);
    u1 = r1 * c1;
    v1 = r1 * s1;
    u2 = r2 * c2;
    v2 = r2 * s2;
}

// What rotate() and persp() do after the turn about z, for two vertices.
void finishtwo(Vertex& a, Vertex& b)
{
    turntwo(a.z, a.y, b.z, b.y, rotx);
    turntwo(a.x, a.z, b.x, b.z, roty);
    a = persp(a.x, a.y, a.z);
    b = persp(b.x, b.y, b.z);
}

bool samebits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// A point's (x, y) as read, and as the turn about z left it.
struct FirstTurn {
    double x, y;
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

TurnRing makering(size_t period, const Vertex& first)
{
    double tx = first.x, ty = first.y;
    turn(tx, ty, rotz);
    TurnRing ring;
    ring.slots.assign(period, {first.x, first.y, tx, ty});
    return ring;
}

// The turn about z depends on nothing but (x, y) and the fixed angle, so a
// point whose (x, y) has the bits of a slot's point turns to that slot's
// result exactly.
bool reuse(const FirstTurn& s, Vertex& p)
{
    if (!samebits(s.x, p.x) || !samebits(s.y, p.y))
        return false;
    p.x = s.tx;
    p.y = s.ty;
    return true;
}

void remember(FirstTurn& s, double x, double y, const Vertex& turned)
{
    s = {x, y, turned.x, turned.y};
}

// The turns about z of two vertices, taken from the ring where it can,
// worked out side by side where neither can.
void firstturns(TurnRing& ring, Vertex& a, Vertex& b)
{
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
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
        remember(sa, ax, ay, a);
    if (!hitb)
        remember(sb, bx, by, b);
}

// Without NaN every operation here is one of viewpoint()'s on the same
// values, and the order of the operands of a commutative operation changes
// nothing. A NaN that arithmetic makes, though, takes its sign from one of
// the operands, and which one depends on how the compiler laid out the
// code; and a NaN anywhere along the way leaves one in the result. So a
// result that holds a NaN is put back as read, for the plain way.
void plainwherenan(Vertex& turned, const Vertex& read, size_t i, std::vector<size_t>& plain)
{
    if (std::isnan(turned.x) || std::isnan(turned.y) || std::isnan(turned.z)) {
        turned = read;
        plain.push_back(i);
    }
}

}  // namespace

size_t findperiod(const Vertex* v, size_t n)
{
    for (size_t j = 1; j < n && j <= maxperiod; ++j)
        if (samebits(v[j].x, v[0].x) && samebits(v[j].y, v[0].y))
            return j;
    return 0;
}

void viewturn(Vertex* v, size_t n, std::vector<size_t>& plain)
{
    size_t period = findperiod(v, n);
    TurnRing ring = period > 0 ? makering(period, v[0]) : TurnRing();
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const Vertex a = v[i], b = v[i + 1];
        if (period > 0)
            firstturns(ring, v[i], v[i + 1]);
        else
            turntwo(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, rotz);
        finishtwo(v[i], v[i + 1]);
        plainwherenan(v[i], a, i, plain);
        plainwherenan(v[i + 1], b, i + 1, plain);
    }
    if (i < n)
        plain.push_back(i);
}

}  // namespace framepeek
