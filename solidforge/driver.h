// The generator's whole run: scan, validation, dispatch, write. Returns the
// exit status.
#pragma once

#include "objectfile.h"

#include <string>

namespace solidforge {

using namespace geomesh;

int run(int argc, char** argv);

// Writes the store to `name`, faces turned 1-based, and says how
// (objectfile.h): whatever stood at `name` stays unless it was written
// whole.
Written saveobject(std::string name);

// Writes the store to `name` as a binary STL file when the name ends in
// ".stl" (stlfile.h), else as saveobject does.
Written savesolid(const std::string& name);

}  // namespace solidforge
