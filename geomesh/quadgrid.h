// The faces of a solid made of rings of n points (the generator's tube and
// gear): two triangles to a quad, quads ring after ring, n to a ring, over
// `rings` rings, the last ring joined back to the first. Quad (R, p) has
// its corners on column p and the next one around, on ring R and the next
// one up; its faces are (tl, tr, br) and (tl, br, bl), or with `inverse`
// every winding turned, (tl, br, tr) and (tl, bl, br). Faces name their
// corners by vertex numbers from 1; quad (R, p) holds faces 2 (R n + p)
// and the one after. A grid's 2 n rings faces are counted in int, as a
// mesh's are.
#pragma once

#include "mesh.h"

namespace geomesh {

struct QuadGrid {
    int n = 0;
    int rings = 0;
    bool inverse = false;
};

// A quad's corners by their 0-based positions: tl = R n + p, tr the next
// around (the ring's first after its last), bl and br the same on the ring
// up (ring 0 after the last).
struct Quad {
    int tl, tr, bl, br;
};

Quad quadat(const QuadGrid& g, int R, int p);

// The two faces of quad q.
void quadfaces(const QuadGrid& g, const Quad& q, Face out[2]);

// Faces first ... first + count - 1 of the grid into `out`; a batch may
// begin and end halfway through a quad.
void makequads(const QuadGrid& g, int first, int count, Face* out);

}  // namespace geomesh
