// The object writer when its buffer cannot be had: it reports it instead of
// throwing, nothing is created, and both programs end with the out-of-memory
// message whatever the address-space limit they run under.
//
// The address sanitizer reserves far more address space than any limit used
// here, so these cases run in plain builds only.
#if !defined(__SANITIZE_ADDRESS__)

#include "addressspace.h"
#include "mesh.h"
#include "objectfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace geomesh;

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string framepeek = FRAMEPEEK_BIN;

struct Folder {
    std::vector<std::string> names;
    std::vector<std::string> texts;
};

void lay(const TempDir& dir, const Folder& f)
{
    for (size_t i = 0; i < f.names.size(); ++i)
        writetext(dir / f.names[i], f.texts[i]);
}

bool unchanged(const TempDir& dir, const Folder& f)
{
    if (listdir(dir.path) != f.names)
        return false;
    for (size_t i = 0; i < f.names.size(); ++i)
        if (readfile(dir / f.names[i]) != f.texts[i])
            return false;
    return true;
}

// Smallest address-space limit, to a page, under which the run succeeds; the
// folder is laid out afresh before every run.
long long smallestlimit(const std::string& program, const std::vector<std::string>& args,
                        const TempDir& dir, const Folder& before)
{
    const long long page = sysconf(_SC_PAGESIZE);
    long long fails = 0, works = 1LL << 32;
    while (works - fails > page) {
        const long long mid = (fails + works) / 2 / page * page;
        lay(dir, before);
        (run(program, args, dir.path, {.memory = mid}).status == 0 ? works : fails) = mid;
    }
    return works;
}

// Under each limit in steps below the smallest that suffices, down to a
// little more than the writer's megabyte of buffer, the run must end with the
// out-of-memory message after some of the lines a whole run prints, and
// leave the folder as it was. Returns how many of those runs had printed
// every line: runs that failed after the store was filled.
int lateshortages(const std::string& program, const std::vector<std::string>& args, const Folder& before)
{
    TempDir dir;
    const long long enough = smallestlimit(program, args, dir, before);
    lay(dir, before);
    const RunResult whole = run(program, args, dir.path, {.memory = enough});
    EXPECT_EQ(whole.status, 0);
    int late = 0;
    for (long long limit = enough - 4096; limit > enough - (5 << 18); limit -= 64 << 10) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        lay(dir, before);
        RunResult r = run(program, args, dir.path, {.memory = limit});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error : Out of memory\n");
        EXPECT_EQ(whole.out.substr(0, r.out.size()), r.out);
        EXPECT_TRUE(unchanged(dir, before));
        late += r.out == whole.out;
    }
    return late;
}

const std::vector<std::string> smallgear = {"gear", "-w", "40", "-d", "40", "-h", "10",
                                            "-t", "2000", "-fv", "8", "-s", "8"};

}  // namespace

TEST(WriterNoMemory, BufferThatCannotBeHadIsReported)
{
    TempDir dir;
    writetext(dir / "old.obj", "v 1 2 3\n");
    Mesh mesh;
    ASSERT_TRUE(allocmesh(mesh, 1000, 1000));
    for (int i = 0; i < 1000; ++i) {
        mesh.vertices[i] = {i * 0.5, -i * 0.25, 1.0};
        mesh.faces[i] = {i + 1, (i + 1) % 1000 + 1, (i + 2) % 1000 + 1};
    }
    const std::string path = dir / "old.obj";
    pid_t pid = fork();
    if (pid == 0) {
        growstack();
        const long long limit = mappedbytes() + (256 << 10);
        struct rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            _exit(2);
        // Whatever the heap still holds free, and the room left, is taken:
        // earlier cases of this program may have left free space that the
        // writer's buffer would otherwise fit in. Each block is kept (in a
        // volatile, so that the calls cannot be left out) until the end.
        void* volatile taken = std::malloc(16 << 10);
        while (taken)
            taken = std::malloc(16 << 10);
        // An exception must not run the rest of the test program twice.
        try {
            _exit(writeobject(path, mesh) == Written::nomemory ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"old.obj"});
    EXPECT_EQ(readfile(dir / "old.obj"), "v 1 2 3\n");
}

TEST(WriterNoMemory, GeneratorUnderEveryLimitNearTheEnd)
{
    const Folder before = {{"gear.obj"}, {"v 1 2 3\n"}};
    EXPECT_GT(lateshortages(solidforge, smallgear, before), 0);
}

// A small input, so that the picture and the copy, not the load, need the
// most memory.
TEST(WriterNoMemory, ViewerUnderEveryLimitNearTheEnd)
{
    TempDir source;
    ASSERT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "100", "-fv", "4", "-s", "8"},
                  source.path)
                  .status,
              0);
    const Folder before = {{"copygear.obj", "gear.obj", "gear.ppm"},
                           {"v 1 2 3\n", readfile(source / "gear.obj"), "P6\n1 1\n255\nabc"}};
    EXPECT_GT(lateshortages(framepeek, {"-f", "gear.obj", "-wire"}, before), 0);
}

#endif
