// The object loader: reads an object file into the mesh store, every vertex
// turned into view coordinates (view.h) as it goes. Faces keep the file's
// 1-based vertex numbers.
#pragma once

#include "linecount.h"
#include "objectinput.h"
#include "stlinput.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace framepeek {

// What became of a load.
enum class Load {
    done,         // the store holds what the file held (nothing when no name was given)
    unreadable,   // the named file could not be opened, or a read failed; the store holds
                  // the lines read before the failure
    nomemory,     // the input's bytes, a line or the store could not be had; the store is empty
    toolong,      // the input is no regular file and holds more than inputlimit bytes
                  // (objectinput.h): nothing was counted, the store is empty. The run
                  // ends with "Error : Cannot read more than 1 GiB of " and the name.
    linetoolong,  // a line is longer than longestline (linechunks.h): the store is empty.
                  // The run ends with "Error : Cannot read a line of more than 64 MiB in "
                  // and the name.
    brokenstl,    // an STL file with a fault (stlinput.h): the store is empty
    toomuch,      // under -shade, the counts ask for a store past the bound on the input's
                  // size (shadebounds.h): nothing was allocated, the store is empty
};

// What a load read, for the stages after it: the copy of an STL input is
// an STL file.
struct ModelRead {
    bool stl = false;
    StlFault fault;          // of a brokenstl load
    int64_t inputbytes = 0;  // bytes read of the input, for the shaded view's bounds
};

// The counting pass of the reading in force over some bytes: countlines, or
// under -std the vertex lines and the triangles of the face lines
// (wavefront.h). Over a run of whole lines, so the runs' counts add up.
LineCounts countpass(const char* data, size_t len);

// The parsing pass over the same bytes into the allocated store. Lines with
// fewer than three spaces fill no record; `verts` and `faces` end as the
// numbers of records filled. Under -std the triangles with a corner that
// names no vertex of the store are then left out of it, so that neither
// the copy nor the picture has them. Under -fit the points are then fitted
// (fit.h) and the fit line written unless quiet; last they are turned.
void parselines(const char* data, size_t len);

// The whole load of `name`: counting pass, count line (unless quiet),
// allocation, parsing pass, with the verbose trace. A regular file is read
// from its start by each pass, through a bounded buffer; any other input
// once, into memory (objectinput.h). Either way no line may be longer than
// longestline, and under -std a byte-order mark that begins the input is
// skipped.
//
// An STL file (stlinput.h) is read as the object file that lists each
// facet's three corners as vertex lines, then the face "f 3i+1 3i+2 3i+3":
// the same count line, store, trace, fit and turn, under either reading.
Load loadobject(const std::string& name, ModelRead& loaded);
Load loadobject(const std::string& name);
// The same, and `inputbytes` set to the bytes of the input that its count
// read (0 when none were).
Load loadobject(const std::string& name, int64_t& inputbytes);

// The load of an STL input opened by openinput: a pass that counts and
// checks, the count line (unless quiet), the allocation and a pass that
// fills the store, which then goes the way of the object file's.
Load loadstl(Input& in, ModelRead& loaded);

}  // namespace framepeek
