#include "linechunks.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace framepeek {

namespace {

bool islineend(const LineChunks& r, char c)
{
    return c == '\n' || (c == '\r' && r.how.rules == Rules::standard);
}

// The last line end among the bytes just read; the line carried over from
// the chunk before holds none, so that is where a chunk can end.
const char* lastlineend(const LineChunks& r, const char* from, const char* to)
{
    for (const char* p = to; p > from;)
        if (islineend(r, *--p))
            return p;
    return nullptr;
}

// The buffer grows to the longest line met, up to the longest line read and
// its line end: it doubles whenever the unfinished line fills more than
// half of it, which also leaves every read at least half a buffer of room
// (and never none). At its largest an unfinished line that fills it is too
// long.
bool makeroom(LineChunks& r)
{
    if (r.filled <= r.cap / 2 || r.cap > r.how.longest)
        return true;
    size_t want = r.cap > r.how.longest / 2 ? r.how.longest + 1 : r.cap * 2;
    char* grown = static_cast<char*>(std::realloc(r.buf, want));
    if (!grown)
        return false;
    r.buf = grown;
    r.cap = want;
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

// One read of at most `room` bytes into `to`; `bad` says why there is none.
bool readsome(LineChunks& r, char* to, size_t room, size_t& got, Chunk& bad)
{
    for (;;) {
        ssize_t n = ::read(r.fd, to, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bad = Chunk::failed;
            return false;
        }
        r.total += static_cast<uint64_t>(n);
        if (r.total > r.how.limit) {
            bad = Chunk::toolong;
            return false;
        }
        got = static_cast<size_t>(n);
        return true;
    }
}

// The bytes of a byte-order mark at the front of the buffer, which holds
// the input's first line (or `avail` bytes of it): dropped once, under the
// ordinary rules only.
size_t markbytes(LineChunks& r, size_t avail)
{
    bool first = r.atstart;
    r.atstart = false;
    if (!first || r.how.rules != Rules::standard || avail < 3)
        return 0;
    return std::memcmp(r.buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

Chunk handout(LineChunks& r, size_t upto, const char*& data, size_t& len)
{
    size_t from = markbytes(r, upto);
    r.handed = upto;
    data = r.buf + from;
    len = upto - from;
    return Chunk::lines;
}

}  // namespace

LineChunks::~LineChunks()
{
    std::free(buf);
}

bool startchunks(LineChunks& r, int fd, size_t bytes, const ChunkRules& how)
{
    std::free(r.buf);
    bytes = bytes > 0 ? bytes : 1;
    bytes = bytes > how.longest ? how.longest + 1 : bytes;
    r.buf = static_cast<char*>(std::malloc(bytes));
    r.fd = fd;
    r.how = how;
    r.cap = r.buf ? bytes : 0;
    r.filled = r.handed = 0;
    r.ended = false;
    r.atstart = true;
    r.total = 0;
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
        size_t got;
        Chunk bad;
        if (!readsome(r, r.buf + r.filled, r.cap - r.filled, got, bad))
            return bad;
        r.ended = got == 0;
        const char* fresh = r.buf + r.filled;
        r.filled += got;
        if (const char* e = lastlineend(r, fresh, r.buf + r.filled))
            return handout(r, static_cast<size_t>(e + 1 - r.buf), data, len);
        if (r.filled > r.how.longest)
            return Chunk::linetoolong;
    }
}

}  // namespace framepeek
