// The object file: the text format that passes between the two programs.
//
//   v <x> <y> <z>      one vertex; the n-th "v" line is vertex number n (from 1)
//   f <a> <b> <c>      one triangle, by 1-based vertex numbers, in winding order
//
// One statement a line, fields separated by one space, LF line ends, all
// vertex lines before all face lines, nothing else. Coordinates are printed
// as %.6g; an empty store gives a file of zero bytes.
#pragma once

#include "outfile.h"

#include <string>

namespace geomesh {

// What became of a write. Whatever stood at the path before is untouched
// unless the file was written whole.
enum class Written {
    whole,     // the new file stands at the path, every byte of it
    failed,    // it could not be created, written or put in place
    nomemory,  // the writer's buffer could not be had; nothing was created
};

// Writes the mesh store to `path`, adding `indexshift` to every face index:
// 1 for the generator's 0-based faces, 0 for the viewer's 1-based ones,
// which are written as they stand, whatever they are. With 1 every index
// must be below INT_MAX, so that one more is still an int: a 0-based
// position in `vert` always is, since `verts` is an int. A store that
// breaks this, or a shift other than 0 and 1, is refused: Written::failed,
// and whatever stood at `path` stays. Never throws.
Written writeobject(const std::string& path, int indexshift);

// The same, but the new file is left under its temporary name for the
// caller to put in place (outcommit) or drop (outabort), so that a run can
// still decide against it: Written::whole once every byte is written, and
// only then is `out` left open.
Written stageobject(OutFile& out, const std::string& path, int indexshift);

}  // namespace geomesh
