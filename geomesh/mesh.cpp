#include "mesh.h"

#include <climits>
#include <cstdlib>
#include <sys/mman.h>

namespace geomesh {

int verts = 0;
int faces = 0;
Vertex* vert = nullptr;
Face* face = nullptr;
int64_t storecap = INT_MAX;

namespace {

// Big arrays are asked for in huge pages where the kernel offers them on
// request: a store of hundreds of megabytes is then filled with a few
// hundred page faults instead of tens of thousands. Nothing changes if the
// request is refused.
constexpr size_t hugepage = size_t{1} << 21;

void* storearray(size_t bytes)
{
    if (bytes < 2 * hugepage)
        return std::malloc(bytes > 0 ? bytes : 1);
    size_t rounded = (bytes + hugepage - 1) & ~(hugepage - 1);
    void* p = std::aligned_alloc(hugepage, rounded);
    if (p)
        madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

}  // namespace

bool allocstore(int64_t nverts, int64_t nfaces)
{
    freestore();
    if (nverts < 0 || nfaces < 0 || nverts > storecap || nfaces > storecap)
        return false;
    void* v = storearray(static_cast<size_t>(nverts) * sizeof(Vertex));
    void* f = storearray(static_cast<size_t>(nfaces) * sizeof(Face));
    if (!v || !f) {
        std::free(v);
        std::free(f);
        return false;
    }
    vert = static_cast<Vertex*>(v);
    face = static_cast<Face*>(f);
    verts = static_cast<int>(nverts);
    faces = static_cast<int>(nfaces);
    return true;
}

void freestore()
{
    std::free(vert);
    std::free(face);
    vert = nullptr;
    face = nullptr;
    verts = 0;
    faces = 0;
}

}  // namespace geomesh
