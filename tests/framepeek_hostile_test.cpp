// framepeek against hostile input and faults: files that are no object file,
// numbers at the edges of double and int, a disk that fills up at the last
// byte, a folder where the copy goes, and every cut-off piece of a good file.
// Each run must end, say what went wrong, and leave every file either whole
// and new or exactly as it was.
#include "copyfile.h"
#include "framepeek_stepping.h"
#include "framepeek_loadcase.h"
#include "loader.h"
#include "mesh.h"
#include "outfile.h"
#include "polar.h"
#include "raster.h"
#include "scene.h"
#include "settings.h"
#include "testutil.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace framepeek;

struct Hostile : LoadCase {};

namespace {

using namespace std::string_literals;

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;
const std::string& header = ppmheader;
constexpr size_t imagesize = 1440015;

// Every angle 0 and no perspective: what is read is, to the last few bits,
// what is drawn.
const std::vector<std::string> flat = {"-z", "0", "-x", "0", "-y", "0", "-p", "0"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The picture of no mesh at all under the same options, from an empty file.
std::string emptypicture(const std::vector<std::string>& options)
{
    TempDir dir;
    writetext(dir / "empty.obj", "");
    run(viewer, with(options, {"-f", "empty.obj", "-q"}), dir.path);
    return readfile(dir / "empty.ppm");
}

std::string cream()
{
    std::string image = header;
    for (int i = 0; i < 800 * 600; ++i)
        image += "\xff\xff\xc0";
    return image;
}

std::string format(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The copy file the viewer should write for `text` (vertex lines of three
// numbers, face lines kept as they stand) under `options`: each point
// turned and corrected as the loader does it, printed as %.6g.
std::string expectedcopy(const std::string& text, const std::vector<std::string>& options)
{
    double rotz = 45, rotx = 33, roty = 0, perspective = 1500;
    for (size_t i = 0; i + 1 < options.size(); ++i) {
        const char* v = options[i + 1].c_str();
        if (options[i] == "-z")
            rotz = std::atoi(v);
        if (options[i] == "-x")
            rotx = std::atoi(v);
        if (options[i] == "-y")
            roty = std::atoi(v);
        if (options[i] == "-p")
            perspective = std::atof(v);
    }
    std::string points, facelines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line[0] == 'f') {
            facelines += line + "\n";
            continue;
        }
        std::istringstream fields(line.substr(2));
        std::string x, y, z;
        fields >> x >> y >> z;
        Vertex r = rotate(std::atof(x.c_str()), std::atof(y.c_str()), std::atof(z.c_str()), rotz, rotx, roty);
        r = persp(perspective, r.x, r.y, r.z);
        points += "v " + format(r.x) + " " + format(r.y) + " " + format(r.z) + "\n";
    }
    return points + facelines;
}

void makegear(const std::string& dir)
{
    ASSERT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}, dir).status, 0);
}

}  // namespace

