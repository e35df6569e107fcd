#include "mesh.h"

#include <cstdlib>
#include <sys/mman.h>
#include <utility>

namespace geomesh {

namespace {

// Big arrays are asked for in huge pages where the kernel offers them on
// request: a mesh of hundreds of megabytes is then filled with a few
// hundred page faults instead of tens of thousands. Nothing changes if the
// request is refused.
constexpr size_t hugepage = size_t{1} << 21;

void* mesharray(size_t bytes)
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

Mesh::Mesh(Mesh&& other) noexcept
    : vertexcount(std::exchange(other.vertexcount, 0)),
      facecount(std::exchange(other.facecount, 0)),
      vertices(std::exchange(other.vertices, nullptr)),
      faces(std::exchange(other.faces, nullptr))
{
}

Mesh& Mesh::operator=(Mesh&& other) noexcept
{
    Mesh moved(std::move(other));
    std::swap(vertexcount, moved.vertexcount);
    std::swap(facecount, moved.facecount);
    std::swap(vertices, moved.vertices);
    std::swap(faces, moved.faces);
    return *this;
}

Mesh::~Mesh()
{
    std::free(vertices);
    std::free(faces);
}

bool allocmesh(Mesh& mesh, int64_t nverts, int64_t nfaces, int64_t most)
{
    mesh = Mesh();
    const int64_t bound = most < INT_MAX ? most : INT_MAX;
    if (nverts < 0 || nfaces < 0 || nverts > bound || nfaces > bound)
        return false;
    void* v = mesharray(static_cast<size_t>(nverts) * sizeof(Vertex));
    void* f = mesharray(static_cast<size_t>(nfaces) * sizeof(Face));
    if (!v || !f) {
        std::free(v);
        std::free(f);
        return false;
    }
    mesh.vertices = static_cast<Vertex*>(v);
    mesh.faces = static_cast<Face*>(f);
    mesh.vertexcount = static_cast<int>(nverts);
    mesh.facecount = static_cast<int>(nfaces);
    return true;
}

}  // namespace geomesh
