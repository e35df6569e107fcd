// A file read front to back in chunks of whole lines through one buffer of
// bounded size, so that a pass over the file needs neither a mapping nor
// memory in proportion to the file. Whatever the file does meanwhile (shrink,
// grow, be rewritten), each chunk holds the bytes one read returned.
#pragma once

#include <cstddef>

namespace framepeek {

// The buffer's size when nothing longer is met: small enough to stay in the
// processor's second-level cache while a chunk is counted or parsed.
constexpr size_t chunkbytes = 256 << 10;

struct LineChunks {
    int fd = -1;
    char* buf = nullptr;
    size_t cap = 0;     // bytes of buf
    size_t filled = 0;  // bytes read into buf
    size_t handed = 0;  // bytes of buf the last chunk handed out
    bool ended = false; // a read returned end of file
    LineChunks() = default;
    LineChunks(const LineChunks&) = delete;
    LineChunks& operator=(const LineChunks&) = delete;
    ~LineChunks();
};

enum class Chunk {
    lines,     // [data, data + len) is the next run of lines
    end,       // the file has ended and every byte was handed out
    failed,    // a read failed; the unfinished line before it is dropped
    nomemory,  // the buffer could not grow to hold a line
};

// Starts reading `fd` from its current offset through a buffer of `bytes`.
// False when the buffer cannot be had.
bool startchunks(LineChunks& r, int fd, size_t bytes = chunkbytes);

// The next chunk. Every chunk but the one that reaches the end of the file
// ends with '\n'; the last holds the file's last line even without one.
// Bytes of a chunk stay valid until the next call.
Chunk nextchunk(LineChunks& r, const char*& data, size_t& len);

}  // namespace framepeek
