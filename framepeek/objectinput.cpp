#include "objectinput.h"

#include "stagetimes.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace framepeek {

namespace {

// Room for the next read: 64 KiB to begin with, doubled whenever it is full.
bool makeroom(Input& in, size_t& cap)
{
    if (in.size < cap)
        return true;
    if (cap > SIZE_MAX / 2)
        return false;
    size_t want = cap == 0 ? size_t(1) << 16 : cap * 2;
    char* grown = static_cast<char*>(std::realloc(in.bytes, want));
    if (!grown)
        return false;
    in.bytes = grown;
    cap = want;
    return true;
}

Read readall(Input& in)
{
    size_t cap = 0;
    for (;;) {
        if (!makeroom(in, cap))
            return Read::nomemory;
        ssize_t got = ::read(in.fd, in.bytes + in.size, cap - in.size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Read::unreadable;  // a directory, or an error midway
        if (got == 0)
            return Read::ok;
        in.size += static_cast<size_t>(got);
    }
}

}  // namespace

Read openinput(const std::string& name, Input& in)
{
    in.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return Read::unreadable;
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

void closeinput(Input& in)
{
    if (in.fd >= 0)
        ::close(in.fd);
    std::free(in.bytes);
    in = {};
}

}  // namespace framepeek
