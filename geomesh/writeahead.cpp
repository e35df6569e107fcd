/*
 * Passes one block at a time from the caller to a writer thread through pending, guarded by lock
 * and signalled both ways through changed. While pending is set the writer still needs the block,
 * so handover and finish first wait for it to clear. Without a thread the caller writes directly.
 */
#include "writeahead.h"

#include <cerrno>
#include <system_error>

namespace geomesh {

WriteAhead::WriteAhead(OutFile& out)
    : out(out) {}

WriteAhead::~WriteAhead()
{
    if (!started)
        return;
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
}

void WriteAhead::writeblocks()
{
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        changed.wait(held, [this] { return pending || stopping; });
        if (stopping)
            return;
        const char* const data = pending;
        const size_t len = pendinglen;
        // Unlocked during the slow write, but pending stays set, so waitidle keeps blocking.
        held.unlock();
        const bool written = outwrite(out, data, len);
        // errno belongs to each thread, so it is saved here for waitidle to restore in the
        // caller's.
        const int failure = errno;
        held.lock();
        if (!written) {
            ok = false;
            error = failure;
        }
        pending = nullptr;
        changed.notify_all();
    }
}

// False, with errno the failed write's, when a block failed.
bool WriteAhead::waitidle()
{
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [this] { return !pending; });
    if (!ok)
        errno = error;
    return ok;
}

bool WriteAhead::handover(const char* data, size_t len)
{
    if (!started && !alone) {
        try {
            writer = std::thread(&WriteAhead::writeblocks, this);
            started = true;
        } catch (const std::system_error&) {
            alone = true;
        }
    }
    if (alone)
        return ok = ok && outwrite(out, data, len);
    if (!waitidle())
        return false;
    {
        std::lock_guard<std::mutex> held(lock);
        pending = data;
        pendinglen = len;
    }
    changed.notify_all();
    return true;
}

bool WriteAhead::finish(const char* data, size_t len)
{
    // Once idle, the writer only sleeps, so this thread can use out itself.
    if (started && !waitidle())
        return false;
    return ok && outwrite(out, data, len);
}

}  // namespace geomesh
