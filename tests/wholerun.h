// Whole runs of a built program pinned byte for byte. A short output is
// pinned as its text; a long one (an object file, a picture, a trace) by its
// SHA-256, taken once from a run that an independent model agreed with.
#pragma once

#include "testutil.h"

#include <string>
#include <vector>

// One output as it must come out: its text, or its digest when `sha256` is
// set.
struct Pinned {
    std::string text;
    std::string sha256;
};

inline Pinned text(const std::string& t)
{
    return {t, ""};
}

inline Pinned digest(const std::string& sha256)
{
    return {"", sha256};
}

// A file the run leaves in its folder, and the digest of its bytes.
struct PinnedFile {
    std::string name;
    std::string sha256;
};

// Checks `actual` against `want`, naming `what` in the failure.
void expectpinned(const std::string& what, const std::string& actual, const Pinned& want);

// Checks that the folder holds exactly `files`, each with its digest.
void expectfiles(const TempDir& dir, const std::vector<PinnedFile>& files);

// The arguments of a command line written with spaces between them
// (no argument of a pinned run holds a space).
std::vector<std::string> words(const std::string& line);
