#include "outfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool outfiledryrun = false;

bool outopen(OutFile& out, const std::string& path)
{
    out.path = path;
    if (outfiledryrun)
        return true;
    out.temp = path + ".XXXXXX";
    std::vector<char> name(out.temp.begin(), out.temp.end());
    name.push_back('\0');
    out.fd = mkstemp(name.data());
    if (out.fd < 0)
        return false;
    out.temp = name.data();
    return true;
}

bool outwrite(OutFile& out, const char* data, size_t len)
{
    if (outfiledryrun)
        return true;
    while (len > 0) {
        ssize_t n = ::write(out.fd, data, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// umask can only be read by setting it; the programs are single-threaded, so
// putting it straight back is safe.
static mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool outcommit(OutFile& out)
{
    if (outfiledryrun)
        return true;
    bool ok = fchmod(out.fd, plainmode()) == 0;
    ok = (::close(out.fd) == 0) && ok;
    out.fd = -1;
    ok = ok && std::rename(out.temp.c_str(), out.path.c_str()) == 0;
    if (!ok)
        ::unlink(out.temp.c_str());
    return ok;
}

void outabort(OutFile& out)
{
    if (outfiledryrun)
        return;
    if (out.fd >= 0)
        ::close(out.fd);
    out.fd = -1;
    ::unlink(out.temp.c_str());
}

bool writefile(const std::string& path, const char* data, size_t len)
{
    OutFile out;
    if (!outopen(out, path))
        return false;
    if (!outwrite(out, data, len)) {
        outabort(out);
        return false;
    }
    return outcommit(out);
}
