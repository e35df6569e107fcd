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

namespace geomesh {

namespace {

constexpr char tempprefix[] = ".part.";
constexpr size_t prefixlen = sizeof tempprefix - 1;
constexpr size_t randomlen = 6;
// 62^6 names: a hundred taken in a row means something other than chance is
// at work, and the write is given up.
constexpr unsigned nameattempts = 100;

// The folder part of `path`: "." for a bare name, "/" for a name at the root.
void folderof(const char* path, char (&dir)[PATH_MAX])
{
    const char* slash = std::strrchr(path, '/');
    const size_t len = !slash ? 0 : slash == path ? 1
                                                  : static_cast<size_t>(slash - path);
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

bool sameid(const FileId& id, const struct stat& st)
{
    return id.set && id.dev == st.st_dev && id.ino == st.st_ino;
}

// True, with errno EPERM, when `path` names the file no output may replace.
bool guarded(const char* path, const FileId& keep)
{
    struct stat st;
    if (!keep.set || ::lstat(path, &st) != 0 || !sameid(keep, st))
        return false;
    errno = EPERM;
    return true;
}

// A symbolic link is replaced only where what it names is a regular file or
// nothing (no such file, a loop of links): one that names a device (root's
// /dev/stdout), a named pipe, a socket or a folder is refused like the
// thing itself, and so is one whose end cannot be looked at, as a write
// through it would be.
bool linkmaybereplaced(const char* path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
    if (S_ISREG(st.st_mode))
        return true;
    errno = EPERM;
    return false;
}

// Refuses what a shell redirection would refuse, and notes the mode and
// owner the new file is to take. Only the last part of the name is looked
// at without following it: a symbolic link there is replaced, not written
// through, so neither its target's permission nor its mode counts, only
// its kind. A name that cannot be looked at is left for the open to refuse.
bool mayreplace(OutFile& out)
{
    struct stat st;
    if (::lstat(out.path, &st) != 0)
        return true;
    if (sameid(out.options.keep, st)) {
        errno = EPERM;
        return false;
    }
    if (S_ISLNK(st.st_mode))
        return linkmaybereplaced(out.path);
    if (!S_ISREG(st.st_mode)) {
        errno = EPERM;
        return false;
    }
    if (::faccessat(AT_FDCWD, out.path, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    out.old.found = true;
    out.old.mode = st.st_mode & 0777;
    out.old.owner = st.st_uid;
    out.old.group = st.st_gid;
    return true;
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

// Neighbouring inputs give unrelated outputs (splitmix64's finaliser).
uint64_t mixbits(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Where one file's run of candidate names starts: different from file to
// file and from run to run, unless a test fixes it.
uint64_t namestart(uint64_t seed)
{
    if (seed != 0)
        return seed;
    static uint64_t files = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (uint64_t(getpid()) << 32) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20) ^
           (++files << 52);
}

// The target's folder (all of `path` up to its last slash), ".part." and six
// letters and digits drawn from `start` and `attempt`: the name's length
// does not depend on the target's own name.
bool tempname(OutFile& out, uint64_t start, unsigned attempt)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const char* slash = std::strrchr(out.path, '/');
    const size_t folder = slash ? static_cast<size_t>(slash - out.path) + 1 : 0;
    if (folder + prefixlen + randomlen >= sizeof out.temp) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out.temp, out.path, folder);
    std::memcpy(out.temp + folder, tempprefix, prefixlen);
    char* const tail = out.temp + folder + prefixlen;
    uint64_t x = mixbits(start + attempt);
    for (size_t i = 0; i < randomlen; ++i, x /= 62)
        tail[i] = letters[x % 62];
    tail[randomlen] = '\0';
    return true;
}

// Tries `create` on one candidate name after another until it succeeds or
// fails for another reason than the name being taken. On failure no name is
// left in out.temp.
template <class Create>
bool trynames(OutFile& out, Create create)
{
    const uint64_t start = namestart(out.options.nameseed);
    for (unsigned attempt = 0; attempt < nameattempts && tempname(out, start, attempt); ++attempt) {
        if (create(out.temp))
            return true;
        if (errno != EEXIST)
            break;
    }
    out.temp[0] = '\0';
    return false;
}

bool opennamed(OutFile& out)
{
    HeldSignals held;
    holdsignals(held);
    const bool made = trynames(out, [&out](const char* name) {
        out.fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return out.fd >= 0;
    });
    if (made)
        out.kept = keeptempname(out.temp);
    releasesignals(held);
    return made;
}

// Gives the unnamed file a unique name beside the target: linkat cannot
// replace a name, so the rename that follows does.
bool linkunnamed(OutFile& out)
{
    char proc[32];
    procname(out.fd, proc);
    return trynames(out, [&proc](const char* name) {
        return ::linkat(AT_FDCWD, proc, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
    });
}

// umask can only be read by setting it; the programs are single-threaded, so
// putting it straight back is safe.
mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The old file's owner and group where the process may give them, else its
// group alone (an ordinary user may give a group of their own). Neither is
// an error: the file then belongs to the writer, as a new one would.
bool keepowner(const OutFile& out)
{
    return ::fchown(out.fd, out.old.owner, out.old.group) == 0 ||
           ::fchown(out.fd, static_cast<uid_t>(-1), out.old.group) == 0;
}

// Before the new file gets a name: a private file is never visible under a
// wider mode. The owner goes first, since a change of owner may clear mode
// bits. An unnamed file without an old one was created with the plain mode
// already (open applies the umask); a named one was created 0600.
bool givemode(const OutFile& out)
{
    if (!out.old.found)
        return out.unnamed || ::fchmod(out.fd, plainmode()) == 0;
    keepowner(out);
    return ::fchmod(out.fd, out.old.mode) == 0;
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

bool outopen(OutFile& out, const std::string& path, const OutFileOptions& options)
{
    out.options = options;
    if (path.size() >= sizeof out.path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out.path, path.c_str(), path.size() + 1);
    if (options.dryrun)
        return true;
    return mayreplace(out) && ((!options.namedonly && openunnamed(out)) || opennamed(out));
}

bool outwrite(OutFile& out, const char* data, size_t len)
{
    if (out.options.dryrun)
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

// The guarded file is looked for once more just before the rename, since it
// may have been moved to the target's name while the new file was written.
bool outcommit(OutFile& out)
{
    if (out.options.dryrun)
        return true;
    bool ok = givemode(out);
    HeldSignals held;
    holdsignals(held);
    ok = ok && (!out.unnamed || linkunnamed(out));
    ok = (::close(out.fd) == 0) && ok;
    out.fd = -1;
    ok = ok && !guarded(out.path, out.options.keep) && std::rename(out.temp, out.path) == 0;
    if (!ok && out.temp[0] != '\0')
        ::unlink(out.temp);
    forgettemp(out);
    releasesignals(held);
    return ok;
}

void outabort(OutFile& out)
{
    if (out.options.dryrun)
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

bool writefile(const std::string& path, const char* data, size_t len, const OutFileOptions& options)
{
    OutFile out;
    if (!outopen(out, path, options))
        return false;
    if (!outwrite(out, data, len)) {
        outabort(out);
        return false;
    }
    return outcommit(out);
}

}  // namespace geomesh
