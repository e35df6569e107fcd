#include "objectinput.h"

#include "stagetimes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framepeek {

namespace {

// What the lines kept of an input of inputlimit bytes may take: shortened
// lines take fewer bytes than they came from, but for the first corner and
// the last one that begin each further line of a -std face, under 2 per
// cent of its bytes.
constexpr size_t keptlimit = inputlimit / 16 * 17;

// Room for `more` bytes: 64 KiB to begin with, doubled whenever it is full,
// never past keptlimit.
Read makeroom(Input& in, size_t& cap, size_t more)
{
    if (more > keptlimit - in.size)
        return Read::toolong;
    if (in.size + more <= cap)
        return Read::ok;
    size_t want = cap == 0 ? size_t(1) << 16 : cap;
    while (want < in.size + more)
        want *= 2;
    want = want < keptlimit ? want : keptlimit;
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

Read readall(Input& in)
{
    LineChunks chunks;
    if (!startchunks(chunks, in.fd, chunkbytes, {in.rules, longlinebytes, inputlimit}))
        return Read::nomemory;
    size_t cap = 0;
    for (;;) {
        const char* data;
        size_t len;
        switch (nextchunk(chunks, data, len)) {
        case Chunk::lines:
            if (Read kept = keep(in, cap, data, len); kept != Read::ok)
                return kept;
            break;
        case Chunk::end:
            in.read = chunks.total;
            return Read::ok;
        case Chunk::failed:
            return Read::unreadable;  // a directory, or an error midway
        case Chunk::nomemory:
            return Read::nomemory;
        case Chunk::toolong:
            return Read::toolong;
        }
    }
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
    if (in.regular)
        return Read::ok;
    stagestart();
    Read got = readall(in);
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
    in = {};
}

}  // namespace framepeek