// The limit falls on the copy's last byte, between the two files, and on
// the picture's last byte. Each file is then either the complete new one or
// the good one an earlier run left, never a piece of the new one.
TEST_F(Hostile, FullDiskAtTheLastByte)
{
    TempDir fresh;
    makegear(fresh.path);
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-q", "-z", "20"}, fresh.path).status, 0);
    const std::string newcopy = readfile(fresh / "copygear.obj");
    const std::string newimage = readfile(fresh / "gear.ppm");
    const long long copysize = static_cast<long long>(newcopy.size());
    ASSERT_GT(copysize, 1000);

    struct Case {
        const char* name;
        long long limit;
        bool copywritten, imagewritten;
        std::string err;
    };
    const std::string noimage = "Error : Cannot write gear.ppm\n";
    const Case cases[] = {
        {"one byte short of the copy", copysize - 1, false, false, "Warning : Cannot write copygear.obj\n" + noimage},
        {"the copy just fits", copysize, true, false, noimage},
        {"one byte short of the picture", static_cast<long long>(imagesize) - 1, true, false, noimage},
        {"the picture just fits", static_cast<long long>(imagesize), true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makegear(dir.path);
        ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-q", "-z", "10"}, dir.path).status, 0);
        const std::string oldcopy = readfile(dir / "copygear.obj");
        const std::string oldimage = readfile(dir / "gear.ppm");
        ASSERT_NE(oldcopy, newcopy);
        ASSERT_TRUE(oldimage != newimage);

        RunResult r = run(viewer, {"-f", "gear.obj", "-q", "-z", "20"}, dir.path, {.filesize = c.limit});
        EXPECT_EQ(r.status, c.imagewritten ? 0 : 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(readfile(dir / "copygear.obj") == (c.copywritten ? newcopy : oldcopy));
        EXPECT_TRUE(readfile(dir / "gear.ppm") == (c.imagewritten ? newimage : oldimage));
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    }
}

// The copy's failure is only a warning: the picture is still drawn whole.
TEST_F(Hostile, CopyNameTakenByAFolder)
{
    TempDir fresh, dir;
    makegear(fresh.path);
    makegear(dir.path);
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-q"}, fresh.path).status, 0);
    ASSERT_EQ(mkdir((dir / "copygear.obj").c_str(), 0755), 0);
    RunResult r = run(viewer, {"-f", "gear.obj"}, dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "gear.obj : Rotate Z 45 X 33 Y 0 Type 1\n120 vertices, 240 faces found.\n");
    EXPECT_EQ(r.err, "Warning : Cannot write copygear.obj\n");
    EXPECT_TRUE(readfile(dir / "gear.ppm") == readfile(fresh / "gear.ppm"));
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    EXPECT_TRUE(listdir(dir / "copygear.obj").empty());
}

// Files no producer of object files would write. None holds a face, so the
// picture is that of no mesh.
TEST_F(Hostile, FilesThatAreNoObjectFile)
{
    const size_t big = 50u << 20;
    struct Case {
        const char* name;
        std::string text;
        const char* counts;
        std::string copy;
    };
    const Case cases[] = {
        {"NUL bytes only", std::string(1u << 20, '\0'), "0 vertices, 0 faces found.\n", ""},
        {"NUL bytes before each line", "\0\n\0v 1 2 3\n\0f 1 1 1\n\0"s, "0 vertices, 0 faces found.\n", ""},
        {"a 50 MB comment without a newline", "# <object " + std::string(big, 'x'), "0 vertices, 0 faces found.\n", ""},
        {"a 50 MB number without a newline", "v 1 2 0." + std::string(big, '3'), "1 vertices, 0 faces found.\n",
         "v 1 2 0.333333\n"},
    };
    const std::string empty = emptypicture(flat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "in.obj", c.text);
        RunResult r = run(viewer, with(flat, {"-f", "in.obj", "-wire"}), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "in.obj : Rotate Z 0 X 0 Y 0 Type 2\n" + std::string(c.counts));
        EXPECT_EQ(readfile(dir / "copyin.obj"), c.copy);
        const std::string image = readfile(dir / "in.ppm");
        if (c.copy.empty())
            EXPECT_TRUE(image == empty);
        else
            EXPECT_EQ(image.size(), imagesize);
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copyin.obj", "in.obj", "in.ppm"}));
    }
}

// A face line that ends the file without a newline and whose last index has
// 50 MB of digits: atoi's saturated long, cut to an int, names no vertex.
TEST_F(Hostile, FiftyMegabyteIndex)
{
    TempDir dir;
    const std::string points = "v 10.5 10.5 0\nv 40.5 10.5 0\nv 10.5 40.5 0\n";
    writetext(dir / "in.obj", points + "f 1 2 " + std::string(50u << 20, '9'));
    writetext(dir / "points.obj", points);
    RunResult r = run(viewer, with(flat, {"-f", "in.obj", "-q", "-wire"}), dir.path);
    ASSERT_EQ(run(viewer, with(flat, {"-f", "points.obj", "-q", "-wire"}), dir.path).status, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string copy = readfile(dir / "copyin.obj");
    EXPECT_EQ(copy, readfile(dir / "copypoints.obj") + "f 1 2 " + std::to_string(static_cast<int>(std::atol("99999999999999999999"))) + "\n");
    EXPECT_TRUE(readfile(dir / "in.ppm") == readfile(dir / "points.ppm"));
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copyin.obj", "copypoints.obj", "in.obj", "in.ppm", "points.obj", "points.ppm"}));
}

// A million faces, each naming at least one vertex that is not there: none
// is drawn, every one is carried by the copy as read.
TEST_F(Hostile, MillionFacesNamingNoVertex)
{
    const std::string points = "v 10 10 0\nv 20 10 0\nv 10 20 0\n";
    const char* const bad[] = {"0 1 2", "1 2 4", "-1 2 3", "2 3 2147483647", "3 -2147483648 1", "4 4 4", "1 0 3", "-3 -2 -1"};
    std::string text = points;
    for (int i = 0; i < 1000000; ++i)
        text += std::string("f ") + bad[i % 8] + "\n";
    TempDir dir;
    writetext(dir / "bad.obj", text);
    writetext(dir / "points.obj", points);
    ASSERT_EQ(run(viewer, with(flat, {"-f", "points.obj", "-q", "-wire"}), dir.path).status, 0);
    RunResult r = run(viewer, with(flat, {"-f", "bad.obj", "-wire"}), dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "bad.obj : Rotate Z 0 X 0 Y 0 Type 2\n3 vertices, 1000000 faces found.\n");
    EXPECT_TRUE(readfile(dir / "copybad.obj") == readfile(dir / "copypoints.obj") + text.substr(points.size()));
    EXPECT_TRUE(readfile(dir / "bad.ppm") == readfile(dir / "points.ppm"));
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"bad.obj", "bad.ppm", "copybad.obj", "copypoints.obj", "points.obj", "points.ppm"}));
}

