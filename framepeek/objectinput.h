// The object file as the loader's two passes read it. A regular file is
// read twice, front to back through a bounded buffer: it is never mapped,
// so another process that shrinks it meanwhile only ends a pass early, and
// the memory used does not grow with the file. An input that cannot be read
// twice (a pipe, a terminal) is read once into memory, and both passes run
// over those bytes.
#pragma once

#include "linechunks.h"

#include <cstddef>
#include <string>
#include <unistd.h>

namespace framepeek {

enum class Read { ok, unreadable, nomemory };

struct Input {
    int fd = -1;
    bool regular = false;
    char* bytes = nullptr;  // the whole input, when it is not a regular file
    size_t size = 0;
};

// Opens `name`; an input that is not a regular file is read whole here.
// On failure nothing stays open.
Read openinput(const std::string& name, Input& in);

void closeinput(Input& in);

// One pass over the input: `each`(data, len) gets its bytes in order, chunk
// by chunk, every chunk a run of whole lines (the last may lack its
// newline). A pass over an input that was not opened sees no bytes.
template <typename Each>
Read eachchunk(Input& in, Each each)
{
    if (!in.regular) {
        if (in.size > 0)
            each(in.bytes, in.size);
        return Read::ok;
    }
    if (::lseek(in.fd, 0, SEEK_SET) != 0)
        return Read::unreadable;
    LineChunks chunks;
    if (!startchunks(chunks, in.fd))
        return Read::nomemory;
    for (;;) {
        const char* data;
        size_t len;
        switch (nextchunk(chunks, data, len)) {
        case Chunk::lines:
            each(data, len);
            break;
        case Chunk::end:
            return Read::ok;
        case Chunk::failed:
            return Read::unreadable;
        case Chunk::nomemory:
            return Read::nomemory;
        }
    }
}

}  // namespace framepeek
