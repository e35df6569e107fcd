// The loader in-process: the kinds of line it meets in object files of this
// system and of other producers, markers, the counts and the trace.
#include "framepeek_loadcase.h"
#include "linechunks.h"
#include "loader.h"
#include "mesh.h"
#include "polar.h"
#include "testutil.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace framepeek;

namespace {

using namespace std::string_literals;

struct Point {
    double x, y, z;
};

struct Tri {
    int a, b, c;
    bool operator==(const Tri&) const = default;
};

struct Loaded {
    Load result;
    std::string out;
};

// The store as it stands, byte for byte.
struct Store {
    std::vector<Vertex> v;
    std::vector<Face> f;
    bool operator==(const Store& o) const
    {
        // The sizes are compared first, so that `memcmp` never reads past the shorter vector.
        // Comparing bytes also tells 0.0 from -0.0, which `==` on doubles would not.
        return v.size() == o.v.size() && f.size() == o.f.size() &&
               std::memcmp(v.data(), o.v.data(), v.size() * sizeof(Vertex)) == 0 &&
               std::memcmp(f.data(), o.f.data(), f.size() * sizeof(Face)) == 0;
    }
};

// Lines of every kind the passes tell apart, at random, until the text is
// several times the reader's buffer; one comment is longer than the buffer.
std::string mixedtext(uint64_t seed)
{
    std::mt19937_64 gen(seed);
    std::uniform_int_distribution<int> kind(0, 9), small(-99999, 99999);
    auto num = [&] { return std::to_string(small(gen) / 1000.0); };
    std::string text;
    while (text.size() < 4 * chunkbytes) {
        switch (kind(gen)) {
        case 0:
            text += "# <object part" + std::to_string(text.size()) + ">\n";
            break;
        case 1:
            text += "#<surface s>\r\n";
            break;
        case 2:
            text += "v " + num() + " " + num() + "\r\n";
            break;
        case 3:
            text += "f 1 2\0 3\n"s;
            break;
        case 4:
            text += "\n";
            break;
        case 5:
        case 6:
            text += "v " + num() + " " + num() + " " + num() + "\n";
            break;
        default:
            text += "f " + std::to_string(small(gen)) + " 2 " + std::to_string(small(gen)) + "\n";
            break;
        }
        if (text.size() > chunkbytes && text.size() < chunkbytes + 100)
            text += "# <object " + std::string(chunkbytes * 2, 'n') + ">\n";
    }
    return text + "f 7 8 9";
}

}  // namespace

// A case's settings and mesh, and the loads through them.
struct Loader : LoadCase {
    Loaded loadtext(const std::string& text)
    {
        TempDir dir;
        writetext(dir / "in.obj", text);
        testing::internal::CaptureStdout();
        Load result = loadobject(dir / "in.obj");
        return {result, testing::internal::GetCapturedStdout()};
    }

    // Points as read, turned by the view and corrected as the store holds them.
    void expectvertices(const std::vector<Point>& read)
    {
        ASSERT_EQ(store.vertexcount, static_cast<int>(read.size()));
        for (int i = 0; i < store.vertexcount; ++i) {
            Vertex r = rotate(read[i].x, read[i].y, read[i].z, settings.view.rotz, settings.view.rotx, settings.view.roty);
            r = persp(settings.view.perspective, r.x, r.y, r.z);
            EXPECT_EQ(store.vertices[i].x, r.x) << "vertex " << i + 1;
            EXPECT_EQ(store.vertices[i].y, r.y) << "vertex " << i + 1;
            EXPECT_EQ(store.vertices[i].z, r.z) << "vertex " << i + 1;
        }
    }

    Store takestore()
    {
        Store s{{store.vertices, store.vertices + store.vertexcount}, {store.faces, store.faces + store.facecount}};
        freestore();
        return s;
    }

    // The load of `text` with its bytes in memory: the count line, then the
    // parsing pass over the whole text.
    Loaded loadwhole(const std::string& text)
    {
        testing::internal::CaptureStdout();
        LineCounts n = countpass(text.data(), text.size());
        std::cout << n.verts << " vertices, " << n.faces << " faces found." << std::endl;
        EXPECT_TRUE(allocstore(n.verts, n.faces));
        parselines(text.data(), text.size());
        return {Load::done, testing::internal::GetCapturedStdout()};
    }

    std::vector<Tri> storedfaces()
    {
        std::vector<Tri> out;
        for (int i = 0; i < store.facecount; ++i)
            out.push_back({store.faces[i].a, store.faces[i].b, store.faces[i].c});
        return out;
    }
};

