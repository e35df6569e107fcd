// What replacing a file keeps and what it refuses, on both routes (the
// unnamed file, and the named temporary that OutFileOptions::namedonly forces): the
// old file's mode and, where the writer may, its owner; a write-protected
// file, a read-only folder and the kept file refused; symbolic links to a
// file or to nothing replaced, not followed, and links to a device, a pipe,
// a socket or a folder refused like the thing; hard links left with the old
// contents; names up
// to the longest the file system takes; a file in the way of the first
// temporary name.
//
// Each case is written by a forked child as the user the case names. Run as
// root, the suite makes its ordinary user uid 65534 with the groups 65534
// and 100; run as anyone else, the ordinary user is that user, and the cases
// that need root (in a test of their own) are skipped.
#include "forkedchild.h"
#include "outfile.h"
#include "replacementroutes.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <climits>
#include <grp.h>
#include <map>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace geomesh;

namespace {

using replacement::Route;
using replacement::routes;

const std::string oldtext = "v 1 2 3\n";
const std::string newtext = "v 4 5 6\nv 7 8 9\n";

// Two ids no file of the suite's own user has when it runs as root: the
// ordinary user's supplementary group, and another user with a group of
// their own.
constexpr gid_t sharedgroup = 100;
constexpr uid_t otheruser = 1;
constexpr gid_t othergroup = 1;

struct Identity {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
    bool drop;  // the child has to become this user
};

Identity ordinaryuser()
{
    if (geteuid() != 0)
        return {geteuid(), getegid(), {}, false};
    return {65534, 65534, {65534, sharedgroup}, true};
}

Identity rootuser()
{
    return {0, getegid(), {}, false};
}

enum class Writer { ordinary,
                    root };

// The folder entry as a case made it, and as it must stay unless replaced.
struct Entry {
    std::string text;
    unsigned mode;
    uid_t owner;
    gid_t group;
};

Entry entryof(const std::string& path)
{
    struct stat st;
    lstat(path.c_str(), &st);
    return {readfile(path), st.st_mode & 07777u, st.st_uid, st.st_gid};
}

FileId idof(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino};
}

// The case's folder, owned by the writer; records what it makes.
struct Folder {
    std::string path;
    Identity writer;
    std::map<std::string, Entry> files;  // regular files
    std::set<std::string> links;         // symbolic links
    FileId keep;                         // the file no output may replace, if a setup names one

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    void file(const std::string& name, const std::string& text, unsigned mode)
    {
        file(name, text, mode, writer.uid, writer.gid);
    }
    // The owner goes first, since a change of owner clears set-user-ID.
    void file(const std::string& name, const std::string& text, unsigned mode, uid_t owner, gid_t group)
    {
        writetext(*this / name, text);
        EXPECT_EQ(lchown((*this / name).c_str(), owner, group), 0) << name;
        EXPECT_EQ(chmod((*this / name).c_str(), mode), 0) << name;
        files[name] = entryof(*this / name);
    }
    void symlink(const std::string& name, const std::string& to)
    {
        EXPECT_EQ(::symlink(to.c_str(), (*this / name).c_str()), 0) << name;
        EXPECT_EQ(lchown((*this / name).c_str(), writer.uid, writer.gid), 0) << name;
        links.insert(name);
    }
    void hardlink(const std::string& name, const std::string& existing)
    {
        EXPECT_EQ(::link((*this / existing).c_str(), (*this / name).c_str()), 0) << name;
        files[name] = entryof(*this / name);
    }
};

enum class Refused { no,
                     atopen,
                     atcommit };

// The new file's owner: the writer's own, the old file's, or the writer with
// the old file's group.
enum class Owner { writer,
                   old,
                   oldgroup };

constexpr unsigned plain = ~0u;  // the mode of a plainly created file

