// STL files: told from every other input by their bytes, never by their
// name, and read facet by facet as the object file of the same triangles.
//
// Binary STL: an 80-byte header (any bytes), a little-endian unsigned
// 32-bit count n, then exactly n records of 50 bytes: the normal (three
// 32-bit floats, not read), the corners a, b and c (three floats x, y, z
// each), a 2-byte attribute (not read). An input is binary STL exactly when
// its size is 84 + 50 n; one of any other size is no STL, whatever its
// header says, and is read as any other file. So the count is checked
// against the size before anything is allocated for it.
//
// Text STL: after any white space, the word "solid" (the rest of its line
// is the name), and then, as the first word after that line, "facet". A
// file that begins otherwise is no STL. From there on the words (separated
// by spaces, tabs, carriage returns, line feeds, vertical tabs or form
// feeds) are read as a list of facets:
//
//   facet ... vertex X Y Z ... vertex X Y Z ... vertex X Y Z ... endfacet
//
// Each facet holds exactly three `vertex` statements, each followed by
// three numbers; every other word inside a facet (normal and its three
// numbers, outer, loop, endloop) is passed over unread, so a normal of
// "nan" is no fault. Between facets stands "facet", or "endsolid", whose
// line is its name and after which another "solid" with its name line may
// begin; the file may end between facets, with or without "endsolid".
// Keywords are taken in any letter case ("SOLID", "Vertex"). A number is a
// decimal (or "inf"/"nan", refused below) as std::from_chars reads it, with
// an optional "+" in front, rounded once to the nearest float.
//
// Either kind: every coordinate is a 32-bit float, widened to double
// exactly, so that an object file listing the same doubles reads the same
// points. Refused, as a broken STL file (StlFault): a text file that ends
// inside a facet, or whose facet holds a `vertex` not followed by three
// numbers, or other than three of them, or a word other than "facet",
// "endsolid" or "solid" between facets, or a word longer than 255 bytes;
// and in either kind a coordinate that is not finite.
#pragma once

#include "objectinput.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace geomesh {
struct Vertex;
struct Face;
}  // namespace geomesh

namespace framepeek {

using geomesh::Face;
using geomesh::Vertex;

// The most bytes looked at to tell a text STL: its name line and the first
// word after it must begin within them.
constexpr size_t tellbytes = size_t{1} << 16;

// What an input of `size` bytes so far makes it, `head` holding its first
// `headlen` of them (at least tellbytes, or all); `whole` says the input
// ends there. undecided: more bytes are needed to tell.
enum class Told { none,
                  binary,
                  text,
                  undecided };
Told tellstl(const char* head, size_t headlen, uint64_t size, bool whole);

// The kind of the regular file open on `fd` (its size from fstat, its first
// bytes read by pread, the offset left alone): binary, text or none.
StlKind tellstlfile(int fd);

// Why a file is a broken STL file, and in which facet (1-based; 0 for a
// fault before the first).
struct StlFault {
    enum class Why { none,
                     endsinfacet,
                     badvertex,
                     vertexcount,
                     badword,
                     notfinite };
    Why why = Why::none;
    int64_t facet = 0;
};

// The fault as the end of an error line: "facet 3 holds a coordinate that
// is not finite".
std::string faulttext(const StlFault& fault);

// What one pass over an STL input found.
struct StlPass {
    Read read = Read::ok;  // unreadable when a read failed, nomemory when no buffer could be had
    StlFault fault;        // the first fault; the pass stops there
    int64_t facets = 0;    // facets read whole before the end, the fault or the room ran out
};

// Where a pass puts the facets: facet i (0-based) as the points vert[3i],
// vert[3i + 1], vert[3i + 2] as read, and the face {0, 3i + 1, 3i + 2,
// 3i + 3}, for at most `room` facets; a pass with no store only counts and
// checks.
struct StlStore {
    Vertex* vert = nullptr;
    Face* face = nullptr;
    int64_t room = 0;
};

// One pass over `in` (opened by openinput, in.stl set), from its first
// byte: a regular file, or the bytes another input held (in.piped),
// through a bounded buffer.
StlPass readstl(Input& in, const StlStore& store);

// Reads the input that is not a regular file, open on `fd`, while its
// bytes may still be an STL file: into `bytes`, at most inputlimit bytes
// (one more is toolong). Sets `kind` to what they are; when none, the bytes
// are the input's first and the rest is still to be read from `fd`.
Read readprefix(int fd, HeldBytes& bytes, StlKind& kind);

}  // namespace framepeek