// Coordinates at and beyond the largest double. A point that far out turns
// into infinities and NaNs on its way through the polar form, so no edge
// that touches it sets a pixel; edges between sound corners are drawn as
// usual, in the front colour, since the face's area is then NaN.
TEST_F(Hostile, CoordinatesAtTheEdgesOfDouble)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string text;
        bool firstedge;  // only the edge between vertices 1 and 2 is drawn
    };
    const Case cases[] = {
        {"1e308 corners", flat, "v 1e308 0 0\nv 0 -1e308 0\nv 1e308 1e308 1e308\nf 1 2 3\nf 3 2 1\n", false},
        {"1e308 corners in the default view", {}, "v 1e308 0 0\nv 0 -1e308 0\nv -1e308 1e308 -1e308\nf 1 2 3\n", false},
        {"infinite and NaN corners", flat, "v inf 0 0\nv 0 nan 0\nv -inf inf 0\nv 0 0 -nan\nf 1 2 3\nf 4 1 2\n", false},
        {"a corner at -1e308", flat, "v 10.5 10.5 0\nv 40.5 20.5 0\nv -1e308 0 0\nf 1 2 3\n", true},
        {"a corner at 1e308 above", flat, "v 10.5 10.5 0\nv 40.5 20.5 0\nv 10.5 10.5 1e308\nf 1 2 3\n", true},
        {"a NaN corner", flat, "v 10.5 10.5 0\nv 40.5 20.5 0\nv 0 nan 0\nf 1 2 3\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "in.obj", c.text);
        RunResult r = run(viewer, with(c.options, {"-f", "in.obj", "-q", "-render"}), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readfile(dir / "copyin.obj"), expectedcopy(c.text, c.options));
        std::string want = emptypicture(with(c.options, {"-render"}));
        if (c.firstedge) {
            Vertex a = rotate(10.5, 10.5, 0, 0, 0, 0), b = rotate(40.5, 20.5, 0, 0, 0, 0);
            paintline(want, a.x, a.y, b.x, b.y, {0, 0, 255});
        }
        EXPECT_TRUE(readfile(dir / "in.ppm") == want);
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copyin.obj", "in.obj", "in.ppm"}));
    }
}

// Perspective distances that make the correction degenerate. NaN and the
// infinities make every point, the grid's included, a NaN. A distance of
// -1e-300 scales a point by about -z * 1e300: the turns leave rounding noise
// of 1e-14 in the z of every grid point, which is enough to throw each one
// beyond 1e280, and the lines between them all pass far from the frame.
// Either way the picture is the bare background.
TEST_F(Hostile, PerspectiveAtTheEdges)
{
    const std::string text = "v 10 20 150\nv 20 20 150\nv 10 30 150\nf 1 2 3\nf 3 2 1\n";
    for (const char* distance : {"-1e-300", "nan", "inf", "-inf"}) {
        SCOPED_TRACE(distance);
        const std::vector<std::string> options = {"-z", "0", "-x", "0", "-y", "0", "-p", distance};
        TempDir dir;
        writetext(dir / "in.obj", text);
        RunResult r = run(viewer, with(options, {"-f", "in.obj", "-wire"}), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "in.obj : Rotate Z 0 X 0 Y 0 Type 2\n3 vertices, 2 faces found.\n");
        EXPECT_EQ(readfile(dir / "copyin.obj"), expectedcopy(text, options));
        EXPECT_TRUE(readfile(dir / "in.ppm") == cream());
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copyin.obj", "in.obj", "in.ppm"}));
    }
    // The far points as the correction's formula gives them.
    EXPECT_EQ(expectedcopy("v 10 20 150\n", {"-z", "0", "-x", "0", "-y", "0", "-p", "-1e-300"}),
              "v -1.5e+303 -3e+303 150\n");
}

