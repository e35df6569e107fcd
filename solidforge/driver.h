// The generator's whole run: scan, validation, dispatch, write. Returns the
// exit status.
#pragma once

#include <string>

namespace solidforge {

int run(int argc, char** argv);

// Writes the store to `name`, faces turned 1-based. Returns 1 when the file
// was written whole, 0 when it could not be, -1 when the writer's memory
// could not be had (the old file stays in both cases).
int saveobject(std::string name);

// Writes the store to `name` as a binary STL file when the name ends in
// ".stl" (stlfile.h), else as saveobject does; reports as saveobject does.
int savesolid(const std::string& name);

}  // namespace solidforge