struct Case {
    std::string name;
    Writer writer = Writer::ordinary;
    bool othersfiles = false;  // the setup gives files to other users, which only root can
    std::string target = "target.obj";
    std::function<void(Folder&)> setup;
    Refused refused = Refused::no;
    int error = 0;  // errno of the refusal
    unsigned mode = plain;
    Owner owner = Owner::writer;
    std::string via = "";                              // what outopen is given goes through this before the target
    std::function<void(Folder&)> meanwhile = nullptr;  // after the write, before the commit
    uint64_t seed = 0;                                 // OutFileOptions::nameseed
};

// The name the named route tries first for `path`, found by trying it.
std::string firsttempname(const std::string& path)
{
    OutFileOptions options;
    options.namedonly = true;
    OutFile out;
    std::string name;
    if (outopen(out, path, options)) {
        name = out.temp;
        name = name.substr(name.rfind('/') + 1);
        outabort(out);
    }
    return name;
}

std::vector<Case> replacementcases()
{
    std::vector<Case> cases = {
        {.name = "no file yet", .setup = [](Folder&) {}},
        {.name = "mode 600 kept",
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0600); },
         .mode = 0600,
         .owner = Owner::old},
        {.name = "mode 640 kept",
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0640); },
         .mode = 0640,
         .owner = Owner::old},
        {.name = "set-user-ID, set-group-ID and sticky dropped",
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 07755); },
         .mode = 0755,
         .owner = Owner::old},
        {.name = "write-protected file refused",
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0444); },
         .refused = Refused::atopen,
         .error = EACCES},
        {.name = "write-protected file replaced by root",
         .writer = Writer::root,
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0444); },
         .mode = 0444,
         .owner = Owner::old},
        {.name = "owner and group kept by root",
         .writer = Writer::root,
         .othersfiles = true,
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0640, 65534, sharedgroup); },
         .mode = 0640,
         .owner = Owner::old},
        {.name = "another user's writable file keeps a group the writer is in",
         .othersfiles = true,
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0666, otheruser, sharedgroup); },
         .mode = 0666,
         .owner = Owner::oldgroup},
        {.name = "another user's writable file becomes the writer's",
         .othersfiles = true,
         .setup = [](Folder& f) { f.file("target.obj", oldtext, 0666, otheruser, othergroup); },
         .mode = 0666,
         .owner = Owner::writer},
        {.name = "symbolic link to a write-protected file replaced, not followed",
         .setup =
             [](Folder& f) {
                 f.file("aimed.obj", oldtext, 0444);
                 f.symlink("target.obj", "aimed.obj");
             }},
        {.name = "symbolic link to nothing replaced, not followed",
         .setup = [](Folder& f) { f.symlink("target.obj", "aimed.obj"); }},
        {.name = "symbolic link to a link to a file replaced, not followed",
         .setup =
             [](Folder& f) {
                 f.file("aimed.obj", oldtext, 0644);
                 f.symlink("middle.obj", "aimed.obj");
                 f.symlink("target.obj", "middle.obj");
             }},
        {.name = "a loop of symbolic links replaced",
         .setup =
             [](Folder& f) {
                 f.symlink("middle.obj", "target.obj");
                 f.symlink("target.obj", "middle.obj");
             }},
        {.name = "symbolic link through a folder the writer may not search refused",
         .setup =
             [](Folder& f) {
                 ASSERT_EQ(mkdir((f / "../closed").c_str(), 0), 0);
                 f.symlink("target.obj", "../closed/aimed.obj");
             },
         .refused = Refused::atopen,
         .error = EACCES},
        {.name = "hard link keeps the old contents",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0644);
                 f.hardlink("other.obj", "target.obj");
             },
         .mode = 0644,
         .owner = Owner::old},
        {.name = "writable file in a read-only folder refused",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0666);
                 chmod(f.path.c_str(), 0555);
             },
         .refused = Refused::atopen,
         .error = EACCES},
        {.name = "a file in the way of the first temporary name",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0644);
                 const std::string first = firsttempname(f / "target.obj");
                 ASSERT_FALSE(first.empty());
                 f.file(first, "left over\n", 0600);
             },
         .mode = 0644,
         .owner = Owner::old,
         .seed = 0x5eed},
        {.name = "the kept file refused",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0644);
                 f.keep = idof(f / "target.obj");
             },
         .refused = Refused::atopen,
         .error = EPERM},
        {.name = "the kept file refused through a linked folder",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0644);
                 f.symlink("link", ".");
                 f.keep = idof(f / "target.obj");
             },
         .refused = Refused::atopen,
         .error = EPERM,
         .via = "link/"},
        {.name = "the kept file moved in while writing refused",
         .setup =
             [](Folder& f) {
                 f.file("target.obj", oldtext, 0644);
                 f.file("input.obj", "v 0 0 0\n", 0644);
                 f.keep = idof(f / "input.obj");
             },
         .refused = Refused::atcommit,
         .error = EPERM,
         .meanwhile =
             [](Folder& f) {
                 ASSERT_EQ(rename((f / "input.obj").c_str(), (f / "target.obj").c_str()), 0);
                 f.files["target.obj"] = f.files["input.obj"];
                 f.files.erase("input.obj");
             }},
        {.name = "a symbolic link named like the kept file replaced",
         .setup =
             [](Folder& f) {
                 f.file("input.obj", "v 0 0 0\n", 0644);
                 f.symlink("target.obj", "input.obj");
                 f.keep = idof(f / "input.obj");
             }},
    };
    for (size_t len = 249; len <= 255; ++len) {
        const std::string name = std::string(len - 4, 'n') + ".obj";
        cases.push_back({.name = "name of " + std::to_string(len) + " bytes",
                         .target = name,
                         .setup = [name](Folder& f) { f.file(name, oldtext, 0644); },
                         .mode = 0644,
                         .owner = Owner::old});
    }
    return cases;
}

