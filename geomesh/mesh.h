// The triangle mesh that passes between the stages of both programs: the
// generator builds one, the viewer reads one, and the writers put one in a
// file. A mesh owns its two arrays; it moves and is never copied.
#pragma once

#include <climits>
#include <cstdint>

namespace geomesh {

// One point, in model units (millimetres in generated files).
struct Vertex {
    double x;
    double y;
    double z;
};

// One triangle, in winding order, by vertex numbers from 1 as the object
// file numbers them. The viewer keeps a file's numbers as read, whatever
// they are: a number that names no vertex is the reading's to leave out.
struct Face {
    int a;
    int b;
    int c;
};

struct Mesh {
    int vertexcount = 0;
    int facecount = 0;
    Vertex* vertices = nullptr;  // `vertexcount` records
    Face* faces = nullptr;       // `facecount` records

    Mesh() = default;
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();
};

// Sets the counts and allocates both arrays at exactly that size, contents
// unset. False, leaving the mesh empty, when the counts are negative, pass
// `most` (at most INT_MAX, the most an index can name; the fuzzers lower it
// so that one run stays small) or the memory cannot be had.
bool allocmesh(Mesh& mesh, int64_t nverts, int64_t nfaces, int64_t most = INT_MAX);

// The face of the vertices at 0-based positions a, b and c, by their
// numbers from 1.
inline Face positionsface(int a, int b, int c)
{
    return {a + 1, b + 1, c + 1};
}

// Whether every corner of f names one of `count` vertices: from 1 to count.
inline bool cornersinstore(const Face& f, int count)
{
    auto named = [count](int number) { return number >= 1 && number <= count; };
    return named(f.a) && named(f.b) && named(f.c);
}

}  // namespace geomesh
