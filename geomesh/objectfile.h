// The object file: the text format that passes between the two programs.
//
//   v <x> <y> <z>      one vertex; the n-th "v" line is vertex number n (from 1)
//   f <a> <b> <c>      one triangle, by 1-based vertex numbers, in winding order
//
// One statement a line, fields separated by one space, LF line ends, all
// vertex lines before all face lines, nothing else. Coordinates are printed
// as %.6g; an empty mesh gives a file of zero bytes.
#pragma once

#include "mesh.h"
#include "outfile.h"
#include "quadgrid.h"

#include <string>

namespace geomesh {

// What became of a write. Whatever stood at the path before is untouched
// unless the file was written whole.
enum class Written {
    whole,     // the new file stands at the path, every byte of it
    failed,    // it could not be created, written or put in place
    nomemory,  // the writer's buffer could not be had; nothing was created
};

// Writes `mesh` to `path`, every face's numbers as they stand, whatever
// they are, under `options` (outfile.h). Never throws.
Written writeobject(const std::string& path, const Mesh& mesh, const OutFileOptions& options = {});

// The same, but the new file is left under its temporary name for the
// caller to put in place (outcommit) or drop (outabort), so that a run can
// still decide against it: Written::whole once every byte is written, and
// only then is `out` left open.
Written stageobject(OutFile& out, const std::string& path, const Mesh& mesh, const OutFileOptions& options = {});

// Vertices that follow a rule, made as the writer comes to them, a batch
// at a time, instead of read from a mesh: so that a solid's points, written
// once, need never be held in memory whole. make(rule, first, count, out)
// puts vertices first ... first + count - 1 into out.
struct VertexRule {
    int count = 0;
    const void* rule = nullptr;
    void (*make)(const void* rule, int first, int count, Vertex* out) = nullptr;
};

// As writeobject, with the vertices the rule makes and the faces of the
// grid (quadgrid.h): the same bytes as a mesh holding them.
Written writeobject(const std::string& path, const VertexRule& vertices, const QuadGrid& faces,
                    const OutFileOptions& options = {});

}  // namespace geomesh