// What the child saw, sent back through a pipe.
struct Outcome {
    enum Stage { done,
                 refusedatopen,
                 writefailed,
                 refusedatcommit,
                 cannotbecome } stage = done;
    int error = 0;
    bool unnamed = false;
};

// After setresuid the kernel makes the process undumpable, which shuts it
// out of its own /proc/self/fd and so out of the unnamed route; a program
// started by that user would not be.
bool become(const Identity& who)
{
    if (!who.drop)
        return true;
    return setgroups(who.groups.size(), who.groups.data()) == 0 && setresgid(who.gid, who.gid, who.gid) == 0 &&
           setresuid(who.uid, who.uid, who.uid) == 0 && prctl(PR_SET_DUMPABLE, 1) == 0;
}

// In the child: the whole replacement as `who`, with a pause after the
// write for the parent's `meanwhile`.
Outcome replace(const Identity& who, const std::string& path, const OutFileOptions& options, int toparent,
                int fromparent)
{
    Outcome o;
    if (!become(who)) {
        o.stage = Outcome::cannotbecome;
        return o;
    }
    OutFile out;
    if (!outopen(out, path, options)) {
        o.stage = Outcome::refusedatopen;
        o.error = errno;
        return o;
    }
    o.unnamed = out.unnamed;
    if (!outwrite(out, newtext.data(), newtext.size())) {
        o.stage = Outcome::writefailed;
        o.error = errno;
        outabort(out);
        return o;
    }
    char go = 'w';
    if (write(toparent, &go, 1) != 1 || read(fromparent, &go, 1) != 1)
        _exit(3);
    if (!outcommit(out)) {
        o.stage = Outcome::refusedatcommit;
        o.error = errno;
    }
    return o;
}

