/*
 * Turns a range of face numbers into triangles: makequads divides once to find its first quad,
 * then steps along, taking corners from quadat and windings from quadfaces. No state outlives a
 * call.
 */
#include "quadgrid.h"

namespace geomesh {

Quad quadat(const QuadGrid& g, int R, int p)
{
    // Both directions wrap: with n = 4 and rings = 3, quad (2, 3) has tl 11, tr 8, bl 3, br 0.
    const int up = R + 1 == g.rings ? 0 : R + 1;
    const int next = p + 1 == g.n ? 0 : p + 1;
    return {R * g.n + p, R * g.n + next, up * g.n + p, up * g.n + next};
}

void quadfaces(const QuadGrid& g, const Quad& q, Face out[2])
{
    if (g.inverse) {
        out[0] = positionsface(q.tl, q.br, q.tr);
        out[1] = positionsface(q.tl, q.bl, q.br);
    } else {
        out[0] = positionsface(q.tl, q.tr, q.br);
        out[1] = positionsface(q.tl, q.br, q.bl);
    }
}

// Whole quads are put straight into `out`.
void makequads(const QuadGrid& g, int first, int count, Face* out)
{
    if (count <= 0)
        return;
    int k = first;
    const int end = first + count;
    int R = k / 2 / g.n, p = k / 2 % g.n;
    const auto nextquad = [&g, &R, &p] {
        if (++p == g.n)
            p = 0, ++R;
    };
    Face pair[2];
    // An odd start is a quad's second face: first 3, count 4 gives face 3, the pair 4 and 5, then
    // face 6.
    if (k % 2 == 1) {
        quadfaces(g, quadat(g, R, p), pair);
        *out++ = pair[1];
        ++k;
        nextquad();
    }
    for (; end - k >= 2; k += 2, out += 2, nextquad())
        quadfaces(g, quadat(g, R, p), out);
    if (k < end) {
        quadfaces(g, quadat(g, R, p), pair);
        *out = pair[0];
    }
}

}  // namespace geomesh
