// The reading stages of a run: the input opened (readinput), its lines or
// facets counted (countinput), and parsed into a mesh of exactly the
// counted size (parseinput), every stage a function of the value the one
// before it gave. The driver calls them in that order and then the view's
// stages (driver.h). Faces keep the file's 1-based vertex numbers.
#pragma once

#include "linecount.h"
#include "mesh.h"
#include "objectinput.h"
#include "outfile.h"
#include "upright.h"
#include "view.h"
#include "stlinput.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace framepeek {

using namespace geomesh;

// What became of a load.
enum class Load {
    done,         // the mesh holds what the file held (nothing when no name was given)
    unreadable,   // the named file could not be opened, or a read failed; the mesh holds
                  // the lines read before the failure
    nomemory,     // the input's bytes, a line or the mesh could not be had; the mesh is empty
    toolong,      // the input is no regular file and holds more than inputlimit bytes
                  // (objectinput.h): nothing was counted, the mesh is empty. The run
                  // ends with "Error : Cannot read more than 1 GiB of " and the name.
    linetoolong,  // a line is longer than longestline (linechunks.h): the mesh is empty.
                  // The run ends with "Error : Cannot read a line of more than 64 MiB in "
                  // and the name.
    brokenstl,    // an STL file with a fault (stlinput.h): the mesh is empty
    toomuch,      // under -shade, the counts ask for a mesh past the bound on the input's
                  // size (shadebounds.h): nothing was allocated, the mesh is empty
};

// The model a load gives the stages after it: the mesh, and what they need
// of the input: the copy of an STL input is an STL file, the bytes read set
// the shaded view's bounds, and no output may replace the input itself.
struct Model {
    Mesh mesh;
    bool stl = false;
    int64_t inputbytes = 0;  // bytes read of the input (0 when none were)
    FileId input;            // the input file, for OutFileOptions::keep
    StlFault fault;          // of a brokenstl load
};

// The input as the read stage left it, open until the value ends (it moves,
// never copied).
struct Source {
    Input in;
    Read opened = Read::ok;
    FileId id;  // the file opened, when it was one
    Source() = default;
    Source(Source&& other) noexcept;
    Source& operator=(Source&&) = delete;
    ~Source();
};

// The read stage: `name` opened for the reading in force (-std:
// `wavefront`), told whether it is an STL file (stlinput.h), and an input
// that is no regular file read whole (objectinput.h). An empty name opens
// nothing and reads as an empty file.
Source readinput(const std::string& name, bool wavefront);

// What the count stage found: the records the mesh takes, or for an STL
// input its facets as three vertices and one face each.
struct Counted {
    Load ends = Load::done;  // other than done: the load ends here, before the count line
    Read read = Read::ok;    // unreadable: a read failed, the lines before it counted
    LineCounts counts = {0, 0};
    StlFault fault;          // why an STL input ends the load as brokenstl
    int64_t inputbytes = 0;  // the bytes the count read: an STL input's size
};

// The count stage: one pass over the input, or none over one that could
// not be opened. An STL input is also checked whole: a fault ends the load,
// as does any failed read of it.
Counted countinput(Source& source, bool wavefront);

// The counting pass of the reading in force over some bytes: countlines, or
// under -std the vertex lines and the triangles of the face lines
// (wavefront.h). Over a run of whole lines, so the runs' counts add up.
LineCounts countpass(const char* data, size_t len, bool wavefront);

// Under -shade a mesh past the bound (shadebounds.h) is never allocated.
bool meshallowed(const Counted& counted, const Source& source);

// What the parse stage did: `ends` other than done (an STL input's failed
// read or fault) ends the load before the view's stages, the mesh emptied;
// `read` is the pass's, which loadended judges after them.
// `turned` when the trace (-v, without -fit or -up auto, which need every
// point read first) stood up and turned each point as its line was read:
// the upright and turn stages then have nothing left to do.
struct Parsed {
    Load ends = Load::done;
    Read read = Read::ok;
    StlFault fault;
    bool turned = false;
};

// What the parse takes of the settings.
struct ParseSettings {
    bool verbose = false;    // -v   every vertex and face traced
    bool wavefront = false;  // -std the ordinary Wavefront rules
    bool fit = false;        // -fit the fit to come, after every point is read
    Up up = Up::z;           // -up  the standing to come
    View view;               // the turn that a traced vertex is shown in
};

// The parse stage: a second pass over the input into `mesh`, allocated for
// the counts, with the verbose trace. Lines with fewer than three spaces
// fill no record; the mesh's counts end as the numbers of records filled.
// Under -std the triangles with a corner that names no vertex of the mesh
// are then left out of it, so that neither the copy nor the picture has
// them. The file is read anew, so what another process did to it meanwhile
// may show: lines that went since the count are missing, and lines that
// came are not stored, since the mesh has room only for the counted ones.
// An STL input is read as the object file that lists each facet's three
// corners as vertex lines, then the face "f 3i+1 3i+2 3i+3": the same
// mesh and trace under either reading.
Parsed parseinput(Source& source, Mesh& mesh, const ParseSettings& settings);

// How a load whose parse went through ends, after the view's stages: done
// when both passes read whole; a read that ran out of memory or past a
// bound gives its failure, and the caller empties the mesh; any other failed
// read, unreadable, the lines read before it kept.
Load loadended(const Counted& counted, const Parsed& parsed);

// The parse stage over bytes in memory, as a piped input's are parsed.
Parsed parsebytes(const char* data, size_t len, Mesh& mesh, const ParseSettings& settings);

}  // namespace framepeek
