// Replacing a file where /proc is missing, as in a container or chroot
// without it: an unnamed file could be made but never linked into its
// folder (that goes through /proc/self/fd), so the replacement takes the
// named route from the start, and both programs write their files as
// anywhere else. The missing /proc is an empty file system mounted over it
// in a private mount namespace of a child process; where the process may
// not make one, the cases are skipped.
#include "forkedchild.h"
#include "outfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string framepeek = FRAMEPEEK_BIN;
const std::vector<std::string> roadgear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};
const std::string newtext = "v 4 5 6\nv 7 8 9\n";

constexpr int nonamespace = 77;

// Mounts an empty file system over /proc, seen by this process and its
// children alone.
bool hideproc()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("noproc", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") == 0;
}

// What the child found, by its exit status.
const char* const findings[] = {
    "",
    "outopen refused the target",
    "the unnamed route was taken",
    "no temporary name beside the target while writing",
    "the write failed",
    "outcommit failed",
    "the folder holds more than the target",
    "the target does not hold the new text",
    "/proc is still there",
};

int replaceinchild(const TempDir& dir)
{
    return inchild([&dir] {
        if (!hideproc())
            return nonamespace;
        if (access("/proc/self/fd", F_OK) == 0)
            return 8;
        const std::string target = dir / "target.obj";
        OutFile out;
        if (!outopen(out, target))
            return 1;
        if (out.unnamed)
            return 2;
        if (listdir(dir.path).size() != 2)
            return 3;
        if (!outwrite(out, newtext.data(), newtext.size()))
            return 4;
        if (!outcommit(out))
            return 5;
        if (listdir(dir.path) != std::vector<std::string>{"target.obj"})
            return 6;
        return readfile(target) == newtext ? 0 : 7;
    });
}

}  // namespace

TEST(WithoutProc, ReplacementTakesTheNamedRoute)
{
    TempDir dir;
    writetext(dir / "target.obj", "v 1 2 3\n");
    const int status = replaceinchild(dir);
    if (status == nonamespace)
        GTEST_SKIP() << "no private mount namespace for this process";
    ASSERT_LT(status, static_cast<int>(std::size(findings))) << "the child ended by " << status;
    EXPECT_EQ(status, 0) << findings[status];
}

// The programs' files as they come out where /proc is there. A sanitizer
// build's programs cannot run without /proc at all: the sanitizer reads
// its options and, at the end, the program's threads there.
TEST(WithoutProc, ProgramsWriteTheirFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs /proc";
#endif
    TempDir here, there;
    ASSERT_EQ(run(solidforge, roadgear, here.path).status, 0);
    ASSERT_EQ(run(framepeek, {"-f", "gear.obj"}, here.path).status, 0);
    const int status = inchild([&there] {
        if (!hideproc())
            return nonamespace;
        const RunResult made = run(solidforge, roadgear, there.path);
        const RunResult drawn = run(framepeek, {"-f", "gear.obj"}, there.path);
        return made.status == 0 && made.err.empty() && drawn.status == 0 && drawn.err.empty() ? 0 : 1;
    });
    if (status == nonamespace)
        GTEST_SKIP() << "no private mount namespace for this process";
    EXPECT_EQ(status, 0) << "a program failed without /proc";
    EXPECT_EQ(listdir(there.path), listdir(here.path));
    for (const std::string name : {"gear.obj", "copygear.obj", "gear.ppm"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(readfile(there / name) == readfile(here / name)) << "differs from the file written with /proc";
    }
}
