// A file written block by block while the next block is being filled: each
// full block goes to outwrite (outfile.h) on a second thread, so that the
// kernel's copy of one block and the formatting of the next overlap. The
// bytes, their order and every report are those of outwrite called in
// turn; only the time differs.
//
// - The thread starts with the first block handed over and ends with
//   finish() or the destructor, so a file of one block never starts one.
//   Where no thread can be had, or in a PLAIN_PATHS build, each block is
//   written in the caller's thread, as the plain twin.
// - A block handed over must stay untouched until the next hand-over or
//   finish() has returned: the caller fills two buffers in turn, and keeps
//   them until this is destroyed. Destroyed without finish(), a block not
//   yet begun is dropped.
// - A failed block fails every later call: its errno and the file's state
//   are those of the outwrite that failed, and the caller then calls
//   outabort after finish().
#pragma once

#include "outfile.h"
#include "plainpaths.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace geomesh {

class WriteAhead {
public:
    explicit WriteAhead(OutFile& out);
    ~WriteAhead();
    WriteAhead(const WriteAhead&) = delete;
    WriteAhead& operator=(const WriteAhead&) = delete;

    // Waits for the block handed over before, then hands over `len` bytes
    // at `data`. False when this or an earlier block failed.
    bool handover(const char* data, size_t len);

    // Writes `len` bytes at `data` after every block handed over, and waits
    // for all of them. False when any failed.
    bool finish(const char* data, size_t len);

private:
    void writeblocks();
    bool waitidle();

    OutFile& out;
    std::thread writer;
    std::mutex lock;
    std::condition_variable changed;
    const char* pending = nullptr;  // the block the writer is to write, or null
    size_t pendinglen = 0;
    bool ok = true;
    int error = 0;  // the failed write's errno, carried to the caller's thread
    bool stopping = false;
    bool started = false;
    bool alone = plainpaths;  // every block written in the caller's thread
};

}  // namespace geomesh
