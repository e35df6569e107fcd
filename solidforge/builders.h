// The four shape builders. Each makes the mesh of its shape from the
// settings, faces by vertex numbers from 1, and prints its summary line on
// standard output.
#pragma once

#include "mesh.h"
#include "quadgrid.h"
#include "settings.h"

#include <climits>
#include <cstdint>
#include <memory>

namespace solidforge {

using namespace geomesh;

// What a builder made of the settings it was given.
enum class Build {
    done,       // the mesh holds the solid
    badcounts,  // the facet or tooth counts make no mesh; nothing printed
    nomemory,   // the mesh could not be allocated; nothing printed
};

// What makes the points of a solid of rings (walls.h).
struct WallPoints;

// A solid of rings: its faces' grid (quadgrid.h; no faces when n is 0) and
// what makes its points, for a writer that makes them as it goes.
struct Walls {
    QuadGrid grid;
    std::shared_ptr<const WallPoints> points;  // none for an empty mesh
};

struct Built {
    Build status = Build::done;
    Mesh mesh;    // empty unless done
    Walls walls;  // the builders of rings only
};

// `most` bounds the vertices and the faces a mesh may have: past it the
// mesh is refused as if its memory could not be had. Only the fuzzer
// lowers it, so that each of its runs stays small.
Built mksphere(const Settings& s, int64_t most = INT_MAX);
Built mkcylinder(const Settings& s, int64_t most = INT_MAX);
Built mktube(const Settings& s, int64_t most = INT_MAX);
Built mkgear(const Settings& s, int64_t most = INT_MAX);

// The tube and the gear made by rule: the mesh's points and faces are left
// unset, for makewallpoints (walls.h) and the grid to make from `walls` as
// they are written. Both arrays are allocated all the same, never touched,
// so that a solid is refused for memory exactly when the builder above
// refuses it.
Built mktubebyrule(const Settings& s, int64_t most = INT_MAX);
Built mkgearbyrule(const Settings& s, int64_t most = INT_MAX);

// Allocates the mesh for counts worked out in 64 bits: badcounts when they
// are negative or do not fit an int, nomemory when the allocation fails.
// Every index and count a builder works out in int afterwards is below the
// mesh's counts, and so cannot overflow. A mesh of no points leaves the
// user's counts unbounded (fach 0 with two billion rings, facv -1 with two
// billion points a ring): the builders then neither step through them nor
// multiply them in int.
Build sizemesh(Mesh& mesh, int64_t nverts, int64_t nfaces, int64_t most);

// a * b for non-negative counts, saturating instead of overflowing, so that a
// count too big for the mesh is refused rather than wrapped.
inline int64_t countproduct(int64_t a, int64_t b)
{
    int64_t r;
    return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

}  // namespace solidforge