// The child tells the parent 'w' once it has written and waits for a byte
// back, then sends 'o' and its outcome; a child refused earlier sends only
// the latter.
Outcome runchild(const Case& c, Folder& folder, const std::string& path, const OutFileOptions& options)
{
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(up[0]);
        close(down[1]);
        const Outcome o = replace(folder.writer, path, options, up[1], down[0]);
        const char tag = 'o';
        _exit(write(up[1], &tag, 1) == 1 && write(up[1], &o, sizeof o) == sizeof o ? 0 : 2);
    }
    close(up[1]);
    close(down[0]);
    char tag = 0;
    if (read(up[0], &tag, 1) == 1 && tag == 'w') {
        if (c.meanwhile)
            c.meanwhile(folder);
        if (write(down[1], &tag, 1) != 1 || read(up[0], &tag, 1) != 1)
            tag = 0;
    }
    Outcome o;
    if (tag != 'o' || read(up[0], &o, sizeof o) != sizeof o)
        ADD_FAILURE() << "no outcome from the child";
    close(up[0]);
    close(down[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return o;
}

mode_t plainmode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

Outcome::Stage stageof(Refused refused)
{
    switch (refused) {
    case Refused::atopen:
        return Outcome::refusedatopen;
    case Refused::atcommit:
        return Outcome::refusedatcommit;
    default:
        return Outcome::done;
    }
}

// The folder after the run: the files the case made as they were (the
// target too when refused), the new file in the target's place otherwise,
// and nothing else.
void checkfolder(const Case& c, const Folder& folder)
{
    std::set<std::string> names(folder.links);
    for (const auto& [name, entry] : folder.files)
        names.insert(name);
    names.insert(c.target);
    const std::vector<std::string> expected(names.begin(), names.end());
    EXPECT_EQ(listdir(folder.path), expected);
    for (const auto& [name, entry] : folder.files) {
        if (name == c.target && c.refused == Refused::no)
            continue;
        const Entry now = entryof(folder / name);
        EXPECT_TRUE(now.text == entry.text) << name << " changed";
        EXPECT_EQ(now.mode, entry.mode) << name;
        EXPECT_EQ(now.owner, entry.owner) << name;
        EXPECT_EQ(now.group, entry.group) << name;
    }
    if (c.refused != Refused::no)
        return;
    struct stat st;
    ASSERT_EQ(lstat((folder / c.target).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readfile(folder / c.target), newtext);
    EXPECT_EQ(st.st_mode & 07777u, c.mode == plain ? plainmode() : c.mode);
    const auto old = folder.files.find(c.target);
    const bool keepsowner = c.owner == Owner::old && old != folder.files.end();
    const bool keepsgroup = c.owner != Owner::writer && old != folder.files.end();
    EXPECT_EQ(st.st_uid, keepsowner ? old->second.owner : folder.writer.uid);
    EXPECT_EQ(st.st_gid, keepsgroup ? old->second.group : folder.writer.gid);
}

// Files of other users, and writing as root, need the suite to run as root.
bool needsroot(const Case& c)
{
    return c.writer == Writer::root || c.othersfiles;
}

void runcase(const Case& c, const Route& route)
{
    SCOPED_TRACE(c.name + ", " + route.name);
    TempDir top;
    Folder folder{top / "folder", c.writer == Writer::root ? rootuser() : ordinaryuser(), {}, {}, {}};
    ASSERT_EQ(chmod(top.path.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.path.c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.path.c_str(), folder.writer.uid, folder.writer.gid), 0);
    c.setup(folder);
    OutFileOptions options;
    options.keep = folder.keep;
    options.namedonly = route.namedonly;
    options.nameseed = c.seed;
    const Outcome o = runchild(c, folder, folder / (c.via + c.target), options);
    chmod(folder.path.c_str(), 0755);
    EXPECT_EQ(o.stage, stageof(c.refused));
    EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
    if (c.refused != Refused::atopen) {
        EXPECT_EQ(o.unnamed, !route.namedonly);
    }
    checkfolder(c, folder);
}

struct Replacement : ::testing::Test {
    void SetUp() override
    {
        if (inchild([] { return become(ordinaryuser()) ? 0 : 1; }) != 0)
            GTEST_SKIP() << "cannot become uid " << ordinaryuser().uid;
    }
    // Every case of the table that needs root, or every one that does not.
    static void runcases(bool rootcases)
    {
        for (const Case& c : replacementcases())
            if (needsroot(c) == rootcases)
                for (const Route& route : routes)
                    runcase(c, route);
    }
};

}  // namespace

TEST_F(Replacement, KeepsAndRefusesAsARedirectionWould)
{
    runcases(false);
}

TEST_F(Replacement, RootReplacesWriteProtectedAndKeepsOwners)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give files to other users";
    runcases(true);
}

