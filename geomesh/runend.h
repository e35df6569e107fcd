// How a run of either program ends: an error line on standard error with
// status 1, the one message for running out of memory, and the check of
// standard output that every run's status passes through; and how a value
// the user gave is shown in an error or warning line, so that the line
// stays one line.
#pragma once

#include "objectfile.h"

#include <new>
#include <string>
#include <string_view>

namespace geomesh {

// Writes `message` and a newline to standard error; returns 1.
int fail(std::string_view message);

// A value the user gave (a file name, an option's value) as an error or
// warning line shows it, so that the line stays one line whatever the
// value holds. A value without control characters (the bytes 0x00 to 0x1f
// and 0x7f) is returned as it stands, byte for byte, a backslash included:
// the line it is shown in keeps the bytes it always had. In any other value
// each control character is written as an escape, \t, \n and \r by name and
// the others as \x and exactly two lowercase hex digits (\x01, \x1b,
// \x7f), and each backslash is doubled, so that every backslash of the
// shown value begins an escape. Bytes from 0x80 up (UTF-8) are kept.
std::string shownvalue(std::string_view value);

// fail("Error : Out of memory").
int outofmemory();

// Whether the run's file `name` was written whole, as its writer reports
// it (`w`), the same way in both programs. A file that could not be written
// is told on standard error by `failed` and the name as shownvalue shows
// it: "Error : Cannot write " for the file the run is for, "Warning :
// Cannot write " for one it goes on without. A writer that could not have its memory ends the run as
// running out of memory anywhere in the steps does, by std::bad_alloc,
// which endedrun reports.
bool reportwrite(Written w, std::string_view failed, const std::string& name);

// steps(), or steps(argc, argv), then standard output flushed and checked. Running out
// of memory anywhere in the steps ends the run with outofmemory(): the
// mesh is allocated without exceptions, everything else (names, the
// writer's buffer, a builder's tables, the number parser's scratch text)
// may throw. Standard output fails quietly (each line written to a full
// disk or a closed pipe only marks the stream), and a run whose lines were
// lost must not end as a success: then "Error : Cannot write standard
// output" and status 1, whatever the steps returned.
//
// Before the steps, SIGPIPE and SIGXFSZ are ignored, unless whoever started
// the program handles them: a closed pipe on standard output then fails
// the line's write (EPIPE) instead of killing the run before its files are
// written, and a file-size limit fails the file's write (EFBIG), which ends
// in "Error : Cannot write NAME" with the old file intact. Nothing is put
// back: the process ends after the run.
template <class Steps>
int endedrun(Steps steps);
int endedrun(int (*steps)(int, char**), int argc, char** argv);

// endedrun's first and last steps.
void startrun();
int endrun(int status);

template <class Steps>
int endedrun(Steps steps)
{
    startrun();
    int status;
    try {
        status = steps();
    } catch (const std::bad_alloc&) {
        status = outofmemory();
    }
    return endrun(status);
}

inline int endedrun(int (*steps)(int, char**), int argc, char** argv)
{
    return endedrun([=] { return steps(argc, argv); });
}

}  // namespace geomesh
