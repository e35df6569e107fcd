#include "linechunks.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace framepeek {

namespace {

// The last '\n' among the bytes just read; the line carried over from the
// chunk before holds none, so that is where a chunk can end.
const char* lastnewline(const char* from, const char* to)
{
    for (const char* p = to; p > from;)
        if (*--p == '\n')
            return p;
    return nullptr;
}

// A line longer than the buffer must still be handed out whole, so the
// buffer grows to the longest line met: it doubles whenever the unfinished
// line fills more than half of it, which also leaves every read at least
// half a buffer of room (and never none).
bool makeroom(LineChunks& r)
{
    if (r.filled <= r.cap / 2)
        return true;
    if (r.cap > SIZE_MAX / 2)
        return false;
    char* grown = static_cast<char*>(std::realloc(r.buf, r.cap * 2));
    if (!grown)
        return false;
    r.buf = grown;
    r.cap *= 2;
    return true;
}

// Moves the line the last chunk left unfinished to the front.
void carryover(LineChunks& r)
{
    size_t tail = r.filled - r.handed;
    if (tail > 0 && r.handed > 0)
        std::memmove(r.buf, r.buf + r.handed, tail);
    r.filled = tail;
    r.handed = 0;
}

Chunk handout(LineChunks& r, size_t upto, const char*& data, size_t& len)
{
    r.handed = upto;
    data = r.buf;
    len = upto;
    return Chunk::lines;
}

}  // namespace

LineChunks::~LineChunks()
{
    std::free(buf);
}

bool startchunks(LineChunks& r, int fd, size_t bytes)
{
    std::free(r.buf);
    bytes = bytes > 0 ? bytes : 1;
    r.buf = static_cast<char*>(std::malloc(bytes));
    r.fd = fd;
    r.cap = r.buf ? bytes : 0;
    r.filled = r.handed = 0;
    r.ended = false;
    return r.buf != nullptr;
}

Chunk nextchunk(LineChunks& r, const char*& data, size_t& len)
{
    carryover(r);
    for (;;) {
        if (r.ended)
            return r.filled > 0 ? handout(r, r.filled, data, len) : Chunk::end;
        if (!makeroom(r))
            return Chunk::nomemory;
        ssize_t got = ::read(r.fd, r.buf + r.filled, r.cap - r.filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Chunk::failed;
        r.ended = got == 0;
        const char* fresh = r.buf + r.filled;
        r.filled += static_cast<size_t>(got);
        if (const char* nl = lastnewline(fresh, r.buf + r.filled))
            return handout(r, static_cast<size_t>(nl + 1 - r.buf), data, len);
    }
}

}  // namespace framepeek