// Angles at the ends of int, and one beyond it that atoi cuts to an int:
// the status line shows them as read, and the run draws and writes as usual.
TEST_F(Hostile, AnglesAtTheEdgesOfInt)
{
    struct Case {
        std::vector<std::string> options;
        const char* status;
    };
    const Case cases[] = {
        {{"-z", "2147483647"}, "Rotate Z 2.14748e+09 X 33 Y 0"},
        {{"-x", "-2147483648"}, "Rotate Z 45 X -2.14748e+09 Y 0"},
        {{"-y", "99999999999"}, "Rotate Z 45 X 33 Y 1.21575e+09"},
        {{"-z", "-2147483648", "-x", "2147483647", "-y", "-99999999999"}, "Rotate Z -2.14748e+09 X 2.14748e+09 Y -1.21575e+09"},
    };
    TempDir gear;
    makegear(gear.path);
    const std::string text = readfile(gear / "gear.obj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TempDir dir;
        writetext(dir / "gear.obj", text);
        RunResult r = run(viewer, with(c.options, {"-f", "gear.obj", "-wire"}), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "gear.obj : " + std::string(c.status) + " Type 2\n120 vertices, 240 faces found.\n");
        EXPECT_EQ(readfile(dir / "copygear.obj"), expectedcopy(text, c.options));
        const std::string image = readfile(dir / "gear.ppm");
        EXPECT_EQ(image.size(), imagesize);
        EXPECT_EQ(image.substr(0, header.size()), header);
        EXPECT_NE(image.find("\x80\x80\x80"), std::string::npos);                  // a grey grid line
        EXPECT_NE(image.find(std::string("\x00\x00\xff", 3)), std::string::npos);  // a blue marker
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    }
}

namespace {

// What another process does to the input while the viewer reads it: a size
// to cut the file to, every millisecond, starting a little after the viewer
// does, until the list ends.
struct Meddling {
    const char* name;
    std::vector<double> sizes;  // fractions of the file's length, in turn
};

void pause(long nanoseconds)
{
    timespec t = {0, nanoseconds};
    nanosleep(&t, nullptr);
}

// A process of its own that cuts the file: a second thread would share the
// allocator with the fork that starts the viewer.
pid_t meddle(const std::string& path, off_t size, const Meddling& m)
{
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        pause(20000000);
        for (double part : m.sizes) {
            if (ftruncate(fd, static_cast<off_t>(part * static_cast<double>(size))) != 0)
                _exit(1);
            pause(1000000);
        }
        _exit(0);
    }
    close(fd);
    return pid;
}

// The copy, but for its last line (which a cut may have shortened), is the
// front of the copy of the whole file.
bool frontofwhole(const std::string& copy, const std::string& whole)
{
    size_t last = copy.empty() ? 0 : copy.rfind('\n', copy.size() - 2) + 1;
    return copy.empty() || (copy.back() == '\n' && whole.compare(0, last, copy, 0, last) == 0);
}

size_t linesbeginning(const std::string& text, char first)
{
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
        n += text[at] == first;
    return n;
}

}  // namespace

