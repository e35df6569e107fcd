// The copy object file: the mesh as the view left it (turned, corrected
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

// Writes the mesh to copyname(name), the file's 1-based faces as they
// stand, and says how (objectfile.h): whatever stood there stays unless it
// was written whole.
Written saveobject(const std::string& name, const Mesh& mesh, const OutFileOptions& options = {});

// The copy of an STL input: the mesh's faces as a binary STL file
// (binarystl.h) at copyname(name), under the header stlcopyheader.
Written savestl(const std::string& name, const Mesh& mesh, const OutFileOptions& options = {});

// The copy of the input, an object file or, of an STL input (`stl`), a
// binary STL file, written under a temporary name beside copyname(name) and
// left there for the caller to put in place or drop (objectfile.h).
Written stagecopy(OutFile& out, const std::string& name, const Mesh& mesh, bool stl,
                  const OutFileOptions& options = {});

// The copy under its temporary name while the picture is drawn: put in
// place by commitcopy once the drawing is done, dropped on any other way
// out. Not open when no copy was staged.
struct StagedCopy {
    OutFile out;
    bool open = false;
    StagedCopy() = default;
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;
    ~StagedCopy();
};

// stagecopy into `copy`, which is open after it when it was written whole.
Written stagecopy(StagedCopy& copy, const std::string& name, const Mesh& mesh, bool stl,
                  const OutFileOptions& options = {});

// The staged copy put in place: Written::whole too when none was staged.
Written commitcopy(StagedCopy& copy);

inline constexpr std::string_view stlcopyheader = "binary STL, turned by framepeek";

}  // namespace framepeek
