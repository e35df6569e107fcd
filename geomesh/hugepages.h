// Memory for the big arrays a run fills whole: in huge pages where the
// kernel gives them on request, so that a buffer of megabytes costs a few
// page faults instead of hundreds. What is stored and read is the same
// either way; where the request is refused, the pages are ordinary ones.
//
// An array of at least `from` bytes is rounded up to whole huge pages,
// aligned to one; a smaller one, or one whose alignment cannot be had, is an
// ordinary malloc. Either is released by std::free.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace geomesh {

inline constexpr size_t hugepage = size_t{1} << 21;
// The frame's buffers, of fixed sizes, from half a huge page up: rounding
// up costs at most as much memory again, and saves each 4 KiB page its
// fault. A mesh's arrays, of any size, from two huge pages up, where the
// rounding costs at most a third more.
inline constexpr size_t framehugepages = hugepage / 2;
inline constexpr size_t meshhugepages = 2 * hugepage;

// Null when the memory cannot be had.
void* hugepagealloc(size_t bytes, size_t from);

struct FreeDeleter {
    void operator()(void* p) const;
};

// For the frame's buffers in a std::vector: throws std::bad_alloc as the
// standard allocator does.
template <class T>
struct HugePages {
    using value_type = T;
    HugePages() = default;
    template <class U>
    HugePages(const HugePages<U>&)
    {
    }
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* p = hugepagealloc(n * sizeof(T), framehugepages);
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { FreeDeleter()(p); }
    bool operator==(const HugePages&) const { return true; }
};

}  // namespace geomesh
