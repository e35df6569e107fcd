// Whole runs of a built program pinned byte for byte. A short output is
// pinned as its text; a long one (an object file, a picture, a trace) by its
// SHA-256, taken once from a run that an independent model agreed with.
//
// A digest alone cannot say where an output went wrong, and the pinned
// bytes are kept nowhere (nor can they be made again: there is no
// reference program). So beside the digests, tests/fixtures/wholerun.maps
// keeps for each pinned digest a block map of the bytes it was taken from:
// their size, their number of lines (of bytes, for binary output), and a
// short digest of each of at most 64 blocks of consecutive lines (bytes). A
// failing digest then names the first block that differs, by its lines (by
// its offsets and picture rows, for a PPM image), shows how the block begins
// now, and gives both sizes. 64 blocks keep the maps of every pinned output
// near 35 KB; the line within the block is then left to a diff against a
// good build's output.
//
// A map belongs to its digest alone, so it can never speak for other bytes.
// An output that matches its digest must find a map that fits it, or the
// case fails: a digest pinned anew gets its map from a run of the whole-run
// tests under WHOLERUN_MAPS=write, which appends the maps of the outputs
// that match and have none yet (delete the file first to drop those of
// digests no longer pinned). A failing digest without a map still reports
// the output's size, line count and first lines.
#pragma once

#include "testutil.h"

#include <cstddef>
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

// The block map of one pinned digest (see above).
struct BlockMap {
    std::string sha256;
    size_t size = 0;
    bool text = false;                // split into lines, else into bytes
    size_t units = 0;                 // its lines, or its bytes
    size_t per = 1;                   // lines (bytes) in each block but the last
    std::vector<std::string> blocks;  // the first 8 hexadecimal digits of each block's SHA-256
};

// Most blocks a map has.
constexpr size_t mapblocks = 64;

// Checks `actual` against `want`, naming `what` in the failure: for a text,
// the first byte and line that differ; for a digest, as above.
void expectpinned(const std::string& what, const std::string& actual, const Pinned& want);

// Checks that the folder holds exactly `files`, each with its digest.
void expectfiles(const TempDir& dir, const std::vector<PinnedFile>& files);

// The arguments of a command line written with spaces between them
// (no argument of a pinned run holds a space).
std::vector<std::string> words(const std::string& line);
