#include "objectinput.h"

#include "stagetimes.h"
#include "stlinput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framepeek {

using namespace geomesh;

namespace {

// Room for `more` bytes: 64 KiB to begin with, doubled whenever it is full,
// never past inputlimit.
Read makeroom(Input& in, size_t& cap, size_t more)
{
    if (more > inputlimit - in.size)
        return Read::toolong;
    if (in.size + more <= cap)
        return Read::ok;
    size_t want = cap == 0 ? size_t(1) << 16 : cap;
    while (want < in.size + more)
        want *= 2;
    want = want < inputlimit ? want : inputlimit;
    char* grown = static_cast<char*>(std::realloc(in.bytes, want));
    if (!grown)
        return Read::nomemory;
    in.bytes = grown;
    cap = want;
    return Read::ok;
}

Read keep(Input& in, size_t& cap, const char* data, size_t len)
{
    Read room = makeroom(in, cap, len);
    if (room != Read::ok)
        return room;
    if (len > 0)
        std::memcpy(in.bytes + in.size, data, len);
    in.size += len;
    return Read::ok;
}

// The lines of the input, whose first bytes were read already (readprefix)
// into `prefix`: each piece of it is freed once its lines are kept.
Read readall(Input& in, HeldBytes& prefix)
{
    LineChunks chunks;
    if (!startchunks(chunks, in.fd, chunkbytes, {in.rules, longestline, inputlimit}))
        return Read::nomemory;
    chunks.prefix = &prefix;
    size_t cap = 0;
    for (;;) {
        const char* data;
        size_t len;
        switch (const Chunk got = nextchunk(chunks, data, len)) {
        case Chunk::lines:
            if (Read kept = keep(in, cap, data, len); kept != Read::ok)
                return kept;
            break;
        case Chunk::end:
            in.read = chunks.total;
            return Read::ok;
        default:
            return endofpass(got);
        }
    }
}

// The bytes that tell an STL file, then, when they are none, the lines.
Read readpiped(Input& in)
{
    Read got = readprefix(in.fd, in.piped, in.stl);
    if (got == Read::ok && in.stl != StlKind::none)
        return got;
    if (got == Read::ok)
        got = readall(in, in.piped);
    freepieces(in.piped);
    return got;
}

}  // namespace

Read openinput(const std::string& name, Rules rules, Input& in)
{
    in.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return Read::unreadable;
    in.rules = rules;
    struct stat st;
    in.regular = fstat(in.fd, &st) == 0 && S_ISREG(st.st_mode);
    if (in.regular) {
        in.stl = tellstlfile(in.fd);
        return Read::ok;
    }
    stagestart();
    Read got = readpiped(in);
    stagestop("read");
    if (got != Read::ok)
        closeinput(in);
    return got;
}

Read startpass(Input& in, LineChunks& chunks)
{
    if (::lseek(in.fd, 0, SEEK_SET) != 0)
        return Read::unreadable;
    return startchunks(chunks, in.fd, chunkbytes, {in.rules}) ? Read::ok : Read::nomemory;
}

void closeinput(Input& in)
{
    if (in.fd >= 0)
        ::close(in.fd);
    std::free(in.bytes);
    freepieces(in.piped);
    in = {};
}

}  // namespace framepeek