// What stands at the target's name: the thing itself, or a symbolic link
// to it, or a link to such a link.
struct Special {
    const char* name;
    mode_t type;
    dev_t device;
    int links;  // symbolic links from the target's name to the thing
};

// A socket's name stays after its descriptor is closed.
int makesocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
    return bound;
}

int makething(const std::string& path, const Special& s)
{
    if (s.type == S_IFDIR)
        return mkdir(path.c_str(), 0755);
    if (s.type == S_IFSOCK)
        return makesocket(path);
    return mknod(path.c_str(), s.type | 0666, s.device);
}

// The names the case made, each with the kind of file it is and the link's
// text or the device's number.
std::map<std::string, std::string> describe(const std::string& dir)
{
    std::map<std::string, std::string> found;
    for (const std::string& name : listdir(dir)) {
        struct stat st;
        const std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        std::string what = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_rdev);
        char to[PATH_MAX];
        const ssize_t len = readlink(path.c_str(), to, sizeof to);
        if (len > 0)
            what += " -> " + std::string(to, static_cast<size_t>(len));
        found[name] = what;
    }
    return found;
}

// A target that is neither a regular file nor a symbolic link is refused
// before anything is made, on both routes: a rename would put a plain file
// in the place of a named pipe or a device, and root's -o /dev/null would
// leave the system without one. A symbolic link to one of those, directly
// or through another link, is refused the same way: root's -o /dev/stdout
// would otherwise leave a plain file where the system's link was. Run
// in-process: the refusal does not depend on the user, and only root may
// make a device node (then /dev/null's own).
TEST(ReplacementOfSpecialFiles, RefusedAndLeftAsTheyWere)
{
    const Special specials[] = {
        {"a named pipe", S_IFIFO, 0, 0},
        {"a folder", S_IFDIR, 0, 0},
        {"a character device like /dev/null", S_IFCHR, makedev(1, 3), 0},
        {"a socket", S_IFSOCK, 0, 0},
        {"a link to a character device", S_IFCHR, makedev(1, 3), 1},
        {"a link to a named pipe", S_IFIFO, 0, 1},
        {"a link to a socket", S_IFSOCK, 0, 1},
        {"a link to a folder", S_IFDIR, 0, 1},
        {"a link to a link to a character device", S_IFCHR, makedev(1, 3), 2},
    };
    for (const Route& route : routes) {
        for (const Special& s : specials) {
            SCOPED_TRACE(std::string(route.name) + ", " + s.name);
            if (s.type == S_IFCHR && geteuid() != 0)
                continue;  // only root makes device nodes
            TempDir dir;
            const std::string target = dir / "picture.ppm";
            const std::string thing = s.links == 0 ? target : dir / "thing";
            ASSERT_EQ(makething(thing, s), 0) << std::strerror(errno);
            for (int link = s.links; link > 0; --link) {
                const std::string from = link == 1 ? target : dir / ("link" + std::to_string(link));
                const std::string to = link == s.links ? "thing" : "link" + std::to_string(link + 1);
                ASSERT_EQ(symlink(to.c_str(), from.c_str()), 0) << std::strerror(errno);
            }
            const std::map<std::string, std::string> before = describe(dir.path);
            OutFileOptions options;
            options.namedonly = route.namedonly;
            OutFile out;
            errno = 0;
            EXPECT_FALSE(outopen(out, target, options));
            EXPECT_EQ(errno, EPERM);
            EXPECT_FALSE(writefile(target, "P6\n", 3, options));
            struct stat st;
            ASSERT_EQ(stat(thing.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, s.type);
            EXPECT_EQ(st.st_rdev, s.device);
            EXPECT_EQ(describe(dir.path), before);
        }
    }
}
