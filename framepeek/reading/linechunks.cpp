#include "linechunks.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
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
// The prefix's bytes go first, as if read, each piece freed once handed on.
ssize_t readbytes(LineChunks& r, char* to, size_t room)
{
    if (!r.prefix || r.prefixtaken >= r.prefix->size)
        return ::read(r.fd, to, room);
    const size_t n = copypieces(*r.prefix, r.prefixtaken, to, room);
    r.prefixtaken += n;
    freepieces(*r.prefix, r.prefixtaken);
    return static_cast<ssize_t>(n);
}

bool readsome(LineChunks& r, char* to, size_t room, size_t& got, Chunk& bad)
{
    for (;;) {
        ssize_t n = readbytes(r, to, room);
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

namespace {

void unmap(char*& piece)
{
    if (piece)
        ::munmap(piece, piecebytes);
    piece = nullptr;
}

}  // namespace

char* pieceroom(HeldBytes& p, size_t& room)
{
    const size_t at = p.size / piecebytes;
    if (at >= HeldBytes::most)
        return nullptr;
    if (!p.piece[at]) {
        // Mapped, not taken from malloc, whose heap might keep a freed piece's
        // room: a piece handed on must give its memory back.
        void* mapped = ::mmap(nullptr, piecebytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        p.piece[at] = static_cast<char*>(mapped);
    }
    room = piecebytes - p.size % piecebytes;
    return p.piece[at] + p.size % piecebytes;
}

bool keepbytes(HeldBytes& p, const char* data, size_t len)
{
    while (len > 0) {
        size_t room;
        char* to = pieceroom(p, room);
        if (!to)
            return false;
        const size_t n = len < room ? len : room;
        std::memcpy(to, data, n);
        p.size += n;
        data += n;
        len -= n;
    }
    return true;
}

size_t copypieces(const HeldBytes& p, size_t from, char* to, size_t room)
{
    size_t copied = 0;
    while (copied < room && from < p.size) {
        const size_t inpiece = piecebytes - from % piecebytes;
        size_t n = room - copied < inpiece ? room - copied : inpiece;
        n = n < p.size - from ? n : p.size - from;
        std::memcpy(to + copied, p.piece[from / piecebytes] + from % piecebytes, n);
        copied += n;
        from += n;
    }
    return copied;
}

void freepieces(HeldBytes& p, size_t upto)
{
    for (; p.freed < upto / piecebytes && p.freed < HeldBytes::most; ++p.freed)
        unmap(p.piece[p.freed]);
}

void freepieces(HeldBytes& p)
{
    for (char*& piece : p.piece)
        unmap(piece);
    p = {};
}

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
    r.prefix = nullptr;
    r.prefixtaken = 0;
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
