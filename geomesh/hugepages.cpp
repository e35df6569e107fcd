#include "hugepages.h"

#include <cstdlib>
#include <sys/mman.h>

namespace geomesh {

void* hugepagealloc(size_t bytes, size_t from)
{
    if (bytes < from)
        return std::malloc(bytes > 0 ? bytes : 1);
    const size_t rounded = (bytes + hugepage - 1) & ~(hugepage - 1);
    if (rounded < bytes)
        return nullptr;
    // Aligning takes a huge page more of address space for a moment: where
    // that cannot be had, the array is an ordinary one, so that a limit on
    // memory refuses no run it did not refuse before.
    void* p = std::aligned_alloc(hugepage, rounded);
    if (!p)
        return std::malloc(bytes);
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void FreeDeleter::operator()(void* p) const
{
    std::free(p);
}

}  // namespace geomesh
