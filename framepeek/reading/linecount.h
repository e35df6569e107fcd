// The counting pass's arithmetic: how many lines of some bytes begin with
// "v" and how many with "f". A line begins at the first byte and after
// every '\n' that is not the last byte; a last line without '\n' counts.
// The bytes are a whole file, or a run of its whole lines: the counts of
// the runs then add up to the file's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace framepeek {

struct LineCounts {
    int64_t verts;
    int64_t faces;
};

// countlinessse2(), or in a PLAIN_PATHS build countlinesplain().
LineCounts countlines(const char* data, size_t len);

// Sixteen bytes at a time, with the instructions every x86-64 has (defined
// only where the target has SSE2).
LineCounts countlinessse2(const char* data, size_t len);

// Line by line: the definition countlines() is held to, and its plain twin.
LineCounts countlinesplain(const char* data, size_t len);

}  // namespace framepeek
