/*
 * Recognises STL input by its bytes and reads its facets, text or binary, into the caller's mesh
 * arrays. Recognition comes first, through tellstlfile for a regular file or readprefix for an
 * input that can be read only once, and the kind it leaves in the Input picks the reader that
 * readstl runs. Both readers pull bytes through one Stream, gather a facet's corners in a Pass and
 * hand them to keepfacet only once the facet is complete. With no vertex array in the store the
 * same pass merely counts facets. A fault, a failed read or a full store ends the pass.
 */
#include "stlinput.h"

#include "mesh.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace framepeek {

using namespace geomesh;

namespace {

// The facet count stands at byte 80 and takes four bytes, so the first record begins at byte 84.
constexpr size_t headerbytes = 80;
constexpr size_t countbytes = 84;
constexpr size_t recordbytes = 50;
// A longer word is a fault. The bound also keeps what nextword asks of need at 256 bytes or less,
// well within the buffer.
constexpr size_t longestword = 255;
// The buffer of a pass over a regular file: whole records, about 256 KiB.
constexpr size_t streambytes = (size_t{256} << 10) / recordbytes * recordbytes;

// Copied rather than cast because records leave their numbers unaligned: the second record begins
// at 84 + 50 = 134, no multiple of four. The file's order is little-endian, hence the swap on
// big-endian machines.
uint32_t readword(const char* p)
{
    uint32_t u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (std::endian::native == std::endian::big)
        u = __builtin_bswap32(u);
    return u;
}

float readfloat(const char* p)
{
    return std::bit_cast<float>(readword(p));
}

// The size a binary STL of the count in `header` (84 bytes) has.
uint64_t binarysize(const char* header)
{
    // Widened before multiplying: a count of 4294967295 gives 214748364834 bytes, far past 32
    // bits.
    return countbytes + uint64_t{recordbytes} * readword(header + headerbytes);
}

// Spelled out instead of calling isspace, whose answer depends on the locale and which is
// undefined for negative chars.
bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// `word` is `keyword` (lower case) in any letter case.
bool iskeyword(std::string_view word, std::string_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != keyword[i])
            return false;
    }
    return true;
}

// The word that begins at or after `p` in [p, end): empty when none does.
// `cut` says the bytes ran out inside it.
std::string_view wordat(const char*& p, const char* end, bool& cut)
{
    while (p < end && blank(*p))
        ++p;
    const char* from = p;
    while (p < end && !blank(*p))
        ++p;
    // A word that touches `end` counts as cut even if it is complete, since the byte that would
    // prove it is unseen. Callers ignore this once the input has ended.
    cut = p == end;
    return {from, static_cast<size_t>(p - from)};
}

// `size` is the bytes seen so far, or the full size when `whole`. Only an exact match at the end
// makes a file binary, so before that the answer is undecided or none.
Told tellbinary(const char* head, size_t headlen, uint64_t size, bool whole)
{
    if (headlen < countbytes)
        return whole ? Told::none : Told::undecided;
    const uint64_t binary = binarysize(head);
    if (whole)
        return size == binary ? Told::binary : Told::none;
    // Text soon drops out here: four spaces at byte 80 read as a count of 538976288, about 27 GB
    // and over inputlimit. Without that bound a pipe would be held back waiting for a size it may
    // never reach.
    return size <= binary && binary <= inputlimit ? Told::undecided : Told::none;
}

// Text means "solid" as the first word and "facet" as the first word after that line, as in "solid
// part" followed by "facet normal 0 0 1". A solid without facets is therefore not told as STL.
Told telltext(const char* data, size_t len, bool whole)
{
    const char* const end = data + (len < tellbytes ? len : tellbytes);
    // The window is all that is looked at: once it is full, or the input
    // ended, the answer is final.
    const bool seenall = whole || len >= tellbytes;
    const Told short_ = seenall ? Told::none : Told::undecided;
    const char* p = data;
    bool cut;
    std::string_view first = wordat(p, end, cut);
    // "sol" at the end of the bytes may still grow into "solid", so a cut word is not judged while
    // more can come.
    if (cut && !seenall)
        return short_;
    if (!iskeyword(first, "solid"))
        return Told::none;
    const void* eol = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!eol)
        return short_;
    p = static_cast<const char*>(eol) + 1;
    std::string_view next = wordat(p, end, cut);
    if (cut && !seenall)
        return short_;
    return iskeyword(next, "facet") ? Told::text : Told::none;
}

