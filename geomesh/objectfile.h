// The object file: the text format that passes between the two programs.
//
//   v <x> <y> <z>      one vertex; the n-th "v" line is vertex number n (from 1)
//   f <a> <b> <c>      one triangle, by 1-based vertex numbers, in winding order
//
// One statement a line, fields separated by one space, LF line ends, all
// vertex lines before all face lines, nothing else. Coordinates are printed
// as %.6g; an empty store gives a file of zero bytes.
#pragma once

#include <string>

// Writes the mesh store to `path`, adding `indexshift` to every face index:
// 1 for the generator's 0-based faces, 0 for the viewer's 1-based ones.
// Returns false when the file could not be written whole; whatever stood at
// `path` before is then left untouched.
bool writeobject(const std::string& path, int indexshift);
