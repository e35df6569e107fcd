// The generator's whole run, as a pipeline: the settings scanned from the
// command line, validated, the shape built into a mesh, its points checked,
// the mesh written. run() returns the exit status; the stages are here for
// the fuzzer and the tests, which call them on their own.
#pragma once

#include "builders.h"
#include "objectfile.h"
#include "settings.h"

#include <climits>
#include <cstdint>
#include <string>

namespace solidforge {

using namespace geomesh;

// What a run takes besides its arguments; the usual values serve every run
// of the program.
struct RunOptions {
    int64_t mostrecords = INT_MAX;  // the most vertices and faces a solid may have (builders.h)
    OutFileOptions output;          // how the file is replaced (outfile.h)
};

int run(int argc, char** argv, const RunOptions& options = {});

// The settings of a command line whose argv[1] names the shape: every
// element from argv[2] on is scanned.
Settings scan(int argc, char** argv);

// The error line of the first check the settings fail, or nullptr when
// they pass.
const char* validate(const Settings& s);

// A shape by the name the command line gives it; nullptr for none. A shape
// of rings can also be built by rule, its points and faces made as they are
// written (builders.h); nullptr for the others.
struct Shape {
    const char* name;
    Built (*build)(const Settings& s, int64_t most);
    Built (*byrule)(const Settings& s, int64_t most) = nullptr;
};
const Shape* findshape(const char* name);

// Writes `mesh` to `name` as an object file and says how (objectfile.h):
// whatever stood at `name` stays unless it was written whole.
Written saveobject(const std::string& name, const Mesh& mesh, const OutFileOptions& options = {});

// Writes `mesh` to `name` as a binary STL file when the name ends in
// ".stl" (stlfile.h), else as saveobject does.
Written savesolid(const std::string& name, const Mesh& mesh, const OutFileOptions& options = {});

}  // namespace solidforge
