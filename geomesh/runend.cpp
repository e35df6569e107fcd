/*
 * Brackets a run between startrun, which turns certain signals into plain write failures, and
 * endrun, which turns lost standard output into status 1. Errors in between are printed on
 * standard error by fail and reportwrite. The latter passes the file name through shownvalue,
 * while fail prints its message as given.
 */
#include "runend.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>

namespace geomesh {

namespace {

// A signal already ignored or handled (a fuzzer's SIGXFSZ handler) stays so.
void ignoreunlesshandled(int sig)
{
    struct sigaction now;
    // sa_handler holds the handler only when SA_SIGINFO is clear, so the flag is tested first.
    if (sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
        return;
    struct sigaction ignored = {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(sig, &ignored, nullptr);
}

bool controlcharacter(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

// One byte of a value that is being escaped.
void appendescaped(std::string& shown, unsigned char byte)
{
    static constexpr char hexdigits[] = "0123456789abcdef";
    switch (byte) {
    case '\\':
        shown += "\\\\";
        return;
    case '\t':
        shown += "\\t";
        return;
    case '\n':
        shown += "\\n";
        return;
    case '\r':
        shown += "\\r";
        return;
    }
    if (!controlcharacter(byte)) {
        shown += static_cast<char>(byte);
        return;
    }
    shown += "\\x";
    // The high four bits come first: 0x1b gives 1, then b.
    shown += hexdigits[byte >> 4];
    shown += hexdigits[byte & 0xf];
}

}  // namespace

std::string shownvalue(std::string_view value)
{
    if (std::none_of(value.begin(), value.end(), [](char ch) { return controlcharacter(static_cast<unsigned char>(ch)); }))
        return std::string(value);
    std::string shown;
    for (const char ch : value)
        appendescaped(shown, static_cast<unsigned char>(ch));
    return shown;
}

int fail(std::string_view message)
{
    std::cerr << message << std::endl;
    return 1;
}

int outofmemory()
{
    return fail("Error : Out of memory");
}

bool reportwrite(Written w, std::string_view failed, const std::string& name)
{
    switch (w) {
    case Written::whole:
        return true;
    case Written::nomemory:
        // Leaves by exception, so no line is printed here and the caller gets no result.
        throw std::bad_alloc();
    case Written::failed:
        break;
    }
    std::cerr << failed << shownvalue(name) << std::endl;
    return false;
}

void startrun()
{
    ignoreunlesshandled(SIGPIPE);
    ignoreunlesshandled(SIGXFSZ);
}

int endrun(int status)
{
    // A stream already marked as failed stays so through flush, so a line lost much earlier is
    // still noticed here.
    if (std::cout.flush())
        return status;
    return fail("Error : Cannot write standard output");
}

}  // namespace geomesh
