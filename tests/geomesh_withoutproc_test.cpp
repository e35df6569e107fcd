// Replacing a file where the mounts are unlike a plain system's, each set up
// in a private mount namespace of a child process; where the process may
// not make one, the cases are skipped.
//
// Where /proc is missing, as in a container or chroot without it, an
// unnamed file could be made but never linked into its folder (that goes
// through /proc/self/fd), so the replacement takes the named route from the
// start, and both programs write their files as anywhere else; a write
// that fails there leaves no temporary name behind. The missing /proc is an
// empty file system mounted over it.
//
// A target at the root of the file system ("/target.obj") is made beside
// it, in "/", whatever the current folder: the current folder is a file
// system of its own here, from which nothing can be linked or renamed to
// the root. The root is the case's folder, taken by chroot, with /proc
// bound into it for the unnamed route.
#include "forkedchild.h"
#include "outfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <vector>

using namespace geomesh;

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string framepeek = FRAMEPEEK_BIN;
const std::vector<std::string> roadgear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};
const std::string oldtext = "v 1 2 3\n";
const std::string newtext = "v 4 5 6\nv 7 8 9\n";

constexpr int nonamespace = 77;

bool privatemounts()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts an empty file system over /proc, seen by this process and its
// children alone.
bool hideproc()
{
    return privatemounts() &&
           mount("noproc", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") == 0;
}

// Makes `root` the root of this process, with /proc bound into it, and
// `away`, a fresh file system outside it, the current folder.
bool rootedaway(const std::string& root, const std::string& away)
{
    const std::string proc = root + "/proc";
    return privatemounts() && mkdir(proc.c_str(), 0755) == 0 &&
           mount("/proc", proc.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount("away", away.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k") == 0 &&
           chdir(away.c_str()) == 0 && chroot(root.c_str()) == 0;
}

enum class Mounts { withoutproc,
                    rootedaway };

struct Case {
    const char* name;
    Mounts mounts;
    bool namedonly;  // OutFileOptions::namedonly
};

// What the child found, by its exit status.
const char* const findings[] = {
    "",
    "outopen refused the target",
    "not the route the case takes",
    "no temporary name beside the target while writing",
    "the write failed",
    "outcommit failed",
    "the folder holds more than the target",
    "the target does not hold the new text",
    "/proc is still there",
    "/proc is not there in the private root",
};

// The case's mounts made, the target's folder, seen from inside: `dir`, or
// the root it has become (which then holds /proc besides the target).
int replaceinchild(const Case& c, const TempDir& dir, const TempDir& away)
{
    return inchild([&] {
        const bool rooted = c.mounts == Mounts::rootedaway;
        if (!(rooted ? rootedaway(dir.path, away.path) : hideproc()))
            return nonamespace;
        if ((access("/proc/self/fd", F_OK) == 0) != rooted)
            return rooted ? 9 : 8;
        const std::string folder = rooted ? "/" : dir.path;
        const std::vector<std::string> others = rooted ? std::vector<std::string>{"proc"} : std::vector<std::string>{};
        OutFileOptions options;
        options.namedonly = c.namedonly;
        OutFile out;
        if (!outopen(out, rooted ? "/target.obj" : dir / "target.obj", options))
            return 1;
        if (out.unnamed != (rooted && !c.namedonly))
            return 2;
        if (!out.unnamed && listdir(folder).size() != others.size() + 2)
            return 3;
        if (!outwrite(out, newtext.data(), newtext.size()))
            return 4;
        if (!outcommit(out))
            return 5;
        std::vector<std::string> expected = others;
        expected.push_back("target.obj");
        if (listdir(folder) != expected)
            return 6;
        return readfile(folder == "/" ? "/target.obj" : dir / "target.obj") == newtext ? 0 : 7;
    });
}

}  // namespace

TEST(WithoutProc, ReplacementTakesTheRouteItCan)
{
    const Case cases[] = {
        {"without /proc, the named route from the start", Mounts::withoutproc, false},
        {"a target at the root from another file system, unnamed file", Mounts::rootedaway, false},
        {"a target at the root from another file system, named temporary", Mounts::rootedaway, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, away;
        writetext(dir / "target.obj", oldtext);
        const int status = replaceinchild(c, dir, away);
        if (status == nonamespace)
            GTEST_SKIP() << "no private mount namespace, bind mount or chroot for this process";
        ASSERT_LT(status, static_cast<int>(std::size(findings))) << "the child ended by " << status;
        EXPECT_EQ(status, 0) << findings[status];
    }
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

// A write that fails under a file-size limit (SIGXFSZ ignored, as a full
// disk) on the named route: the error line, status 1, the old file as it
// was and no temporary name beside it, in each writer of both programs.
TEST(WithoutProc, FailedWritesLeaveNothingBeside)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs /proc";
#endif
    struct Run {
        const char* name;
        bool viewer;
        std::vector<std::string> more;  // after the road gear's arguments, or framepeek's -f gear.obj -nocopy
        std::string output;
        long long limit;
    };
    const Run runs[] = {
        {"solidforge's object file", false, {}, "gear.obj", 4096},
        {"solidforge's STL file", false, {"-o", "g.stl"}, "g.stl", 4096},
        {"framepeek's PPM picture", true, {}, "gear.ppm", 1000},
        {"framepeek's PNG picture", true, {"-o", "gear.png"}, "gear.png", 1000},
    };
    for (const Run& c : runs) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.viewer) {
            ASSERT_EQ(run(solidforge, roadgear, dir.path).status, 0);
        }
        writetext(dir / c.output, "the old file\n");
        const std::vector<std::string> before = listdir(dir.path);
        std::vector<std::string> args = c.viewer ? std::vector<std::string>{"-f", "gear.obj", "-nocopy"} : roadgear;
        args.insert(args.end(), c.more.begin(), c.more.end());
        const std::string err = "Error : Cannot write " + c.output + "\n";
        const int status = inchild([&] {
            if (!hideproc())
                return nonamespace;
            const RunResult r = run(c.viewer ? framepeek : solidforge, args, dir.path, {.filesize = c.limit});
            return r.err == err ? r.status : 100;
        });
        if (status == nonamespace)
            GTEST_SKIP() << "no private mount namespace for this process";
        EXPECT_NE(status, 100) << "standard error is not " << err;
        EXPECT_EQ(status, 1);
        EXPECT_EQ(listdir(dir.path), before);
        EXPECT_EQ(readfile(dir / c.output), "the old file\n");
    }
}
