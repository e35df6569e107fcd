/*
 * Applies sizemesh's count limits to an allocation that takes no Mesh.
 */
#include "builders.h"

#include "mesh.h"

#include <climits>

namespace solidforge {

using namespace geomesh;

Build sizestore(int64_t nverts, int64_t nfaces)
{
    // Zero counts pass and still reach allocstore.
    if (nverts < 0 || nfaces < 0 || nverts > INT_MAX || nfaces > INT_MAX)
        return Build::badcounts;
    return allocstore(nverts, nfaces) ? Build::done : Build::nomemory;
}

}  // namespace solidforge