// ---- the bytes of one pass -------------------------------------------------

struct Freed {
    // The buffers come from malloc, so the default delete must not release them.
    void operator()(char* p) const { std::free(p); }
};

// A regular file, or the bytes another input held, read through `buffer`.
struct Stream {
    int fd = -1;
    const HeldBytes* pieces = nullptr;
    size_t offset = 0;  // of the next byte of `pieces`
    std::unique_ptr<char, Freed> buffer;
    // Unread bytes are those from `start` up to `end`. `ended` means no more can be read, though
    // unread bytes may remain; `failed` is set only together with it.
    const char* data = nullptr;
    size_t start = 0;
    size_t end = 0;
    bool ended = false;
    bool failed = false;
};

// A regular file is rewound because an earlier pass may have moved its offset. A held input is
// read from its first piece, as `offset` starts at zero.
Read openstream(Input& in, Stream& s)
{
    if (!in.regular)
        s.pieces = &in.piped;
    else if (::lseek(in.fd, 0, SEEK_SET) != 0)
        return Read::unreadable;
    s.buffer.reset(static_cast<char*>(std::malloc(streambytes)));
    if (!s.buffer)
        return Read::nomemory;
    s.fd = in.fd;
    s.data = s.buffer.get();
    return Read::ok;
}

ssize_t readsome(Stream& s, char* to, size_t room)
{
    if (!s.pieces)
        return ::read(s.fd, to, room);
    const size_t n = copypieces(*s.pieces, s.offset, to, room);
    s.offset += n;
    return static_cast<ssize_t>(n);
}

// At least `want` bytes (at most streambytes) from s.start on, unless the
// input ends first.
void need(Stream& s, size_t want)
{
    if (s.end - s.start >= want || s.ended)
        return;
    // The unread tail moves to the front so that the rest of the buffer is free for reading.
    // Anything before `start` is lost.
    char* buf = s.buffer.get();
    std::memmove(buf, buf + s.start, s.end - s.start);
    s.end -= s.start;
    s.start = 0;
    while (s.end < want && !s.ended) {
        // The room is never zero here, since `want` is at most streambytes; a zero-byte read would
        // pass for the end of the input.
        ssize_t n = readsome(s, buf + s.end, streambytes - s.end);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            s.failed = n < 0;
            s.ended = true;
            break;
        }
        s.end += static_cast<size_t>(n);
    }
}

// The next word, or empty at the end. `toolong` when it runs past
// longestword bytes.
std::string_view nextword(Stream& s, bool& toolong)
{
    toolong = false;
    for (;;) {
        const char* p = s.data + s.start;
        const char* end = s.data + s.end;
        bool cut;
        std::string_view word = wordat(p, end, cut);
        // Once the input has ended, a word touching the last byte is complete.
        if (!cut || s.ended) {
            if (word.size() > longestword)
                toolong = true;
            s.start = static_cast<size_t>(p - s.data);
            return word;
        }
        // Blanks before the word are dropped, the word kept whole.
        s.start = static_cast<size_t>(word.data() - s.data);
        if (word.size() > longestword) {
            toolong = true;
            return word;
        }
        // One byte more than the word forces a read, so every round either sees new bytes or ends
        // the input.
        need(s, word.size() + 1);
    }
}

// Past the end of the line the last word stood on.
void skipline(Stream& s)
{
    // nextword leaves `start` just after its word, so the newline found first is that of the
    // word's own line.
    for (;;) {
        const char* p = s.data + s.start;
        const void* eol = std::memchr(p, '\n', s.end - s.start);
        if (eol) {
            s.start = static_cast<size_t>(static_cast<const char*>(eol) - s.data) + 1;
            return;
        }
        s.start = s.end;
        if (s.ended)
            return;
        need(s, 1);
    }
}

// ---- the text kind -----------------------------------------------------------

struct Pass {
    Stream& s;
    const StlStore& store;
    StlPass got;
    float corner[3][3];
};

bool readnumber(std::string_view word, float& value)
{
    // from_chars refuses a plus sign, so it is dropped first; "+-1" must then be refused here, or
    // it would read as -1.
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word[0] == '-')
            return false;
    }
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value, std::chars_format::general);
    if (p != end || word.empty())
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero or the smallest float; too large is not finite.
        value = std::strtof(std::string(word).c_str(), nullptr);
        return true;
    }
    return ec == std::errc();
}

