// The object file as the loader's two passes read it. A regular file is
// read twice, front to back through a bounded buffer: it is never mapped,
// so another process that shrinks it meanwhile only ends a pass early, and
// the memory used does not grow with the file. An input that cannot be read
// twice (a pipe, a terminal, a device) is read once into memory, up to
// `inputlimit` bytes, and both passes run over those bytes. Either way the
// lines are read as linechunks.h hands them out: none longer than
// `longestline`, and under the ordinary rules a carriage return ending a
// line and a leading byte-order mark dropped.
#pragma once

#include "linechunks.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace framepeek {

// The most bytes read from an input that is not a regular file: 1 GiB. One
// more, and the input is too long (an endless device such as /dev/zero).
constexpr uint64_t inputlimit = uint64_t{1} << 30;
static_assert(HeldBytes::most * piecebytes > inputlimit + 1);

enum class Read { ok,
                  unreadable,
                  nomemory,
                  toolong,
                  linetoolong };

// What an input is, told by its bytes (stlinput.h).
enum class StlKind { none,
                     binary,
                     text };

struct Input {
    int fd = -1;
    bool regular = false;
    StlKind stl = StlKind::none;
    Rules rules = Rules::firstchar;
    char* bytes = nullptr;  // the lines of an input that is not a regular file
    HeldBytes piped;        // the bytes of one that is an STL file, as read
    size_t size = 0;
    uint64_t read = 0;  // bytes read: all of an input held in memory, else those of the last pass
};

// Opens `name` to be read by `rules`, and tells whether it is an STL file
// (stlinput.h); an input that is not a regular file is read whole here:
// its bytes as they stand when it is an STL file, else its lines. On
// failure nothing stays open.
Read openinput(const std::string& name, Rules rules, Input& in);

void closeinput(Input& in);

// The start of a pass over a regular file: back to its first byte, and
// the chunks set up to read it.
Read startpass(Input& in, LineChunks& chunks);

// How a pass that stopped before the end ends: a read that failed (a
// directory, or an error midway), memory, or a bound.
inline Read endofpass(Chunk c)
{
    switch (c) {
    case Chunk::nomemory:
        return Read::nomemory;
    case Chunk::toolong:
        return Read::toolong;
    case Chunk::linetoolong:
        return Read::linetoolong;
    default:
        return Read::unreadable;
    }
}

// One pass over the input: `each`(data, len) gets its bytes in order, chunk
// by chunk, every chunk a run of whole lines (the last may lack its line
// end). A pass over an input that was not opened sees no bytes.
template <typename Each>
Read eachchunk(Input& in, Each each)
{
    if (!in.regular) {
        if (in.size > 0)
            each(in.bytes, in.size);
        return Read::ok;
    }
    LineChunks chunks;
    if (Read started = startpass(in, chunks); started != Read::ok)
        return started;
    for (;;) {
        const char* data;
        size_t len;
        switch (const Chunk got = nextchunk(chunks, data, len)) {
        case Chunk::lines:
            each(data, len);
            break;
        case Chunk::end:
            in.read = chunks.total;
            return Read::ok;
        default:
            in.read = chunks.total;
            return endofpass(got);
        }
    }
}

}  // namespace framepeek
