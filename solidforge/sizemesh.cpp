/*
 * Range-checks 64-bit counts before allocating a mesh of that size.
 */
#include "builders.h"

#include "mesh.h"

#include <climits>

namespace solidforge {

using namespace geomesh;

Build sizemesh(Mesh& mesh, int64_t nverts, int64_t nfaces, int64_t most)
{
    // INT_MAX itself passes; 2147483648 gives badcounts and leaves `mesh` untouched.
    if (nverts < 0 || nfaces < 0 || nverts > INT_MAX || nfaces > INT_MAX)
        return Build::badcounts;
    return allocmesh(mesh, nverts, nfaces, most) ? Build::done : Build::nomemory;
}

}  // namespace solidforge