TEST_F(Loader, LineKinds)
{
    struct Case {
        const char* name;
        std::string text;
        const char* countline;
        std::vector<Point> read;
        std::vector<Tri> faces;
    };
    const Case cases[] = {
        {"this system's own file", "v 1 2 3\nv -4.5 5e1 0.25\nv 7 8 9\nf 1 2 3\nf 3 2 1\n", "3 vertices, 2 faces found.\n", {{1, 2, 3}, {-4.5, 50, 0.25}, {7, 8, 9}}, {{1, 2, 3}, {3, 2, 1}}},
        {"empty file", "", "0 vertices, 0 faces found.\n", {}, {}},
        {"comments only", "# made by hand\n#\n", "0 vertices, 0 faces found.\n", {}, {}},
        {"no newline at the end", "v 1 2 3\nf 1 1 1", "1 vertices, 1 faces found.\n", {{1, 2, 3}}, {{1, 1, 1}}},
        {"carriage returns", "v 1 2 3\r\nf 1 2 3\r\n", "1 vertices, 1 faces found.\n", {{1, 2, 3}}, {{1, 2, 3}}},
        {"normals stored, texture coordinates not", "v 1 2 3\nvn 0 0 1\nvt 0.5 0.5\nf 1 2 3\n", "3 vertices, 1 faces found.\n", {{1, 2, 3}, {0, 0, 1}}, {{1, 2, 3}}},
        {"slash faces", "f 1/4/7 2/5/8 3/6/9\n", "0 vertices, 1 faces found.\n", {}, {{1, 2, 3}}},
        {"a quad keeps three corners", "f 4 5 6 7\n", "0 vertices, 1 faces found.\n", {}, {{4, 5, 6}}},
        {"two spaces after v", "v  1 2 3\n", "1 vertices, 0 faces found.\n", {{0, 1, 2}}, {}},
        {"tabs do not separate", "v\t1\t2\t3\nf\t1\t2\t3\n", "1 vertices, 1 faces found.\n", {}, {}},
        {"too few spaces", "v 1 2\nv 4 5 6\nf 1 2\nf 1 1 1\n", "2 vertices, 2 faces found.\n", {{4, 5, 6}}, {{1, 1, 1}}},
        {"first character only", "vertex 1 2 3\nfx 7 8 9\n v 1 2 3\ng v 1 2 3\no f\n", "1 vertices, 1 faces found.\n", {{1, 2, 3}}, {{7, 8, 9}}},
        {"text that is no number", "v x y z\nf a b c\n", "1 vertices, 1 faces found.\n", {{0, 0, 0}}, {{0, 0, 0}}},
        {"a NUL ends a number", "v 1\0"
                                "9 2 3\n"s,
         "1 vertices, 0 faces found.\n",
         {{1, 2, 3}},
         {}},
        {"markers number the sub-objects",
         "f 1 1 1\n# <object body>\nf 2 2 2\n# <surface top>\nf 3 3 3\n#text<object>\nf 4 4 4\n# <object\nf 5 5 5\n",
         "0 vertices, 5 faces found.\n",
         {},
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}},
        {"markers only in comments", "g <object a>\nf 1 2 3\n", "0 vertices, 1 faces found.\n", {}, {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = loadtext(c.text);
        EXPECT_EQ(l.result, Load::done);
        EXPECT_EQ(l.out, c.countline);
        expectvertices(c.read);
        EXPECT_EQ(storedfaces(), c.faces);
    }
}

TEST_F(Loader, VerboseTrace)
{
    settings.view.rotz = settings.view.rotx = settings.view.roty = 0;
    settings.verbose = true;
    Loaded l = loadtext(
        "# <object body>\r\n"
        "# <surface top>\n"
        "#<surface s2><object o2>\n"
        "# x <object >\n"
        "v 10 20 150\n"
        "v 1 2\n"
        "f 1/2/3 4 5\n");
    EXPECT_EQ(l.out,
              "2 vertices, 1 faces found.\n"
              "Sub-object 1 <body> merged.\n"
              "Surface <top> merged.\n"
              "Sub-object 2 <o2> merged.\n"
              "Surface <s2> merged.\n"
              "Sub-object 3 <> merged.\n"
              "Vertex 1 added : 10,20,150 (11,22,150)\n"
              "Face 1 added : 1,4,5\n");
    EXPECT_EQ(storedfaces(), (std::vector<Tri>{{1, 4, 5}}));
}

// A file several times the reader's buffer, lines across every chunk's end
// and one longer than the buffer, loads as its bytes parsed whole.
TEST_F(Loader, BigFileAsItsBytesParsedWhole)
{
    const std::string text = mixedtext(31);
    for (bool trace : {false, true}) {
        SCOPED_TRACE(trace ? "verbose" : "plain");
        settings.verbose = trace;
        Loaded whole = loadwhole(text);
        const Store want = takestore();
        Loaded l = loadtext(text);
        EXPECT_EQ(l.result, Load::done);
        EXPECT_TRUE(l.out == whole.out);
        EXPECT_TRUE(takestore() == want);
    }
}

namespace {

// The text from a pipe that a child process fills, so that it may be
// longer than a pipe holds, loaded by the case.
Loaded loadpiped(LoadCase& load, const std::string& text)
{
    const FedPipe fed = feedpipe(text);
    EXPECT_GE(fed.readend, 0);
    testing::internal::CaptureStdout();
    Load result = load.loadobject(fed.path());
    closefed(fed);
    return {result, testing::internal::GetCapturedStdout()};
}

// Lines of megabytes, longer than the reader's first buffer, of every kind,
// between ordinary ones:
// numbers whose deciding digits lie far out, fields far into their line, a
// marker with text after it, a -std face of many corners, a line of NUL
// bytes.
std::string longlines()
{
    const size_t big = (size_t{2} << 20) + 1000;
    std::string corners;
    for (int i = 0; corners.size() < big; ++i)
        corners.append(" ").append(std::to_string(1 + i % 4)).append("/1");
    return "v 1 2 3\nv 4 5 6\n"
           "v 1 2 0." +
           std::string(big, '3') + "\n"
                                   "v 0.1" +
           std::string(big, '0') + "1 2.5e" + std::string(big, '0') + "2 3\n"
                                                                      "v" +
           std::string(big, 'x') + " 7 8 9\n"
                                   "f " +
           std::string(big, '0') + "2 3 " + std::string(big, '9') + "\n"
                                                                    "f 1 2 3" +
           std::string(big, ' ') + "4\n"
                                   "# <object body> <surface " +
           std::string(1000, 's') + ">" + std::string(big, '<') + "\n"
                                                                  "f" +
           corners + "\n" +
           std::string(big, '\0') + "\n"
                                    "f 1 2 3\n";
}

}  // namespace

// Every line longer than the reader's first buffer loads as it reads in the
// text held whole, by both rules, from a file and from a pipe, trace and all.
TEST_F(Loader, LongLinesAsTheTextHeldWhole)
{
    const std::string text = longlines();
    for (bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "-std" : "first character");
        settings = Settings();
        settings.wavefront = standard;
        settings.verbose = true;
        Loaded whole = loadwhole(text);
        const Store want = takestore();
        ASSERT_GE(want.v.size(), 4u);
        ASSERT_GT(want.f.size(), 1u);
        Loaded fromfile = loadtext(text);
        EXPECT_EQ(fromfile.result, Load::done);
        EXPECT_TRUE(fromfile.out == whole.out);
        EXPECT_TRUE(takestore() == want);
        Loaded piped = loadpiped(*this, text);
        EXPECT_EQ(piped.result, Load::done);
        EXPECT_TRUE(piped.out == whole.out);
        EXPECT_TRUE(takestore() == want);
    }
}

