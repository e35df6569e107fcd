/*
 * Keeps each array with one owner: allocmesh takes both from hugepagealloc, a move leaves the
 * source null, and the destructor hands what remains to std::free.
 */
#include "mesh.h"

#include "hugepages.h"

#include <cstdlib>
#include <utility>

namespace geomesh {

Mesh::Mesh(Mesh&& other) noexcept
    : vertexcount(std::exchange(other.vertexcount, 0)),
      facecount(std::exchange(other.facecount, 0)),
      vertices(std::exchange(other.vertices, nullptr)),
      faces(std::exchange(other.faces, nullptr))
{
}

Mesh& Mesh::operator=(Mesh&& other) noexcept
{
    // Self-move survives: the swaps bring the arrays back from `moved`, which otherwise frees the
    // old ones on return.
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
    // The old arrays go before new ones are requested, and every failure below leaves the mesh
    // empty.
    mesh = Mesh();
    const int64_t bound = most < INT_MAX ? most : INT_MAX;
    if (nverts < 0 || nfaces < 0 || nverts > bound || nfaces > bound)
        return false;
    // A count of 0 still gets one byte, so null means failure.
    void* v = hugepagealloc(static_cast<size_t>(nverts) * sizeof(Vertex), meshhugepages);
    void* f = hugepagealloc(static_cast<size_t>(nfaces) * sizeof(Face), meshhugepages);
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
