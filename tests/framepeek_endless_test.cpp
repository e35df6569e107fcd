// Inputs without end, and a file that is one line of gigabytes: each load
// runs in a child process under an address-space limit far below the
// machine's memory, ends by itself, and grows by no more than a bound that
// does not grow with the input. The child starts at the size of the test
// program that forked it, whatever the cases before left there, so both the
// limit and the growth are taken from its own start. An endless device ends
// as too long an input, past inputlimit bytes, or at its first line longer
// than longestline; so does a regular file at such a line.
// The address sanitizer reserves more address space than these limits
// leave, so its builds skip this.
#include "addressspace.h"
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "objectinput.h"
#include "settings.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace geomesh;

#if !defined(__SANITIZE_ADDRESS__)

using namespace framepeek;

namespace {

constexpr long long mib = 1 << 20;

// How a load in a child process ended, what it read and its peak memory.
struct Ended {
    int code = -1;       // 10 + the Load value, 90 for std::bad_alloc, 128 + a signal
    uint64_t sum = 0;    // a digest of the mesh, when the load was done
    long growthkib = 0;  // the child's largest resident size over its size at the start
};

int loadcode(Load l)
{
    return 10 + static_cast<int>(l);
}

// The mesh's bytes folded into 64 bits, so that a child can hand it back
// in a pipe.
uint64_t digest(const Mesh& mesh)
{
    uint64_t h = 1469598103934665603u;
    auto fold = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211u;
    };
    fold(&mesh.vertexcount, sizeof mesh.vertexcount);
    fold(&mesh.facecount, sizeof mesh.facecount);
    fold(mesh.vertices, static_cast<size_t>(mesh.vertexcount) * sizeof(Vertex));
    fold(mesh.faces, static_cast<size_t>(mesh.facecount) * sizeof(Face));
    return h;
}

// The load of `path` in a child that may map `limit` bytes more than it has
// mapped at its start.
Ended loadlimited(const std::string& path, bool standard, long long limit)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        const long long startkib = residentbytes() >> 10;
        if (write(ends[1], &startkib, sizeof startkib) != sizeof startkib)
            _exit(91);
        const auto mapped = static_cast<rlim_t>(mappedbytes() + limit);
        rlimit rl = {mapped, mapped};
        setrlimit(RLIMIT_AS, &rl);
        Settings settings;
        settings.filename = path;
        settings.quiet = true;
        settings.wavefront = standard;
        int code;
        uint64_t sum = 0;
        try {
            Model model;
            Load got = loadmodel(settings, model);
            code = loadcode(got);
            if (got == Load::done)
                sum = digest(model.mesh);
        } catch (const std::bad_alloc&) {
            code = 90;
        }
        if (write(ends[1], &sum, sizeof sum) != sizeof sum)
            _exit(91);
        _exit(code);
    }
    close(ends[1]);
    Ended e;
    long long startkib = 0;
    if (read(ends[0], &startkib, sizeof startkib) != sizeof startkib)
        startkib = 0;
    if (read(ends[0], &e.sum, sizeof e.sum) != sizeof e.sum)
        e.sum = 0;
    close(ends[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    e.growthkib = ru.ru_maxrss - static_cast<long>(startkib);
    return e;
}

// The file's text with a hole of `hole` bytes (NUL bytes that take no room
// on the disk) in the middle of its third line.
void writesparse(const std::string& path, off_t hole)
{
    const std::string head = "v 1 2 3\nv 4 5 6\nf 1 2 3 ", tail = "\nv 7 8 9\nf 1 2 3\n";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(head.size()) + hole),
              static_cast<ssize_t>(tail.size()));
    close(fd);
}

}  // namespace

// /dev/zero is one endless line: it ends at the longest line, in the
// memory of that line; /dev/urandom, endless short lines, ends as too long
// after 1 GiB, in the gigabyte its lines take.
TEST(Endless, DevicesEndAsTooLong)
{
    struct Case {
        const char* path;
        long long limit;
        long growthkib;  // at most
        Load ending;
    };
    const Case cases[] = {
        {"/dev/zero", 256 * mib, 96 * 1024, Load::linetoolong},
        {"/dev/urandom", 1536 * mib, 1200 * 1024, Load::toolong},
    };
    for (const Case& c : cases) {
        for (bool standard : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (standard ? " -std" : ""));
            Ended e = loadlimited(c.path, standard, c.limit);
            EXPECT_EQ(e.code, loadcode(c.ending));
            EXPECT_LE(e.growthkib, c.growthkib);
            RecordProperty(std::string(c.path) + (standard ? " -std" : "") + " growth KiB",
                           std::to_string(e.growthkib));
        }
    }
}

// A pipe whose first 84 bytes read as a binary STL header of 600 MB of
// facets, then endless short lines: the bytes held while it might be STL
// are handed on to its lines piece by piece, never held twice, so it ends as
// too long in the memory /dev/urandom takes, not in that and 600 MB more.
TEST(Endless, PipeThatLooksLikeABinaryStl)
{
    TempDir dir;
    const std::string fifo = dir / "in.stl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        signal(SIGPIPE, SIG_IGN);
        int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        std::string block(80, '#');
        const uint32_t facets = 12000000;
        block.append(reinterpret_cast<const char*>(&facets), 4);
        for (int i = 0; i < 32768; ++i)
            block += "x 1\n";
        const std::string lines = block.substr(84);
        if (write(fd, block.data(), block.size()) > 0)
            while (write(fd, lines.data(), lines.size()) > 0) {
            }
        _exit(0);
    }
    ASSERT_GT(writer, 0);
    Ended e = loadlimited(fifo, false, 1536 * mib);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(e.code, loadcode(Load::toolong)) << e.growthkib;
    EXPECT_LE(e.growthkib, 1200 * 1024);
    RecordProperty("STL-like pipe growth KiB", std::to_string(e.growthkib));
}

// A file with a line of 2 GiB of NUL bytes ends at the longest line, in
// the memory of that line, by both rules.
TEST(Endless, GigabyteLineOfARegularFile)
{
    TempDir dir;
    writesparse(dir / "big.obj", off_t{2} << 30);
    for (bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "-std" : "first character");
        Ended e = loadlimited(dir / "big.obj", standard, 256 * mib);
        EXPECT_EQ(e.code, loadcode(Load::linetoolong));
        EXPECT_LE(e.growthkib, 96 * 1024);
        RecordProperty(std::string("2 GiB line") + (standard ? " -std" : "") + " growth KiB",
                       std::to_string(e.growthkib));
    }
}

#endif
