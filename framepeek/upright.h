// -yup: a model whose +y axis is up, as most modelling tools and games write
// them, stood upright in a view whose up is +z. The quarter turn about x
// that takes +y to +z and +z to -y: (x, y, z) is taken as (x, -z, y). A turn,
// not a mirror, so a face's corners keep their sense of winding and its
// front stays its front.
#pragma once

#include "mesh.h"

namespace framepeek {

// The point as -yup takes it. Only a negation and a swap: every bit of the
// three values is kept but the sign of z.
inline Vertex upright(const Vertex& p)
{
    return {p.x, -p.z, p.y};
}

// Every point of v[0, n) stood upright.
void uprightall(Vertex* v, int n);

}  // namespace framepeek