// The input shrinks, or shrinks and grows back with zero bytes, while the
// viewer counts and parses it. However the cuts fall, the run ends by
// itself with its messages: the lines it could read, its count line, the
// copy of those lines and the picture.
TEST_F(Hostile, InputThatChangesWhileRead)
{
    TempDir gear;
    ASSERT_EQ(run(solidforge, {"gear", "-w", "200", "-d", "200", "-h", "50", "-t", "3000", "-fv", "62", "-s", "20"}, gear.path).status, 0);
    const std::string text = readfile(gear / "gear.obj");
    ASSERT_EQ(run(viewer, {"-f", "gear.obj", "-q", "-wire"}, gear.path).status, 0);
    const std::string whole = readfile(gear / "copygear.obj");
    std::vector<double> down, flicker;
    for (int i = 99; i >= 0; --i)
        down.push_back(i / 100.0);
    for (int i = 0; i < 100; ++i)
        flicker.push_back(i % 2 ? 1.0 : 0.3);
    const Meddling cases[] = {{"shrinks to nothing", down}, {"cut to a third and grown back", flicker}};
    for (const Meddling& m : cases) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        writetext(dir / "gear.obj", text);
        pid_t meddler = meddle(dir / "gear.obj", static_cast<off_t>(text.size()), m);
        RunResult r = run(viewer, {"-f", "gear.obj", "-wire"}, dir.path);
        kill(meddler, SIGKILL);
        waitpid(meddler, nullptr, 0);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        long long nverts = -1, nfaces = -1;
        ASSERT_EQ(std::sscanf(r.out.c_str(), "gear.obj : Rotate Z 45 X 33 Y 0 Type 2\n%lld vertices, %lld faces found.\n", &nverts, &nfaces), 2) << r.out;
        EXPECT_LE(nverts, 756000);
        EXPECT_LE(nfaces, 1512000);
        const std::string copy = readfile(dir / "copygear.obj");
        EXPECT_TRUE(frontofwhole(copy, whole));
        EXPECT_LE(linesbeginning(copy, 'v'), static_cast<size_t>(nverts));
        EXPECT_LE(linesbeginning(copy, 'f'), static_cast<size_t>(nfaces));
        EXPECT_EQ(readfile(dir / "gear.ppm").size(), imagesize);
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"copygear.obj", "gear.obj", "gear.ppm"}));
    }
}

// Every piece of a good object file cut at a byte offset, each in an
// allocation of its own exact size, loaded and drawn in-process: whatever
// lines the piece holds whole are loaded as in the whole file; the cut line
// at most adds one record. Under the address sanitizer any read past a
// piece's end fails the test.
TEST_F(Hostile, EveryPrefixOfAnObjectFile)
{
    TempDir dir;
    ASSERT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "4", "-fv", "1", "-s", "8"}, dir.path).status, 0);
    const std::string text = readfile(dir / "gear.obj");
    ASSERT_GT(text.size(), 1000u);

    settings.quiet = true;
    settings.rendertype = 2;
    // No file is written.
    OutFileOptions dryrun;
    dryrun.dryrun = true;
    Frame frame = newframe();
    LineCounts all = countlines(text.data(), text.size());
    ASSERT_TRUE(allocstore(all.verts, all.faces));
    parselines(text.data(), text.size());
    const std::vector<Vertex> wholev(store.vertices, store.vertices + store.vertexcount);
    const std::vector<Face> wholef(store.faces, store.faces + store.facecount);

    for (size_t len = 0; len <= text.size(); ++len) {
        SCOPED_TRACE(len);
        std::unique_ptr<char[]> piece(new char[len]);
        std::memcpy(piece.get(), text.data(), len);
        // Lines of the piece that end in a newline, and the cut one.
        int64_t wholeverts = 0, wholefaces = 0;
        for (size_t at = 0, nl; (nl = text.find('\n', at)) < len; at = nl + 1) {
            wholeverts += text[at] == 'v';
            wholefaces += text[at] == 'f';
        }
        LineCounts n = countlines(piece.get(), len);
        ASSERT_GE(n.verts, wholeverts);
        ASSERT_GE(n.faces, wholefaces);
        ASSERT_LE(n.verts + n.faces, wholeverts + wholefaces + 1);
        ASSERT_TRUE(allocstore(n.verts, n.faces));
        parselines(piece.get(), len);
        ASSERT_GE(store.vertexcount, wholeverts);
        ASSERT_LE(store.vertexcount, n.verts);
        ASSERT_GE(store.facecount, wholefaces);
        ASSERT_LE(store.facecount, n.faces);
        for (int i = 0; i < wholeverts; ++i)
            ASSERT_EQ(std::memcmp(&store.vertices[i], &wholev[i], sizeof(Vertex)), 0) << "vertex " << i + 1;
        for (int i = 0; i < wholefaces; ++i)
            ASSERT_EQ(std::memcmp(&store.faces[i], &wholef[i], sizeof(Face)), 0) << "face " << i + 1;
        ASSERT_EQ(saveobject("gear.obj", store, dryrun), Written::whole);
        drawmarkers(frame, store);
        drawfaces(frame, store, settings.rendertype);
    }
    freestore();
    EXPECT_TRUE(listdir(dir.path) == std::vector<std::string>{"gear.obj"});
}