StlFault::Why readvertex(Pass& t, int k)
{
    for (int axis = 0; axis < 3; ++axis) {
        bool toolong;
        std::string_view word = nextword(t.s, toolong);
        float value;
        if (toolong || !readnumber(word, value))
            return StlFault::Why::badvertex;
        // from_chars accepts "inf" and "nan", and strtof turns 1e99 into infinity; all of them end
        // here.
        if (!std::isfinite(value))
            return StlFault::Why::notfinite;
        // A fourth vertex is still read and checked but has no place in `corner`. readfacet counts
        // it and reports the facet at "endfacet".
        if (k < 3)
            t.corner[k][axis] = value;
    }
    return StlFault::Why::none;
}

void keepfacet(Pass& t)
{
    // Vertices are not shared and face indices start at 1: facet 0 gets 1, 2, 3 and facet 1 gets
    // 4, 5, 6. The room must keep these numbers within int.
    const int64_t i = t.got.facets;
    if (t.store.vert && i < t.store.room) {
        for (int k = 0; k < 3; ++k)
            t.store.vert[3 * i + k] = {t.corner[k][0], t.corner[k][1], t.corner[k][2]};
        const int first = static_cast<int>(3 * i + 1);
        t.store.face[i] = {first, first + 1, first + 2};
    }
    t.got.facets = i + 1;
}

// The words after "facet", up to its "endfacet".
StlFault::Why readfacet(Pass& t)
{
    int corners = 0;
    for (;;) {
        bool toolong;
        std::string_view word = nextword(t.s, toolong);
        if (toolong)
            return StlFault::Why::badword;
        // Any of these words means the "endfacet" is missing. Words not tested here, such as
        // "normal" and its numbers or "outer loop", are passed over.
        if (word.empty() || iskeyword(word, "facet") || iskeyword(word, "endsolid") || iskeyword(word, "solid"))
            return StlFault::Why::endsinfacet;
        if (iskeyword(word, "endfacet"))
            return corners == 3 ? StlFault::Why::none : StlFault::Why::vertexcount;
        if (iskeyword(word, "vertex")) {
            if (StlFault::Why why = readvertex(t, corners); why != StlFault::Why::none)
                return why;
            ++corners;
        }
    }
}

// The facets of every solid, until the end, a fault or the mesh's room.
void readsolids(Pass& t)
{
    bool toolong;
    nextword(t.s, toolong);  // "solid", as told
    // The rest of the line is a free name that may itself hold words like "facet".
    skipline(t.s);
    for (;;) {
        // Tested before the next word is read, so nothing after the last facet that fits is
        // checked.
        if (t.store.vert && t.got.facets >= t.store.room)
            return;
        std::string_view word = nextword(t.s, toolong);
        StlFault::Why why = StlFault::Why::none;
        if (word.empty())
            return;
        if (toolong)
            why = StlFault::Why::badword;
        else if (iskeyword(word, "facet"))
            why = readfacet(t);
        else if (iskeyword(word, "endsolid") || iskeyword(word, "solid"))
            skipline(t.s);
        else
            why = StlFault::Why::badword;
        if (why != StlFault::Why::none) {
            // Facets are numbered from 1 in faults: with four kept, the trouble is in facet 5.
            t.got.fault = {why, t.got.facets + 1};
            return;
        }
        if (iskeyword(word, "facet"))
            keepfacet(t);
    }
}

// ---- the binary kind ---------------------------------------------------------

bool readrecord(const char* p, float corner[3][3])
{
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            // For k = 2 and axis = 2 the offset is 12 + 24 + 8 = 44. The first 12 bytes of a
            // record and its last two are not used.
            corner[k][axis] = readfloat(p + 12 + 12 * k + 4 * axis);
            if (!std::isfinite(corner[k][axis]))
                return false;
        }
    return true;
}

