// Replacing a file safely: everything goes into a new file beside the target,
// which takes the target's name only once every byte is written and the file
// is closed. A failed write never truncates or half-overwrites what stood
// there before, and a run ended by a signal leaves nothing new behind.
//
// The new file has no name while it is written (O_TMPFILE) where the file
// system allows that: then a run that dies leaves nothing whatever kills it.
// At the end it is linked under a unique name beside the target and renamed
// over it, with the ending signals held back for those two steps. Where the
// file system refuses unnamed files, a uniquely named one (mode 0600) stands
// in, and every signal that would end the run removes it first
// (tempnames.h). Either temporary name is the target's folder, ".part." and
// six random characters, so that a target name of any valid length has room.
//
// What a replacement keeps and refuses, as a shell redirection would:
// - an existing regular file that the user may not write (write access
//   checked as an open would check it, so root may) is refused at outopen,
//   with the errno of that check (EACCES for its mode);
// - the new file takes the old one's permission bits (without set-user-ID,
//   set-group-ID and sticky, as cp drops them) and, where the process may,
//   its owner and group, else its group alone, else neither; a target that
//   did not exist, or was a symbolic link, gets the mode of a plainly
//   created file (0666 less the umask);
// - a symbolic link of the target's name is replaced, never followed, when
//   it names a regular file or nothing (a dangling link, a loop of links);
//   a hard link to the old file keeps the old contents (the rename only
//   moves names);
// - a target that is neither a regular file nor a symbolic link (a device
//   such as /dev/null, a named pipe, a socket, a folder) is refused at
//   outopen with EPERM: a rename would put a plain file in its place, which
//   for root means a system's /dev/null gone. So is a symbolic link that
//   names one of those, through any number of links (root's /dev/stdout,
//   a link to /proc/self/fd/1): a write through it would reach the thing,
//   not make a file. A link whose end cannot be looked at (a folder on
//   the way that the user may not search) is refused with the errno of
//   that look (EACCES);
// - a writable file in a folder the user may not write is refused: the new
//   file has to be made in that folder.
//
// Nothing here throws or allocates.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace geomesh {

// One file, as lstat names it.
struct FileId {
    bool set = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

// How a replacement goes, for the callers that need other than the usual:
struct OutFileOptions {
    // A file that no output may replace: framepeek's input, so that neither
    // its picture nor its copy can overwrite what it reads. A target that
    // names it (the same device and inode, through any folders and links
    // before its last part) is refused at outopen, and again just before the
    // rename, with EPERM.
    FileId keep;
    // Every step goes through without touching the file system and reports
    // success, so that the fuzzers run the writers at full speed without
    // leaving files behind.
    bool dryrun = false;
    // Every file is written under a temporary name, as on a file system that
    // refuses unnamed files, so that tests reach that route.
    bool namedonly = false;
    // 0: the temporary names are drawn from the clock and the process id;
    // any other value: they follow from it alone, the same in every run, so
    // that a test can put a file in the first one's way.
    uint64_t nameseed = 0;
};

// The regular file that stood at the target's name when the new file was
// opened, whose mode and owner the new file takes.
struct OldFile {
    bool found = false;
    mode_t mode = 0;  // permission bits only
    uid_t owner = 0;
    gid_t group = 0;
};

struct OutFile {
    int fd = -1;
    bool unnamed = false;  // opened with O_TMPFILE; no name until outcommit
    int kept = -1;         // place of the temporary name among those a signal removes
    OldFile old;
    OutFileOptions options;    // as outopen was given them
    char path[PATH_MAX] = {};  // the file to be replaced
    char temp[PATH_MAX] = {};  // the temporary name beside it, "" while there is none
};

// Creates the new file for `path`, under `options` from here to the
// commit or the abort. False, with errno set, when it cannot be
// created or the target may not be replaced (see above).
bool outopen(OutFile& out, const std::string& path, const OutFileOptions& options = {});

// Writes all `len` bytes, retrying short writes. False on any failure (a full
// disk, a file-size limit with SIGXFSZ ignored, EPIPE included); the caller
// then calls outabort.
bool outwrite(OutFile& out, const char* data, size_t len);

// Closes the new file, gives it its mode and owner (see above), and puts it
// in place of `path`. On failure nothing of it is left and false is
// returned.
bool outcommit(OutFile& out);

// Closes and removes the new file; `path` is left as it was.
void outabort(OutFile& out);

// The whole of `data` written to `path` through the steps above.
bool writefile(const std::string& path, const char* data, size_t len, const OutFileOptions& options = {});

}  // namespace geomesh
