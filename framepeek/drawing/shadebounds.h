// The shaded view's bounds on what a hostile file may cost it, in memory
// and in the outline work after the filling's own bound (shade.h), tied
// together where the compiler can check them. Only -shade runs are bounded
// so: the outline view draws every face a file holds, as ever. A run past a
// bound ends with "Error : Too much to shade in " and the file's name,
// before anything is written. The numbers leave real models far inside:
// the two reference meshes of the benchmarks, about 390 MB of text each,
// count 282 MB of mesh (about a third of their memory bound) and, in
// the wire view, at most some 30 million units of outline work (under a
// twelfth of the 393 million their size allows; none without -wire).
#pragma once

#include "mesh.h"

#include <cstdint>

namespace framepeek::shadebounds {

constexpr int64_t mib = int64_t{1} << 20;

// Memory: the mesh (mesh.h) may take at most `meshbase` plus `meshperbyte`
// bytes for every byte the input holds, and with the bytes of an input held
// in memory (objectinput.h) never more than `meshceiling`. Checked on the
// counts before the mesh is allocated, a vertex line at the 24 bytes it
// takes and a triangle at `trianglebytes`, so a real model, whose lines are
// far longer than 2 bytes a record, takes about one byte of mesh a byte
// of text. Reading costs about as much a byte of mesh whatever the lines, so the factor
// bounds the time of the reading too.
constexpr int64_t meshbase = 4 * mib;
constexpr int64_t meshperbyte = 2;
constexpr int64_t meshceiling = 1536 * mib;
// A triangle as the bound counts it: more than the 12 bytes it takes, so
// that the bound refuses exactly the files the manual's figures say.
constexpr int64_t trianglebytes = 16;
static_assert(trianglebytes >= static_cast<int64_t>(sizeof(Face)));

// What the shaded view allocates beside the mesh: the frame, the depth
// buffer and the wire view's owner of each pixel, the reduced picture, and
// a generous allowance for the program itself, its chunk buffer and libpng
// (a run on a one-face file peaks at 11 MiB).
constexpr int64_t framememory = 800 * 600 * (3 + 8 + 4 + 3);
constexpr int64_t programmemory = 16 * mib;

static_assert(meshbase + framememory + programmemory <= 64 * mib,
              "a small file's run stays within 64 MiB");
static_assert(meshperbyte + 1 <= 3, "each megabyte of input adds at most 3 MB, with a pipe's bytes held");
static_assert(meshceiling + framememory + programmemory <= int64_t{2000} * 1000 * 1000,
              "no run goes past 2 GB");

// The mesh of `nverts` vertices and `nfaces` faces.
constexpr int64_t storebytes(int64_t nverts, int64_t nfaces)
{
    return nverts * static_cast<int64_t>(sizeof(Vertex)) + nfaces * trianglebytes;
}

// Whether a mesh of these counts, beside `held` bytes of input kept in
// memory, is within the bound for an input of `inputbytes`. Counts past
// the ceiling are refused before any product, so that none overflows.
constexpr bool meshfits(int64_t nverts, int64_t nfaces, int64_t held, int64_t inputbytes)
{
    if (nverts > meshceiling || nfaces > meshceiling)
        return false;
    const int64_t store = storebytes(nverts, nfaces);
    return store + held <= meshceiling && store <= meshbase + meshperbyte * inputbytes;
}

// Outline work: after the filling, the shaded view draws outlines (of the
// faces the filling's budget cut and of those beyond reach, shade.h) and,
// in the wire view, the visible edges of the filled faces that show. Each
// edge costs one unit and one for every step of it that can reach the
// frame (a step a pixel of its longer extent, as the wire view's edges
// step), and each outlined face `outlinefacecost` more, for the work of a
// face whose edges all miss the frame. Once the next face would take the
// work past outlinebudget(the input's bytes), the run ends. A dense real model is never cut
// by the filling, so its outlines are only the wire view's edges: at most
// one shown face a pixel, each of short edges.
constexpr int64_t outlinebase = int64_t{1} << 22;
constexpr int64_t outlinefacecost = 32;

// The outline work allowed for an input of `inputbytes`: outlinebase, and
// one unit more for every byte.
constexpr int64_t outlinebudget(int64_t inputbytes)
{
    return outlinebase + inputbytes;
}

// The 20,000-tooth gear of the benchmarks, its counts and its file's size.
static_assert(meshfits(5040000, 10080000, 0, 389232370) && meshfits(5040000, 10080000, 389232370, 389232370),
              "the reference gear is shaded, read from its file or from a pipe");

}  // namespace framepeek::shadebounds
