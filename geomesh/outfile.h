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
// in, and SIGINT, SIGTERM, SIGHUP and SIGPIPE remove it before they end the
// run (tempnames.h).
//
// Nothing here throws or allocates.
#pragma once

#include <climits>
#include <cstddef>
#include <string>

// Switches for the fuzzers and tests, both false in the programs:
// outfiledryrun: the functions below go through their steps without
//   touching the file system and report success, so that the writers run
//   at full speed without leaving files behind.
// outfilenamedonly: every file is written under a temporary name, as on a
//   file system that refuses unnamed files, so that tests reach that route.
extern bool outfiledryrun;
extern bool outfilenamedonly;

struct OutFile {
    int fd = -1;
    bool unnamed = false;        // opened with O_TMPFILE; no name until outcommit
    int kept = -1;               // place of the temporary name among those a signal removes
    char path[PATH_MAX] = {};    // the file to be replaced
    char temp[PATH_MAX] = {};    // the temporary name beside it, "" while there is none
};

// Creates the new file for `path`. False when it cannot be created.
bool outopen(OutFile& out, const std::string& path);

// Writes all `len` bytes, retrying short writes. False on any failure (a full
// disk or a file-size limit included); the caller then calls outabort.
bool outwrite(OutFile& out, const char* data, size_t len);

// Closes the new file, with the mode of a plainly created file (0666 less
// the umask), and puts it in place of `path`. On failure nothing of it is
// left and false is returned.
bool outcommit(OutFile& out);

// Closes and removes the new file; `path` is left as it was.
void outabort(OutFile& out);

// The whole of `data` written to `path` through the steps above.
bool writefile(const std::string& path, const char* data, size_t len);
