// The mesh store: the one triangle mesh a program holds, in process-wide
// globals. Each program fills it once per run and never refills it.
#pragma once

#include <cstdint>

namespace geomesh {

// One point, in model units (millimetres in generated files).
struct Vertex {
    double x;
    double y;
    double z;
};

// One triangle. The generator stores 0-based positions in `vert`; the viewer
// stores the file's 1-based vertex numbers as read. `obj` is the viewer's
// sub-object number and means nothing in the generator.
struct Face {
    int obj;
    int a;
    int b;
    int c;
};

extern int verts;     // vertices in `vert`; 0 at start
extern int faces;     // faces in `face`; 0 at start
extern Vertex* vert;  // `verts` records
extern Face* face;    // `faces` records

// Most records allocstore hands out per array: INT_MAX, the most an index
// can name. Only the fuzzers lower it, so that one run stays small; a larger
// request then fails as if the memory could not be had.
extern int64_t storecap;

// Sets the counts and allocates both arrays at exactly that size, contents
// unset. Returns false, leaving the store empty, when the counts are negative,
// do not fit an int, or the memory cannot be had.
bool allocstore(int64_t nverts, int64_t nfaces);

// Releases both arrays and empties the store.
void freestore();

// Whether every corner of f, a face as the viewer stores it (the file's
// 1-based vertex numbers), names one of `count` vertices: from 1 to count.
// `count` is `verts`, or a copy of it that a loop keeps in a register.
inline bool cornersinstore(const Face& f, int count)
{
    auto named = [count](int number) { return number >= 1 && number <= count; };
    return named(f.a) && named(f.b) && named(f.c);
}

// The same for the store's vertices: from 1 to `verts`.
inline bool cornersinstore(const Face& f)
{
    return cornersinstore(f, verts);
}

}  // namespace geomesh
