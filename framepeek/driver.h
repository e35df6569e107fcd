// The viewer's whole run: argument scan (or usage text), status line, load,
// composition. Returns the exit status: 0, or 1 after an error message.
#pragma once

#include <string>

int framepeek(int argc, char** argv);

// The copy object file for an input name: "copy" in front of the whole name,
// directory part and all.
std::string copyname(const std::string& name);

// Writes the store, as the loader left it, to copyname(name), with the
// file's 1-based faces as they stand. Returns 1 when the file was written
// whole; 0, after a warning, when it could not be (the old file then stays).
int saveobject(std::string name);
