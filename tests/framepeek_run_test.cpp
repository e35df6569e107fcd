// framepeek run as a program in a temporary folder: its command line, its
// streams and exit status, and what it does when a file cannot be read or
// written or memory runs out.
#include "framepeek_usage.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;
const std::vector<std::string> roadgear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};
const std::string emptycount = "0 vertices, 0 faces found.\n";

void makegear(const TempDir& dir)
{
    ASSERT_EQ(run(solidforge, roadgear, dir.path).status, 0);
}

}  // namespace

// Without an input name nothing is written: the picture and the copy would
// be ".ppm" and "copy" in the current folder, where files of those names
// may be someone else's.
TEST(Run, UsageThenTheDefaults)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        std::string out;
    };
    const std::string usage = std::string("Usage: ./bin/peek") + framepeekusagetail;
    const std::string status = " : Rotate Z 45 X 33 Y 0 Type 1\n";
    const Case cases[] = {
        {"no arguments: the usage text", {}, usage, status + emptycount},
        {"the -f forgotten", {"gear.obj"}, "", status + emptycount},
        {"-f standing last", {"-q", "-v", "-f"}, "", "Done!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "copy", "someone's notes");
        writetext(dir / ".ppm", "someone's picture");
        RunResult r = run(viewer, c.args, dir.path, {}, "./bin/peek");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{".ppm", "copy"}));
        EXPECT_EQ(readfile(dir / "copy"), "someone's notes");
        EXPECT_EQ(readfile(dir / ".ppm"), "someone's picture");
    }
}