void readrecords(Pass& t)
{
    Stream& s = t.s;
    need(s, countbytes);
    if (s.end - s.start < countbytes)
        return;
    // int64_t holds any 32-bit count without turning negative.
    const int64_t count = readword(s.data + s.start + headerbytes);
    s.start += countbytes;
    while (t.got.facets < count && !(t.store.vert && t.got.facets >= t.store.room)) {
        need(s, recordbytes);
        // A file that shrank since it was told ends the pass without a fault; the facet count
        // shows how far it got.
        if (s.end - s.start < recordbytes)
            return;
        if (!readrecord(s.data + s.start, t.corner)) {
            t.got.fault = {StlFault::Why::notfinite, t.got.facets + 1};
            return;
        }
        s.start += recordbytes;
        keepfacet(t);
    }
}

}  // namespace

Told tellstl(const char* head, size_t headlen, uint64_t size, bool whole)
{
    const Told binary = tellbinary(head, headlen, size, whole);
    if (binary == Told::binary)
        return binary;
    const Told text = telltext(head, headlen, whole);
    // A text answer waits while the size may still match, because a binary header can begin with
    // "solid" too. With a count of 2 the size would be 84 + 100 = 184: an input ending there is
    // binary, one ending at 120 bytes gets the text answer.
    if (binary == Told::undecided && text != Told::undecided)
        return Told::undecided;
    return text;
}

StlKind tellstlfile(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return StlKind::none;
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t len = size < tellbytes ? size : tellbytes;
    // malloc, not new: under a memory limit libstdc++'s nothrow new may
    // find no room for the exception it throws inside, and end the program.
    std::unique_ptr<char, Freed> head(static_cast<char*>(std::malloc(len + 1)));
    // pread leaves the file offset alone. A failed or short read only means the file is not taken
    // for STL.
    if (!head || ::pread(fd, head.get(), len, 0) != static_cast<ssize_t>(len))
        return StlKind::none;
    if (len >= countbytes && binarysize(head.get()) == size)
        return StlKind::binary;
    return telltext(head.get(), len, size <= tellbytes) == Told::text ? StlKind::text : StlKind::none;
}

std::string faulttext(const StlFault& fault)
{
    const std::string where = "facet " + std::to_string(fault.facet);
    switch (fault.why) {
    case StlFault::Why::endsinfacet:
        return "it ends inside " + where;
    case StlFault::Why::badvertex:
        return where + " has a vertex not followed by three numbers";
    case StlFault::Why::vertexcount:
        return where + " has other than three vertices";
    case StlFault::Why::badword:
        // Worded this way because the word may stand between facets, where the number is that of a
        // facet not yet begun.
        return "a word before the end of " + where + " belongs to no facet";
    case StlFault::Why::notfinite:
        return where + " has a coordinate that is not finite";
    case StlFault::Why::none:
        break;
    }
    return "";
}

StlPass readstl(Input& in, const StlStore& store)
{
    Stream s;
    Pass t{s, store, {}, {}};
    t.got.read = openstream(in, s);
    if (t.got.read != Read::ok)
        return t.got;
    if (in.stl == StlKind::binary)
        readrecords(t);
    else
        readsolids(t);
    // need turns a failed read into an early end, which the readers may report as a fault or not
    // notice, so the failure is recorded last.
    if (s.failed)
        t.got.read = Read::unreadable;
    return t.got;
}

Read readprefix(int fd, HeldBytes& bytes, StlKind& kind)
{
    kind = StlKind::none;
    bool whole = false;
    Told told = Told::undecided;
    // Text goes on being read after it is told, since the input cannot be read again. A none stops
    // at once, and the bytes so far stay in `bytes` as the prefix for the line reader. After a
    // failure they stay too, for the caller to free.
    while (told == Told::undecided || (told == Told::text && !whole)) {
        size_t room;
        char* to = pieceroom(bytes, room);
        if (!to)
            return Read::nomemory;
        ssize_t n = ::read(fd, to, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Read::unreadable;
        whole = n == 0;
        bytes.size += static_cast<size_t>(n);
        if (bytes.size > inputlimit)
            return Read::toolong;
        // Only the first piece is looked at, as the pieces need not adjoin in memory; the total
        // size is passed separately.
        const size_t headlen = bytes.size < piecebytes ? bytes.size : piecebytes;
        if (told != Told::text)
            told = tellstl(bytes.piece[0], headlen, bytes.size, whole);
    }
    kind = told == Told::binary ? StlKind::binary : told == Told::text && whole ? StlKind::text
                                                                                : StlKind::none;
    return Read::ok;
}

}  // namespace framepeek
