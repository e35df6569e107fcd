#include "outfile.h"

#include "tempnames.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool outfiledryrun = false;
bool outfilenamedonly = false;

namespace {

// The folder part of `path`: "." for a bare name, "/" for a name at the root.
void folderof(const char* path, char (&dir)[PATH_MAX])
{
    const char* slash = std::strrchr(path, '/');
    const size_t len = !slash ? 0 : slash == path ? 1 : static_cast<size_t>(slash - path);
    if (len == 0)
        std::strcpy(dir, ".");
    std::memcpy(dir, path, len);
    if (len > 0)
        dir[len] = '\0';
}

// The name under which an open file can be linked into a folder.
void procname(int fd, char (&name)[32])
{
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
}

// Linking an unnamed file goes through /proc, so without it the named route
// is taken from the start.
bool openunnamed(OutFile& out)
{
    char dir[PATH_MAX];
    folderof(out.path, dir);
    const int fd = ::open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    char proc[32];
    procname(fd, proc);
    struct stat st;
    if (::stat(proc, &st) != 0) {
        ::close(fd);
        return false;
    }
    out.fd = fd;
    out.unnamed = true;
    return true;
}

bool opennamed(OutFile& out)
{
    const int n = std::snprintf(out.temp, sizeof out.temp, "%s.XXXXXX", out.path);
    if (n < 0 || static_cast<size_t>(n) >= sizeof out.temp) {
        out.temp[0] = '\0';
        errno = ENAMETOOLONG;
        return false;
    }
    HeldSignals held;
    holdsignals(held);
    out.fd = mkstemp(out.temp);
    if (out.fd >= 0)
        out.kept = keeptempname(out.temp);
    else
        out.temp[0] = '\0';
    releasesignals(held);
    return out.fd >= 0;
}

// `path` and six characters that differ from attempt to attempt and from
// run to run, as mkstemp makes them.
bool uniquename(OutFile& out, unsigned attempt)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = (uint64_t(getpid()) << 32) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20);
    x = (x + attempt) * 0x9e3779b97f4a7c15ull;
    char tail[7];
    for (int i = 0; i < 6; ++i, x /= 62)
        tail[i] = letters[x % 62];
    tail[6] = '\0';
    const int n = std::snprintf(out.temp, sizeof out.temp, "%s.%s", out.path, tail);
    return n > 0 && static_cast<size_t>(n) < sizeof out.temp;
}

// Gives the unnamed file a unique name beside the target: linkat cannot
// replace a name, so the rename that follows does.
bool linkunnamed(OutFile& out)
{
    char proc[32];
    procname(out.fd, proc);
    for (unsigned attempt = 0; attempt < 100 && uniquename(out, attempt); ++attempt) {
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, out.temp, AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    out.temp[0] = '\0';
    return false;
}

// umask can only be read by setting it; the programs are single-threaded, so
// putting it straight back is safe.
mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// With the signals held: the name is gone or renamed, so no handler may
// remove it any more.
void forgettemp(OutFile& out)
{
    droptempname(out.kept);
    out.kept = -1;
    out.temp[0] = '\0';
}

}  // namespace

bool outopen(OutFile& out, const std::string& path)
{
    if (path.size() >= sizeof out.path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out.path, path.c_str(), path.size() + 1);
    if (outfiledryrun)
        return true;
    return (!outfilenamedonly && openunnamed(out)) || opennamed(out);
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

// An unnamed file was created with the plain mode already (open applies the
// umask); a named one was created 0600 and gets it here.
bool outcommit(OutFile& out)
{
    if (outfiledryrun)
        return true;
    bool ok = out.unnamed || fchmod(out.fd, plainmode()) == 0;
    HeldSignals held;
    holdsignals(held);
    ok = ok && (!out.unnamed || linkunnamed(out));
    ok = (::close(out.fd) == 0) && ok;
    out.fd = -1;
    ok = ok && std::rename(out.temp, out.path) == 0;
    if (!ok && out.temp[0] != '\0')
        ::unlink(out.temp);
    forgettemp(out);
    releasesignals(held);
    return ok;
}

void outabort(OutFile& out)
{
    if (outfiledryrun)
        return;
    HeldSignals held;
    holdsignals(held);
    if (out.fd >= 0)
        ::close(out.fd);
    out.fd = -1;
    if (out.temp[0] != '\0')
        ::unlink(out.temp);
    forgettemp(out);
    releasesignals(held);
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