TEST(Run, CommandLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
        std::string argv0 = "";
    };
    const std::string tail = "\n" + emptycount;
    const Case cases[] = {
        {"a file name", {"-f", "cube.obj"}, "cube.obj : Rotate Z 45 X 33 Y 0 Type 1" + tail},
        {"whole degrees", {"-z", "-30", "-x", "10.9", "-y", "abc"}, " : Rotate Z -30 X 10 Y 0 Type 1" + tail},
        {"six digits", {"-z", "123456789", "-x", "1e3"}, " : Rotate Z 1.23457e+08 X 1 Y 0 Type 1" + tail},
        {"wire last", {"-render", "-wire"}, " : Rotate Z 45 X 33 Y 0 Type 2" + tail},
        {"render last", {"-wire", "-render"}, " : Rotate Z 45 X 33 Y 0 Type 3" + tail},
        {"a value is an argument too", {"-x", "-wire"}, " : Rotate Z 45 X 0 Y 0 Type 2" + tail},
        {"a later value wins", {"-y", "7", "-y", "8"}, " : Rotate Z 45 X 33 Y 8 Type 1" + tail},
        {"exact texts only", {"-Q", "-WIRE", "--f", "x", "-z5"}, " : Rotate Z 45 X 33 Y 0 Type 1" + tail},
        {"quiet", {"-q"}, ""},
        {"quiet and verbose", {"-v", "-q"}, "Done!\n"},
        {"a value option last", {"-wire", "-z"}, " : Rotate Z 45 X 33 Y 0 Type 2" + tail},
        {"-f last", {"-f"}, " : Rotate Z 45 X 33 Y 0 Type 1" + tail},
        {"the program's name is scanned", {"-f", "cube.obj"}, "cube.obj : Rotate Z 45 X 33 Y 0 Type 3" + tail, "-render"},
        {"perspective changes no line", {"-p", "10", "-p", "abc"}, " : Rotate Z 45 X 33 Y 0 Type 1" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "cube.obj", "");
        RunResult r = run(viewer, c.args, dir.path, {}, c.argv0);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(Run, FileNameThatIsAnOption)
{
    TempDir dir;
    RunResult r = run(viewer, {"-f", "-v"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Cannot read -v\n");
    EXPECT_EQ(r.out, "-v : Rotate Z 45 X 33 Y 0 Type 1\n" + emptycount + "Done!\n");
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{});
}

// The run goes on as for an empty mesh and ends with status 1, but leaves
// the picture and the copy of the last good run exactly as they were.
TEST(Run, InputThatCannotBeRead)
{
    struct Case {
        const char* name;
        std::string input;
        bool directory;  // a folder stands where the input was
    };
    const Case cases[] = {
        {"moved away", "gear.obj", false},
        {"a folder", "gear.obj", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-wire", "-q"}, dir.path).status, 0);
        const std::string image = readfile(dir / "gear.ppm");
        const std::string copy = readfile(dir / "copygear.obj");
        ASSERT_EQ(std::rename((dir / "gear.obj").c_str(), (dir / "kept.obj").c_str()), 0);
        if (c.directory) {
            ASSERT_EQ(mkdir((dir / c.input).c_str(), 0755), 0);
        }
        RunResult r = run(viewer, {"-f", c.input, "-wire", "-v"}, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error : Cannot read " + c.input + "\n");
        EXPECT_EQ(r.out, c.input + " : Rotate Z 45 X 33 Y 0 Type 2\n" + emptycount + "Done!\n");
        EXPECT_TRUE(readfile(dir / "gear.ppm") == image);
        EXPECT_TRUE(readfile(dir / "copygear.obj") == copy);
        const std::vector<std::string> left = {"copygear.obj", c.input, "gear.ppm", "kept.obj"};
        EXPECT_EQ(listdir(dir.path), c.directory ? left : (std::vector<std::string>{"copygear.obj", "gear.ppm", "kept.obj"}));
    }
}

// The kernel refuses the read itself, after the open succeeded: nothing is
// written, so no output is even tried.
TEST(Run, ReadErrorAfterOpening)
{
    TempDir dir;
    RunResult r = run(viewer, {"-f", "/proc/self/mem", "-q"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Cannot read /proc/self/mem\n");
    EXPECT_EQ(r.out, "");
}

// An input without end is read up to its bound and no further (/dev/zero,
// one endless line, to the longest line): the run
// ends with one line and writes nothing, not even beside the device. (Its
// memory under a limit is the loader tests' concern; the sanitizers' own
// reservations would not fit under one here.)
TEST(Run, EndlessInput)
{
    TempDir dir;
    writetext(dir / "picture.ppm", "the old picture");
    const bool stray = exists("/dev/.ppm");
    RunLimits limits;
#if !defined(__SANITIZE_ADDRESS__)
    // What is kept of the input does not grow with it. (The sanitizer's
    // shadow memory needs more address space than any limit would leave, so
    // its builds check the run's ending alone.)
    limits.memory = 512ll << 20;
#endif
    RunResult r = run(viewer, {"-f", "/dev/zero", "-o", "picture.ppm"}, dir.path, limits);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Cannot read a line of more than 64 MiB in /dev/zero\n");
    EXPECT_EQ(r.out, "/dev/zero : Rotate Z 45 X 33 Y 0 Type 1\n");
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"picture.ppm"});
    EXPECT_EQ(readfile(dir / "picture.ppm"), "the old picture");
    EXPECT_EQ(exists("/dev/.ppm"), stray);
}

namespace {

constexpr off_t longest = off_t{64} << 20;

// A triangle with a comment line of `length` bytes between its vertices
// and its face: "#" and NUL bytes, a hole that takes no room on the disk.
void writewithline(const std::string& path, off_t length)
{
    const std::string head = "v 0 0 0\nv 50 0 0\nv 0 50 0\n#", tail = "\nf 1 2 3\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(head.data(), 1, head.size(), f), head.size());
    ASSERT_EQ(fseeko(f, length - 1, SEEK_CUR), 0);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
    ASSERT_EQ(std::fclose(f), 0);
}

}  // namespace

// A line of up to 64 MiB is read as any other; one byte more ends the run
// with one line, nothing written, by both rules, from a file and from a
// pipe.
TEST(Run, LongestLine)
{
    struct Case {
        const char* name;
        off_t length;
        bool piped;
    };
    const Case cases[] = {
        {"just under", longest - 1, false},
        {"at the bound", longest, false},
        {"over", longest + 1, false},
        {"at the bound, piped", longest, true},
        {"over, piped", longest + 1, true},
    };
    for (const Case& c : cases) {
        for (bool standard : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (standard ? ", -std" : ""));
            TempDir dir;
            writewithline(dir / "long.obj", c.length);
            std::vector<std::string> args = {"-f", c.piped ? "/dev/stdin" : "long.obj", "-q", "-o", "long.ppm", "-nocopy"};
            if (standard)
                args.push_back("-std");
            const std::string command = c.piped ? "cat long.obj | '" + viewer + "'" : "'" + viewer + "'";
            std::string line;
            for (const std::string& a : args)
                line += " '" + a + "'";
            RunResult r = run("/bin/sh", {"-c", command + line}, dir.path);
            if (c.length <= longest) {
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_EQ(readfile(dir / "long.ppm").size(), 1440015u);
            } else {
                const std::string name = c.piped ? "/dev/stdin" : "long.obj";
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.err, "Error : Cannot read a line of more than 64 MiB in " + name + "\n");
                EXPECT_FALSE(exists(dir / "long.ppm"));
            }
        }
    }
}

TEST(Run, ImageNameTakenByAFolder)
{
    TempDir dir;
    makegear(dir);
    ASSERT_EQ(mkdir((dir / "gear.ppm").c_str(), 0755), 0);
    RunResult r = run(viewer, {"-f", "gear.obj", "-q"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Cannot write gear.ppm\n");
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    EXPECT_EQ(listdir(dir / "gear.ppm"), std::vector<std::string>{});
}

// An output whose path names the input file itself (the same device and
// inode, however the path gets there) is one that cannot be written: the
// input stays whole and the other output is written as usual.
TEST(Run, OutputThatIsTheInput)
{
    struct Case {
        const char* name;
        std::string input;  // the name given to -f
        std::string link;   // a symbolic link "copy" in the current folder to this, if any
        int status;
        std::string err;
        std::vector<std::string> written;  // outputs that must be there afterwards
    };
    TempDir models;
    const std::string abs = models / "a.obj";
    const Case cases[] = {
        {"the picture's name is the input's", "model.ppm", "", 1, "Error : Cannot write model.ppm\n", {"copymodel.ppm"}},
        {"the copy reaches the input through a link", abs, "/", 0, "Warning : Cannot write copy" + abs + "\n", {models / "a.ppm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        const std::string input = c.input[0] == '/' ? c.input : dir / c.input;
        ASSERT_EQ(std::rename((dir / "gear.obj").c_str(), input.c_str()), 0);
        const std::string before = readfile(input);
        if (!c.link.empty()) {
            ASSERT_EQ(symlink(c.link.c_str(), (dir / "copy").c_str()), 0);
        }
        RunResult r = run(viewer, {"-f", c.input, "-q"}, dir.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(readfile(input) == before);
        for (const std::string& out : c.written)
            EXPECT_TRUE(exists(out[0] == '/' ? out : dir / out)) << out;
    }
}

// The copy is written before the picture, so a picture named as the copy
// (the same entry of the same folder, however the path gets there) would
// replace the copy just written: the run is refused before anything is
// printed, read or written, and the old copy stays. Without a copy, or
// under another name, the picture is written.
TEST(Run, PictureThatIsTheCopy)
{
    struct Case {
        const char* name;
        std::string input;              // the name given to -f, a file of the gear's lines
        std::vector<std::string> args;  // after -f input -q
        std::string err;                // "": the run goes through
        std::string picture;            // with no error, where the picture is
    };
    const Case cases[] = {
        {"-o the copy's name", "m.ppm", {"-o", "copym.ppm"}, "Error : Cannot write copym.ppm\n", ""},
        {"-o another path to it", "m.ppm", {"-o", "./copym.ppm"}, "Error : Cannot write ./copym.ppm\n", ""},
        {"-o through a link to the folder", "m.ppm", {"-o", "sub/up/copym.ppm"}, "Error : Cannot write sub/up/copym.ppm\n", ""},
        {"traced, still nothing printed", "m.ppm", {"-v", "-o", "copym.ppm"}, "Error : Cannot write copym.ppm\n", ""},
        {"the input in a folder", "models/m.png", {"-o", "copymodels/m.png"}, "Error : Cannot write copymodels/m.png\n", ""},
        {"the name escaped", "m\t.ppm", {"-o", "copym\t.ppm"}, "Error : Cannot write copym\\t.ppm\n", ""},
        {"-nocopy: the name is free", "m.ppm", {"-nocopy", "-o", "copym.ppm"}, "", "copym.ppm"},
        {"another letter case is another file", "m.ppm", {"-o", "copym.PPM"}, "", "copym.PPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        for (const char* folder : {"models", "copymodels", "sub"})
            ASSERT_EQ(mkdir((dir / folder).c_str(), 0755), 0);
        ASSERT_EQ(symlink("..", (dir / "sub/up").c_str()), 0);
        ASSERT_EQ(std::rename((dir / "gear.obj").c_str(), (dir / c.input).c_str()), 0);
        const std::string input = readfile(dir / c.input);
        const std::string copy = dir / ("copy" + c.input);
        writetext(copy, "the old copy");
        const std::vector<std::string> top = listdir(dir.path);
        std::vector<std::string> args = {"-f", c.input, "-q"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run(viewer, args, dir.path);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(readfile(dir / c.input) == input);
        const bool nocopy = c.args[0] == "-nocopy";
        EXPECT_EQ(readfile(copy) == "the old copy", !c.err.empty());
        if (c.err.empty()) {
            EXPECT_EQ(readfile(dir / c.picture).substr(0, 15), "P6\n800 600\n255\n");
            EXPECT_EQ(readfile(copy).substr(0, 2), nocopy ? "P6" : "v ");
        } else {
            EXPECT_EQ(listdir(dir.path), top);
            EXPECT_EQ(listdir(dir / "copymodels").size(), c.input.find('/') == std::string::npos ? 0u : 1u);
        }
    }
}

// A name shown in an error or warning line keeps the line one line: its
// control characters escaped (geomesh_shownvalue_test.cpp has the rules),
// and a name without them as it stands, a backslash included. The status
// line on standard output shows the name as given.
TEST(Run, ErrorLinesShowNamesEscaped)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"an input that is not there", {"-f", "no\nsuch.obj", "-q"}, 1, "Error : Cannot read no\\nsuch.obj\n"},
        {"a backslash alone", {"-f", "no\\nsuch.obj", "-q"}, 1, "Error : Cannot read no\\nsuch.obj\n"},
        {"an endless line", {"-f", "ze\x1bro", "-q"}, 1, "Error : Cannot read a line of more than 64 MiB in ze\\x1bro\n"},
        {"a picture that cannot be written", {"-f", "gear.obj", "-q", "-nocopy", "-o", "no\rne/g.ppm"}, 1, "Error : Cannot write no\\rne/g.ppm\n"},
        {"a copy that cannot be written", {"-f", "mod\nels/gear.obj", "-q"}, 0, "Warning : Cannot write copymod\\nels/gear.obj\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        ASSERT_EQ(mkdir((dir / "mod\nels").c_str(), 0755), 0);
        writetext(dir / "mod\nels/gear.obj", readfile(dir / "gear.obj"));
        ASSERT_EQ(symlink("/dev/zero", (dir / "ze\x1bro").c_str()), 0);
        RunResult r = run(viewer, c.args, dir.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// A file-size limit stands in for a full disk: what stood there before
// survives whole, and no temporary file is left behind.
TEST(Run, FullDiskKeepsTheOldFiles)
{
    struct Case {
        const char* name;
        long long limit;
        bool copyfits;
        std::string err;
    };
    const Case cases[] = {
        {"the copy fits", 100000, true, "Error : Cannot write gear.ppm\n"},
        {"nothing fits", 1000, false, "Warning : Cannot write copygear.obj\nError : Cannot write gear.ppm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir);
        writetext(dir / "gear.ppm", "the old picture");
        writetext(dir / "copygear.obj", "the old copy");
        RunResult r = run(viewer, {"-f", "gear.obj", "-q"}, dir.path, {c.limit});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readfile(dir / "gear.ppm"), "the old picture");
        std::string copy = readfile(dir / "copygear.obj");
        EXPECT_EQ(copy == "the old copy", !c.copyfits);
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    }
}

// "copy" goes in front of the whole name, so a directory part takes the
// copy into a folder that normally does not exist.
TEST(Run, InputInAnotherFolder)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "models").c_str(), 0755), 0);
    ASSERT_EQ(run(solidforge, roadgear, dir / "models").status, 0);
    RunResult r = run(viewer, {"-f", "models/gear.obj", "-q"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Warning : Cannot write copymodels/gear.obj\n");
    EXPECT_EQ(readfile(dir / "models/gear.ppm").size(), 1440015u);
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"models"});

    ASSERT_EQ(mkdir((dir / "copymodels").c_str(), 0755), 0);
    r = run(viewer, {"-f", "models/gear.obj", "-q"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listdir(dir / "copymodels"), std::vector<std::string>{"gear.obj"});
}

// A face naming no filled vertex is carried by the copy and traced, but
// draws nothing: the picture is that of the good faces alone.
TEST(Run, FacesNamingNoVertex)
{
    const std::string points = "v 10.5 10.5 0\nv 40.5 10.5 0\nv 10.5 40.5 0\nv 1 2\n";
    const std::string good = "f 1 2 3\nf 3 2 1\n";
    const std::string bad = "f 0 1 2\nf 1 2 4\nf -1 2 3\nf 2 3 2147483647\nf 3 -2147483648 1\n";
    TempDir dir;
    writetext(dir / "good.obj", points + good);
    writetext(dir / "bad.obj", points + bad + good);
    ASSERT_EQ(run(viewer, {"-f", "good.obj", "-wire"}, dir.path).status, 0);
    RunResult r = run(viewer, {"-f", "bad.obj", "-wire", "-v"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string traced = "0\n1\n-1\n2\n3\n1\n3\nDone!\n";
    ASSERT_GE(r.out.size(), traced.size());
    EXPECT_EQ(r.out.substr(r.out.size() - traced.size()), traced);
    EXPECT_NE(r.out.find("4 vertices, 7 faces found.\n"), std::string::npos);
    EXPECT_TRUE(readfile(dir / "bad.ppm") == readfile(dir / "good.ppm"));
    const std::string copy = readfile(dir / "copybad.obj");
    EXPECT_EQ(copy.substr(copy.find("f ")), bad + good);
}

// Lines with fewer than three spaces are counted but leave no record: the
// copy holds only the records filled.
TEST(Run, RecordsCountedButNotFilled)
{
    TempDir dir;
    writetext(dir / "short.obj", "v 10 20 150\nv 4 5\nf 1 1 1\nf 1 2\n");
    RunResult r = run(viewer, {"-f", "short.obj", "-z", "0", "-x", "0", "-y", "0"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "short.obj : Rotate Z 0 X 0 Y 0 Type 1\n2 vertices, 2 faces found.\n");
    EXPECT_EQ(readfile(dir / "copyshort.obj"), "v 11 22 150\nf 1 1 1\n");
}

TEST(Run, PerspectiveZeroIsNoCorrection)
{
    for (const char* distance : {"0", "abc", "-0"}) {
        SCOPED_TRACE(distance);
        TempDir dir;
        writetext(dir / "p.obj", "v 10 20 150\nv -4 8 -300\nf 1 2 1\n");
        RunResult r = run(viewer, {"-f", "p.obj", "-z", "0", "-x", "0", "-y", "0", "-p", distance, "-q"}, dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readfile(dir / "copyp.obj"), "v 10 20 150\nv -4 8 -300\nf 1 2 1\n");
        EXPECT_EQ(readfile(dir / "p.ppm").size(), 1440015u);
    }
}

// Three million "v" and "f" lines take 12 MB of file but 120 MB of store.
TEST(Run, OutOfMemory)
{
    TempDir dir;
    std::string lines;
    for (int i = 0; i < 3000000; ++i)
        lines += "v\nf\n";
    writetext(dir / "big.obj", lines);
    RunLimits limits;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory needs more address space than any
    // limit would leave; its own allocation ceiling stands in, and its
    // warnings about it go to a log of their own.
    TempDir log;
    const std::string options = "allocator_may_return_null=1:max_allocation_size_mb=40:log_path=" + log / "asan";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
    limits.memory = 64 << 20;
#endif
    RunResult r = run(viewer, {"-f", "big.obj"}, dir.path, limits);
#if defined(__SANITIZE_ADDRESS__)
    unsetenv("ASAN_OPTIONS");  // the cases that follow in this process run without the ceiling
#endif
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Out of memory\n");
    EXPECT_EQ(r.out, "big.obj : Rotate Z 45 X 33 Y 0 Type 1\n3000000 vertices, 3000000 faces found.\n");
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"big.obj"});
}
