// A file read front to back in chunks of whole lines through one buffer of
// bounded size, so that a pass over the file needs neither a mapping nor
// memory in proportion to the file. Whatever the file does meanwhile (shrink,
// grow, be rewritten), each chunk holds the bytes one read returned.
//
// Every line is handed out whole, so the buffer grows to the longest line
// met. A line longer than `longest` bytes (its line end not counted) ends
// the pass instead (Chunk::linetoolong): the buffer never grows past that
// length and its line end, and an endless line (/dev/zero) ends there too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace framepeek {

// The buffer's size when nothing longer is met: small enough to stay in the
// processor's second-level cache while a chunk is counted or parsed.
constexpr size_t chunkbytes = 256 << 10;

// The longest line read: 64 MiB. Far longer than any line a real object
// file holds.
constexpr size_t longestline = size_t{64} << 20;
static_assert(chunkbytes <= longestline);

// How lines end: by the first character (the default) only a line feed
// ends one; under the ordinary Wavefront rules (-std) a carriage return too.
enum class Rules { firstchar,
                   standard };

struct ChunkRules {
    // Under Rules::standard a carriage return ends a line as a line feed
    // does, and a UTF-8 byte-order mark (EF BB BF) that begins the input is
    // dropped.
    Rules rules = Rules::firstchar;
    size_t longest = longestline;
    // The most bytes read; one more ends the pass with Chunk::toolong.
    uint64_t limit = UINT64_MAX;
};

// Bytes read from an input before its lines, in pieces of piecebytes, so
// that a reader of them can free each piece once it has it, and never needs
// room for them twice. Room for 1 GiB and one byte more (objectinput.h).
constexpr size_t piecebytes = size_t{1} << 20;
struct HeldBytes {
    static constexpr size_t most = 1026;
    char* piece[most] = {};
    size_t size = 0;   // bytes held
    size_t freed = 0;  // pieces freed from the front
};

// Room for at least one more byte at the end: a pointer to it and how many
// bytes follow there in the same piece, or nullptr when the memory cannot be
// had or the pieces are full.
char* pieceroom(HeldBytes& p, size_t& room);

// Appends `len` bytes; false when the memory cannot be had.
bool keepbytes(HeldBytes& p, const char* data, size_t len);

// Copies up to `room` bytes from offset `from` to `to`: how many.
size_t copypieces(const HeldBytes& p, size_t from, char* to, size_t room);

// Frees the pieces wholly before offset `upto`; the other, every piece.
void freepieces(HeldBytes& p, size_t upto);
void freepieces(HeldBytes& p);

struct LineChunks {
    int fd = -1;
    ChunkRules how;
    char* buf = nullptr;
    size_t cap = 0;       // bytes of buf
    size_t filled = 0;    // bytes read into buf
    size_t handed = 0;    // bytes of buf the last chunk handed out
    bool ended = false;   // a read returned end of file
    bool atstart = true;  // nothing handed out yet
    uint64_t total = 0;   // bytes read
    // Bytes already read from fd that come before the rest of it (the
    // start of a piped input looked at to tell an STL file): each piece is
    // freed as soon as it is handed on. startchunks sets none.
    HeldBytes* prefix = nullptr;
    size_t prefixtaken = 0;
    LineChunks() = default;
    LineChunks(const LineChunks&) = delete;
    LineChunks& operator=(const LineChunks&) = delete;
    ~LineChunks();
};

enum class Chunk {
    lines,        // [data, data + len) is the next run of lines
    end,          // the file has ended and every byte was handed out
    failed,       // a read failed; the unfinished line before it is dropped
    nomemory,     // the buffer could not grow to hold a line
    toolong,      // more than how.limit bytes were read
    linetoolong,  // a line is longer than how.longest bytes
};

// Starts reading `fd` from its current offset through a buffer of `bytes`.
// False when the buffer cannot be had.
bool startchunks(LineChunks& r, int fd, size_t bytes = chunkbytes, const ChunkRules& how = {});

// The next chunk. Every chunk but the one that reaches the end of the file
// ends with a line end; the last holds the file's last line even without
// one. Bytes of a chunk stay valid until the next call.
Chunk nextchunk(LineChunks& r, const char*& data, size_t& len);

}  // namespace framepeek
