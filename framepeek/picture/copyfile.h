// The copy object file: the store as the loader left it (turned, corrected
// for perspective, faces 1-based as read) written back out beside the input.
#pragma once

#include "objectfile.h"

#include <string>
#include <string_view>

namespace framepeek {

using namespace geomesh;

// "copy" in front of the whole name, directory part and all: models/gear.obj
// gives copymodels/gear.obj, a path that exists only if such a folder does.
// Kept so because scripts look for the copy under exactly this name.
std::string copyname(const std::string& name);

// Writes the store to copyname(name), the file's 1-based faces as they
// stand, and says how (objectfile.h): whatever stood there stays unless it
// was written whole.
Written saveobject(std::string name);

// The copy of an STL input: the store's faces as a binary STL file
// (binarystl.h) at copyname(name), under the header stlcopyheader.
Written savestl(const std::string& name);

// The copy of the input, an object file or, of an STL input (`stl`), a
// binary STL file, written under a temporary name beside copyname(name) and
// left there for the caller to put in place or drop (objectfile.h).
Written stagecopy(OutFile& out, const std::string& name, bool stl);

inline constexpr std::string_view stlcopyheader = "binary STL, turned by framepeek";

}  // namespace framepeek
