// -std: object files read by the ordinary Wavefront rules, one line at a
// time, for both passes of the load.
//
// A line ends at a line feed or at a carriage return, so that the files of
// old Macs, with a carriage return alone at each line's end, read line by
// line; a carriage return and a line feed end a line and an empty one,
// which is no statement. (The input also skips a UTF-8 byte-order mark at
// its start: objectinput.h.)
//
// A line's words are separated by runs of spaces and tabs (the functions
// below, given a line with a carriage return inside, take it for a blank);
// a word that begins with "#" ends the statement. The first word names it:
// "v" is a vertex, whose first three numbers are x, y and z (a fourth, w,
// and any more are ignored); "f" is a face of three or more corners, each
// the integer before its first "/" (7, 7/2, 7//3, 7/2/3), fanned into
// triangles from its first corner; a first word beginning with "#" makes a
// comment line, whose markers the loader reads. Every other keyword (vt, vn,
// vp, o, g, s, usemtl, mtllib, l, p, ...) takes no number and is not
// counted.
#pragma once

#include "mesh.h"

#include <cstddef>
#include <cstdint>

namespace framepeek {

using namespace geomesh;

enum class Statement { other,
                       vertex,
                       face,
                       comment };

// The kind of a line by its first word; `rest` is set just after that word.
Statement classify(const char* line, const char* eol, const char*& rest);

// x, y, z of a vertex line, from `rest` on: each word read as atof reads it
// standing alone (text that is no number gives 0); a missing one is 0, so
// every vertex line takes its number.
Vertex readvertex(const char* rest, const char* eol);

// A corner's vertex number as the mesh keeps it, 1-based: its sign and
// digits as atoi reads them, up to the first other character. A negative
// number counts back from the `nread` vertices read so far (-1 is the
// last). A corner of 0 or without digits, one that counts back past the
// first vertex, and one out of the range of an int (which atoi would wrap)
// name no vertex: 0.
int cornerindex(const char* word, const char* end, int64_t nread);

// The triangles of a face line from `rest`, what follows its "f", fanned
// from the first corner: (c1, c2, c3), (c1, c3, c4), ...; a face of n
// corners gives n - 2, one of fewer than three gives none. They are written
// to `out`, at most `room` of them; returns how many were written.
int64_t readfan(const char* rest, const char* eol, int64_t nread, Face* out, int64_t room);

// What the counting pass finds: vertex lines, and the triangles of the face
// lines.
struct Tally {
    int64_t vertices = 0;
    int64_t triangles = 0;
};

void countline(const char* line, const char* eol, Tally& tally);

// The end of the line that begins at `p`: its first '\n' or '\r', or `end`.
// statementendsse2(), sixteen bytes at a time, or in a PLAIN_PATHS build
// statementendplain(), byte by byte.
const char* statementend(const char* p, const char* end);
const char* statementendsse2(const char* p, const char* end);

// countline over every line of the bytes, each ended by '\n', '\r' or the
// end of the bytes: countstatementssse2(), which counts the common lines on
// the way to their ends sixteen bytes at a time, or in a PLAIN_PATHS build
// countstatementsplain(). The SSE2 routes are defined only where the target
// has SSE2.
Tally countstatements(const char* data, size_t len);
Tally countstatementssse2(const char* data, size_t len);

// Line by line, each line by countline: the definition countstatements() is
// held to, and its plain twin.
Tally countstatementsplain(const char* data, size_t len);

}  // namespace framepeek
