// Replacing a file safely: everything goes into a uniquely named temporary
// file beside the target, which is renamed over the target only once every
// byte is written and the file is closed. A failed write never truncates or
// half-overwrites what stood there before.
#pragma once

#include <cstddef>
#include <string>

// false. When set, the functions below go through their steps without
// touching the file system and report success: the fuzzers' way to run the
// writers at full speed without leaving files behind.
extern bool outfiledryrun;

struct OutFile {
    int fd = -1;
    std::string path;  // the file to be replaced
    std::string temp;  // the temporary file beside it
};

// Creates the temporary file for `path`. False when it cannot be created.
bool outopen(OutFile& out, const std::string& path);

// Writes all `len` bytes, retrying short writes. False on any failure (a full
// disk or a file-size limit included); the caller then calls outabort.
bool outwrite(OutFile& out, const char* data, size_t len);

// Closes the temporary file, gives it the mode of a plainly created file
// (0666 less the umask) and renames it over `path`. On failure the temporary
// file is removed and false is returned.
bool outcommit(OutFile& out);

// Closes and removes the temporary file; `path` is left as it was.
void outabort(OutFile& out);

// The whole of `data` written to `path` through the steps above.
bool writefile(const std::string& path, const char* data, size_t len);