// A pipe cannot be read twice: it is read once, and loads as a file would.
TEST_F(Loader, InputThatCannotBeReadTwice)
{
    const std::string text = "# <object body>\nv 1 2 3\nv 4 5 6\r\nv 7 8\nf 1 2 3\nf 3 2 1";
    Loaded fromfile = loadtext(text);
    const Store want = takestore();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Nobody reads yet, so this write must fit in the pipe's own buffer or it would block; the
    // text is short enough. `loadpiped` uses a child process for longer ones.
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    testing::internal::CaptureStdout();
    Load result = loadobject("/dev/fd/" + std::to_string(ends[0]));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fromfile.out);
    close(ends[0]);
    EXPECT_EQ(result, Load::done);
    EXPECT_TRUE(takestore() == want);
}

TEST_F(Loader, QuietHasNoCountLine)
{
    settings.quiet = true;
    Loaded l = loadtext("v 1 2 3\n");
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(store.vertexcount, 1);
}

TEST_F(Loader, WhatCannotBeRead)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        Load result;
    };
    const Case cases[] = {
        {"no name", "", Load::done},
        {"missing", dir / "none.obj", Load::unreadable},
        {"a directory", dir.path, Load::unreadable},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadobject(c.path), c.result) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 vertices, 0 faces found.\n") << c.name;
        EXPECT_EQ(store.vertexcount, 0);
        EXPECT_EQ(store.facecount, 0);
    }
}

TEST_F(Loader, Perspective)
{
    struct Case {
        const char* name;
        double distance;
        Point in;
        Point expect;
    };
    const Case cases[] = {
        {"towards the viewer grows", 1500, {10, 20, 150}, {11, 22, 150}},
        {"away shrinks", 1500, {10, -20, -750}, {5, -10, -750}},
        {"z 0 unchanged", 1500, {-7.25, 3.5, 0}, {-7.25, 3.5, 0}},
        {"a nearer viewer", 100, {4, 8, 50}, {6, 12, 50}},
        {"0 is no correction", 0, {4, 8, 50}, {4, 8, 50}},
        {"negative zero is no correction", -0.0, {1e300, -3, -1e300}, {1e300, -3, -1e300}},
    };
    for (const Case& c : cases) {
        Vertex r = persp(c.distance, c.in.x, c.in.y, c.in.z);
        EXPECT_DOUBLE_EQ(r.x, c.expect.x) << c.name;
        EXPECT_DOUBLE_EQ(r.y, c.expect.y) << c.name;
        EXPECT_EQ(r.z, c.expect.z) << c.name;
    }
}
