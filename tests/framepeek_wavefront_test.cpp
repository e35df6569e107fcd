// -std, the ordinary Wavefront rules, line by line: what a line is, the
// numbers of a vertex, the corners and triangles of a face, the counting
// pass against the same rules applied one line at a time, and the load of
// a whole file under them.
#include "framepeek_loadcase.h"
#include "linechunks.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"
#include "testutil.h"
#include "view.h"
#include "wavefront.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace framepeek;

namespace {

using namespace std::string_literals;

struct Tri {
    int a, b, c;
    bool operator==(const Tri&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tri& t)
{
    return os << "{" << t.a << "," << t.b << "," << t.c << "}";
}

const char* endof(const std::string& line)
{
    return line.data() + line.size();
}

std::vector<Tri> fan(const std::string& line, int64_t nread, int64_t room = 64)
{
    const char* rest;
    EXPECT_EQ(classify(line.data(), endof(line), rest), Statement::face) << line;
    std::vector<Face> out(static_cast<size_t>(room));
    int64_t n = readfan(rest, endof(line), nread, out.data(), room);
    std::vector<Tri> tris;
    for (int64_t i = 0; i < n; ++i)
        tris.push_back({out[i].a, out[i].b, out[i].c});
    return tris;
}

Vertex vertexof(const std::string& line)
{
    const char* rest;
    EXPECT_EQ(classify(line.data(), endof(line), rest), Statement::vertex) << line;
    return readvertex(rest, endof(line));
}

// The counting rules applied one line at a time, each ended by a line feed
// or a carriage return: the plain path that the counting pass over a whole
// buffer must agree with.
Tally linebyline(const std::string& text)
{
    Tally t;
    size_t from = 0;
    while (from < text.size()) {
        size_t nl = text.find_first_of("\n\r", from);
        size_t to = nl == std::string::npos ? text.size() : nl;
        countline(text.data() + from, text.data() + to, t);
        if (nl == std::string::npos)
            break;
        from = nl + 1;
    }
    return t;
}

// The bytes alone in an allocation of their exact size, so that the
// sanitizer build catches any read past them.
Tally countexact(const std::string& text)
{
    std::unique_ptr<char[]> bytes(new char[text.size() + (text.empty() ? 1 : 0)]);
    std::memcpy(bytes.get(), text.data(), text.size());
    return countstatements(bytes.get(), text.size());
}

void expectsamecount(const std::string& text)
{
    Tally plain = linebyline(text);
    Tally quick = countexact(text);
    EXPECT_EQ(quick.vertices, plain.vertices) << testing::PrintToString(text);
    EXPECT_EQ(quick.triangles, plain.triangles) << testing::PrintToString(text);
    Tally twin = countstatementsplain(text.data(), text.size());
    EXPECT_EQ(twin.vertices, plain.vertices) << testing::PrintToString(text);
    EXPECT_EQ(twin.triangles, plain.triangles) << testing::PrintToString(text);
}

}  // namespace

TEST(Wavefront, StatementByFirstWord)
{
    struct Case {
        std::string line;
        Statement kind;
        size_t rest;  // where `rest` points, for vertices and faces
    };
    const Case cases[] = {
        {"v 1 2 3", Statement::vertex, 1},
        {"v", Statement::vertex, 1},
        {"v\t1\t2\t3", Statement::vertex, 1},
        {"  \tv 1 2 3", Statement::vertex, 4},
        {"\r v 1 2 3", Statement::vertex, 3},
        {"f 1 2 3", Statement::face, 1},
        {"\tf\t1 2 3", Statement::face, 2},
        {"f", Statement::face, 1},
        {"vt 0.5 0.5", Statement::other, 0},
        {"vn 0 0 1", Statement::other, 0},
        {"vp 0.5", Statement::other, 0},
        {"vertex 1 2 3", Statement::other, 0},
        {"V 1 2 3", Statement::other, 0},
        {"fo 1 2 3", Statement::other, 0},
        {"f1 2 3", Statement::other, 0},
        {"v1 2 3", Statement::other, 0},
        {"o body", Statement::other, 0},
        {"g door", Statement::other, 0},
        {"s off", Statement::other, 0},
        {"usemtl Wood", Statement::other, 0},
        {"mtllib crate.mtl", Statement::other, 0},
        {"l 1 9", Statement::other, 0},
        {"p 17", Statement::other, 0},
        {"# <object body>", Statement::comment, 0},
        {"   # indented", Statement::comment, 0},
        {"#v 1 2 3", Statement::comment, 0},
        {"", Statement::other, 0},
        {" \t \r", Statement::other, 0},
    };
    for (const Case& c : cases) {
        const char* rest = nullptr;
        EXPECT_EQ(classify(c.line.data(), endof(c.line), rest), c.kind) << c.line;
        if (c.kind == Statement::vertex || c.kind == Statement::face) {
            EXPECT_EQ(rest - c.line.data(), static_cast<std::ptrdiff_t>(c.rest)) << c.line;
        }
    }
}

TEST(Wavefront, VertexNumbers)
{
    struct Case {
        const char* name;
        std::string line;
        double x, y, z;
    };
    const double inf = HUGE_VAL;
    const Case cases[] = {
        {"plain", "v 1 2 3", 1, 2, 3},
        {"tabs", "v\t1\t2\t3", 1, 2, 3},
        {"runs of blanks", "v  1 \t 2\t\t  3", 1, 2, 3},
        {"carriage return", "v 1 2 3\r", 1, 2, 3},
        {"w ignored", "v 1 2 3 0.5", 1, 2, 3},
        {"vertex colours ignored", "v 1 2 3 0.8 0.6 0.2", 1, 2, 3},
        {"z missing", "v 1 2", 1, 2, 0},
        {"nothing after v", "v", 0, 0, 0},
        {"exponents and bare points", "v 1e3 -2.5E-1 .5", 1000, -0.25, 0.5},
        {"text is 0", "v x 2 y", 0, 2, 0},
        {"a number then text", "v 1.5abc 2 3", 1.5, 2, 3},
        {"a comma ends the number", "v 1,5 2 3", 1, 2, 3},
        {"hexadecimal as atof reads it", "v 0x10 2 3", 16, 2, 3},
        {"out of range", "v 1e999 -1e999 2", inf, -inf, 2},
        {"a comment word ends the line", "v 1 2 # z comes later", 1, 2, 0},
        {"a hash inside a word is no comment", "v 1 2#3 4", 1, 2, 4},
        {"a NUL ends the number, not the word", "v 1\0"
                                                "9 2 3"s,
         1, 2, 3},
    };
    for (const Case& c : cases) {
        Vertex v = vertexof(c.line);
        EXPECT_EQ(v.x, c.x) << c.name;
        EXPECT_EQ(v.y, c.y) << c.name;
        EXPECT_EQ(v.z, c.z) << c.name;
    }
}

// Each word is read as atof reads it standing alone, whether the quick
// route or the C library takes it, after a space or after a tab.
TEST(Wavefront, VertexWordsAsAtofReadsThem)
{
    const char* const words[] = {
        "0",
        "-0",
        "7",
        "-12.5",
        "3.14159265358979",
        "0.1",
        "1e-5",
        "-1E+22",
        "1e23",
        "123456789012345678",
        "0.000000000000000000001",
        "1.7976931348623157e308",
        "4.9e-324",
        "2.5e-400",
        ".5",
        "5.",
        "-.5e1",
        "1e",
        "1e+",
        "0x1p3",
        "0X1P-2",
        "inf",
        "-Infinity",
        "nan",
        "+3",
        "--3",
        "1.2.3",
        "12abc",
        "e5",
    };
    for (const char* word : words) {
        for (const char* blank : {" ", "\t", " \t"}) {
            std::string line = "v"s + blank + word + blank + "0" + blank + word;
            Vertex v = vertexof(line);
            double want = std::atof(word);
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.z)) << line;
                continue;
            }
            EXPECT_EQ(v.x, want) << line;
            EXPECT_EQ(v.y, 0) << line;
            EXPECT_EQ(v.z, want) << line;
        }
    }
}

TEST(Wavefront, CornerNumbers)
{
    struct Case {
        std::string word;
        int64_t nread;
        int index;
    };
    const Case cases[] = {
        {"7", 0, 7},
        {"7/2", 0, 7},
        {"7//3", 0, 7},
        {"7/2/3", 0, 7},
        {"+7", 0, 7},
        {"007", 0, 7},
        {"7abc", 0, 7},
        {"-1", 4, 4},
        {"-4", 4, 1},
        {"-1/2/3", 4, 4},
        {"-5", 4, 0},
        {"-1", 0, 0},
        {"0", 9, 0},
        {"-0", 9, 0},
        {"/3", 9, 0},
        {"abc", 9, 0},
        {"+-3", 9, 0},
        {"2147483647", 0, INT_MAX},
        {"00000000000000002147483647", 0, INT_MAX},
        {"2147483648", 0, 0},
        {"4294967297", 0, 0},
        {"99999999999999999999999", 0, 0},
        {"18446744073709551617", 0, 0},
        {"-2147483647", INT_MAX, 1},
        {"-2147483648", INT_MAX, 0},
        {"-99999999999999999999999", INT_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cornerindex(c.word.data(), endof(c.word), c.nread), c.index) << c.word << " after " << c.nread;
}

TEST(Wavefront, FacesFanFromTheFirstCorner)
{
    struct Case {
        const char* name;
        std::string line;
        int64_t nread;
        std::vector<Tri> tris;
    };
    const Case cases[] = {
        {"triangle", "f 1 2 3", 3, {{1, 2, 3}}},
        {"quad", "f 1 2 3 4", 4, {{1, 2, 3}, {1, 3, 4}}},
        {"pentagon", "f 5 1 2 3 4", 5, {{5, 1, 2}, {5, 2, 3}, {5, 3, 4}}},
        {"two corners", "f 1 2", 3, {}},
        {"one corner", "f 1", 3, {}},
        {"no corner", "f", 3, {}},
        {"slash forms", "f 1/1/1 2//2 3/3 4/4/4", 4, {{1, 2, 3}, {1, 3, 4}}},
        {"negative corners", "f -4 -3 -2 -1", 6, {{3, 4, 5}, {3, 5, 6}}},
        {"negative and positive", "f 1 -1 2", 6, {{1, 6, 2}}},
        {"tabs and a carriage return", "f\t1\t2 \t3\r", 3, {{1, 2, 3}}},
        {"trailing comment", "f 1 2 3 # one triangle", 3, {{1, 2, 3}}},
        {"comment right after a corner word", "f 1 2 3 #4 5", 5, {{1, 2, 3}}},
        {"a hash inside a word", "f 1 2 3#4", 4, {{1, 2, 3}}},
        {"comment before the third corner", "f 1 2 #3", 3, {}},
        {"a corner naming no vertex", "f 1 x 3 -9", 3, {{1, 0, 3}, {1, 3, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fan(c.line, c.nread), c.tris) << c.name;
}

TEST(Wavefront, FanStopsAtTheRoomLeft)
{
    EXPECT_EQ(fan("f 1 2 3 4 5", 5, 2), (std::vector<Tri>{{1, 2, 3}, {1, 3, 4}}));
    EXPECT_EQ(fan("f 1 2 3 4 5", 5, 0), std::vector<Tri>{});
}

TEST(Wavefront, CountingALine)
{
    struct Case {
        std::string line;
        int64_t vertices, triangles;
    };
    const Case cases[] = {
        {"v 1 2 3", 1, 0},
        {"v", 1, 0},
        {"  v\t1", 1, 0},
        {"vt 1 2", 0, 0},
        {"vn 0 0 1", 0, 0},
        {"f 1 2 3", 0, 1},
        {"f 1 2 3 4 5 6 7 8", 0, 6},
        {"f 1 2", 0, 0},
        {"f", 0, 0},
        {"\tf  1 2  3 4\r", 0, 2},
        {"f 1 2 3 4 # 5 6", 0, 2},
        {"# f 1 2 3", 0, 0},
        {"g f 1 2 3", 0, 0},
    };
    for (const Case& c : cases) {
        Tally t;
        countline(c.line.data(), endof(c.line), t);
        EXPECT_EQ(t.vertices, c.vertices) << c.line;
        EXPECT_EQ(t.triangles, c.triangles) << c.line;
    }
}

// The pass over a whole buffer counts face lines 16 bytes at a time; it must
// give what the plain rules give one line at a time, wherever lines, blanks,
// comments and the end of the bytes fall against those 16 bytes.
TEST(Wavefront, CountingPassAgreesWithLineByLine)
{
    const std::string chosen[] = {
        "",
        "\n",
        "f",
        "f ",
        "f 1 2 3",
        "f 1 2 3\n",
        "f 1 2 3\r\nf 4 5 6 7\r\n",
        "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n",
        "f 111111111111111 2 3\n",
        "f               1 2 3\n",
        "f 1 2 3 4 5 6 # a comment that runs past sixteen bytes 7 8\n",
        "f 1 2 3 4 5 6 7 8 9 #\n",
        "f 1 2 3 4 5 6 7 8 9 10#11\n",
        "f\t1\t2\t3\t4\t5\t6\t7\t8\t9\n",
        "f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5\n",
        "v 1 2 3\nvt 1 2\nvn 0 0 1\nf 1 2 3",
        "f 1 2 3\n\n\nf 1 2\nf 1\nf\n",
        "f 1\0 2 3 4\n"s,
    };
    for (const std::string& text : chosen) {
        expectsamecount(text);
        // The same lines with more blanks after the "f", so that every byte
        // of them falls on every place in the 16 bytes once.
        for (int shift = 1; shift <= 16; ++shift) {
            std::string shifted;
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == 'f' && (i == 0 || text[i - 1] == '\n'))
                    shifted.append(1, 'f').append(static_cast<size_t>(shift), ' ');
                else
                    shifted += text[i];
            expectsamecount(shifted);
        }
    }

    // Random lines from a fixed seed, and every prefix of their text so that
    // the end of the bytes falls on each byte once.
    const char* const keywords[] = {"f ", "f ", "f ", "f\t", "v ", "f", "  f ", "#", "vt "};
    const char body[] = "     \t\r#/-0123456789";
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    std::string text;
    while (text.size() < 20000) {
        text += keywords[next(std::size(keywords))];
        for (uint32_t n = next(40); n > 0; --n)
            text += body[next(sizeof body - 1)];
        text += '\n';
    }
    for (size_t len = 0; len <= 1000; ++len)
        expectsamecount(text.substr(0, len));
    expectsamecount(text);
}

namespace {

struct StdLoaded {
    Load result;
    std::string out;  // the count line and the trace
    std::vector<Vertex> v;
    std::vector<Tri> f;
};

}  // namespace

// A case's settings and mesh, and the loads through them.
struct StdLoad : LoadCase {
    StdLoaded takeload(Load result)
    {
        StdLoaded l{result, testing::internal::GetCapturedStdout(), {store.vertices, store.vertices + store.vertexcount}, {}};
        for (int i = 0; i < store.facecount; ++i)
            l.f.push_back({store.faces[i].a, store.faces[i].b, store.faces[i].c});
        freestore();
        return l;
    }

    // The load of `text` from a regular file, or from a pipe that a child
    // process fills, so that the text may be longer than the pipe holds.
    StdLoaded loadfrom(const std::string& text, bool pipe)
    {
        if (!pipe) {
            TempDir dir;
            writetext(dir / "in.obj", text);
            testing::internal::CaptureStdout();
            return takeload(loadobject(dir / "in.obj"));
        }
        const FedPipe fed = feedpipe(text);
        EXPECT_GE(fed.readend, 0);
        testing::internal::CaptureStdout();
        Load result = loadobject(fed.path());
        closefed(fed);
        return takeload(result);
    }
};

TEST_F(StdLoad, WholeFile)
{
    settings.wavefront = true;
    settings.view.rotz = 10, settings.view.rotx = 20, settings.view.roty = 30;
    TempDir dir;
    writetext(dir / "in.obj",
              "# a quad and a triangle in negative numbers\r\n"
              "v 0 0 0\r\n"
              "vt 0 0\r\n"
              "vn 0 0 1\r\n"
              "v\t4\t0\t0\r\n"
              "  v 4 3 0 1.0\r\n"
              "v 0 3\r\n"
              "f 1/1/1 2/1/1 3/1/1 4/1/1\r\n"
              "# <object lid>\r\n"
              "v 2 1.5 5\r\n"
              "f -3 -2 -1\r\n"
              "f 1 2\r\n"
              "l 1 2\r\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadobject(dir / "in.obj"), Load::done);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "5 vertices, 3 faces found.\n");
    const Vertex read[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {2, 1.5, 5}};
    ASSERT_EQ(store.vertexcount, 5);
    for (int i = 0; i < store.vertexcount; ++i) {
        Vertex r = viewpoint(settings.view, read[i].x, read[i].y, read[i].z);
        EXPECT_EQ(store.vertices[i].x, r.x) << i;
        EXPECT_EQ(store.vertices[i].y, r.y) << i;
        EXPECT_EQ(store.vertices[i].z, r.z) << i;
    }
    std::vector<Tri> stored;
    for (int i = 0; i < store.facecount; ++i)
        stored.push_back({store.faces[i].a, store.faces[i].b, store.faces[i].c});
    EXPECT_EQ(stored, (std::vector<Tri>{{1, 2, 3}, {1, 3, 4}, {3, 4, 5}}));
}

TEST_F(StdLoad, VerboseTrace)
{
    settings.wavefront = true;
    settings.verbose = true;
    settings.view.rotz = settings.view.rotx = settings.view.roty = 0;
    TempDir dir;
    writetext(dir / "in.obj", "v 10 20 150\nvn 0 0 1\n\t# <surface top>\nf 1 1 1 -1\n");
    testing::internal::CaptureStdout();
    loadobject(dir / "in.obj");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "1 vertices, 2 faces found.\n"
              "Vertex 1 added : 10,20,150 (11,22,150)\n"
              "Surface <top> merged.\n"
              "Face 1 added : 1,1,1\n"
              "Face 2 added : 1,1,1\n");
}

// A file this system writes reads the same by either rules.
TEST_F(StdLoad, OwnFilesReadAlike)
{
    const std::string text = "v 1 2 3\nv -4.5 5e1 0.25\nv 7 8 9\nf 1 2 3\nf 3 2 1\n";
    std::vector<std::string> stores;
    for (bool standard : {false, true}) {
        reset();
        settings.wavefront = standard;
        LineCounts n = countpass(text.data(), text.size());
        ASSERT_TRUE(allocstore(n.verts, n.faces));
        parselines(text.data(), text.size());
        std::ostringstream s;
        s << std::hexfloat;
        for (int i = 0; i < store.vertexcount; ++i)
            s << store.vertices[i].x << " " << store.vertices[i].y << " " << store.vertices[i].z << "\n";
        for (int i = 0; i < store.facecount; ++i)
            s << store.faces[i].a << " " << store.faces[i].b << " " << store.faces[i].c << "\n";
        stores.push_back(s.str());
    }
    EXPECT_EQ(stores[0], stores[1]);
}

namespace {

void expectpoints(const std::vector<Vertex>& got, const std::vector<Vertex>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "vertex " << i + 1;
        EXPECT_EQ(got[i].y, want[i].y) << "vertex " << i + 1;
        EXPECT_EQ(got[i].z, want[i].z) << "vertex " << i + 1;
    }
}

}  // namespace

// Other readers refuse a whole file for one corner that names no vertex,
// so the store (and with it the copy) keeps only the triangles it draws;
// the count line is the counting pass's, and the trace shows every
// triangle as read. A corner may name a vertex that comes later in the
// file.
TEST_F(StdLoad, TrianglesNamingNoVertexLeftOut)
{
    struct Case {
        const char* name;
        std::string text;
        const char* count;
        std::vector<Tri> kept;
    };
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {"corner 0", three + "f 1 2 0\nf 1 2 3\n", "3 vertices, 2 faces found.\n", {{1, 2, 3}}},
        {"past the last vertex", three + "f 1 2 4\nf 3 2 1\n", "3 vertices, 2 faces found.\n", {{3, 2, 1}}},
        {"counting back too far", three + "f -4 -2 -1\nf -3 -2 -1\n", "3 vertices, 2 faces found.\n", {{1, 2, 3}}},
        {"no digits", three + "f 1 x 3\n", "3 vertices, 1 faces found.\n", {}},
        {"beyond an int", three + "f 1 2 2147483648\n", "3 vertices, 1 faces found.\n", {}},
        {"inside a fan", three + "f 1 2 3 0 2 3\n", "3 vertices, 4 faces found.\n", {{1, 2, 3}, {1, 2, 3}}},
        {"a vertex named before it comes", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", "3 vertices, 1 faces found.\n", {{1, 2, 3}}},
        {"every one", three + "f 0 0 0\nf 4 5 6\n", "3 vertices, 2 faces found.\n", {}},
    };
    settings.wavefront = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StdLoaded l = loadfrom(c.text, false);
        EXPECT_EQ(l.result, Load::done);
        EXPECT_EQ(l.out, c.count);
        EXPECT_EQ(l.f, c.kept);
    }
    settings.verbose = true;
    StdLoaded l = loadfrom(three + "f 1 2 3 0 2 3\n", false);
    EXPECT_TRUE(l.out.ends_with("Face 1 added : 1,2,3\nFace 2 added : 1,3,0\nFace 3 added : 1,0,2\nFace 4 added : 1,2,3\n")) << l.out;
    EXPECT_EQ(l.f, (std::vector<Tri>{{1, 2, 3}, {1, 2, 3}}));
}

// Without -std nothing is left out: a face's corners are kept as read.
TEST_F(StdLoad, DefaultReadingKeepsEveryFace)
{
    StdLoaded l = loadfrom("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\nf 1 2 4\nf 1 2 3\n", false);
    EXPECT_EQ(l.f, (std::vector<Tri>{{1, 2, 0}, {1, 2, 4}, {1, 2, 3}}));
}

// A UTF-8 byte-order mark at the very start of the file is skipped under
// -std, from a file and from a pipe, before a short first line and a long
// one; anywhere else it is a byte like any other, and without -std the
// first line keeps it as always.
TEST_F(StdLoad, ByteOrderMark)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string longnumber = "v 1 2 3." + std::string(size_t{2} << 20, '0') + "1\n";
    struct Case {
        const char* name;
        bool standard;
        std::string text;
        std::vector<Vertex> read;
    };
    const Case cases[] = {
        {"before a vertex", true, mark + "v 1 2 3\nv 4 5 6\n", {{1, 2, 3}, {4, 5, 6}}},
        {"before a comment", true, mark + "# made on Windows\r\nv 1 2 3\r\n", {{1, 2, 3}}},
        {"alone", true, mark, {}},
        {"before a long line", true, mark + longnumber, {{1, 2, 3}}},
        {"on the second line", true, "v 1 2 3\n" + mark + "v 4 5 6\n", {{1, 2, 3}}},
        {"twice", true, mark + mark + "v 1 2 3\n", {}},
        {"a part of one", true, "\xEF\xBB"
                                "v 1 2 3\n",
         {}},
        {"without -std", false, mark + "v 1 2 3\nv 4 5 6\n", {{4, 5, 6}}},
    };
    for (const Case& c : cases) {
        for (bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pipe ? ", from a pipe" : ", from a file"));
            settings.wavefront = c.standard;
            StdLoaded l = loadfrom(c.text, pipe);
            EXPECT_EQ(l.result, Load::done);
            std::vector<Vertex> want;
            for (const Vertex& p : c.read)
                want.push_back(viewpoint(settings.view, p.x, p.y, p.z));
            expectpoints(l.v, want);
        }
    }
}

// Under -std a carriage return ends a line, and a carriage return with a
// line feed after it is one line end (the empty line between them is no
// statement); the counting pass and the parsing pass agree, in a file far
// larger than the reader's buffer as in a small one. Without -std a
// carriage return stays part of its line.
TEST_F(StdLoad, CarriageReturnsEndLines)
{
    std::string oldmac;
    for (int i = 0; i < 100000; ++i)
        oldmac += "v " + std::to_string(i % 7) + " 1 2\r";
    oldmac += "f 1 2 3 4\r";
    struct Case {
        const char* name;
        bool standard;
        std::string text;
        const char* count;
        size_t vertices;
        std::vector<Tri> faces;
    };
    const Case cases[] = {
        {"alone", true, "v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r", "3 vertices, 1 faces found.\n", 3, {{1, 2, 3}}},
        {"before line feeds", true, "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", "3 vertices, 1 faces found.\n", 3, {{1, 2, 3}}},
        {"mixed, and no end at the end", true, "v 0 0 0\r\r\nv 1 0 0\n\rv 0 1 0\rf -3 -2 -1", "3 vertices, 1 faces found.\n", 3, {{1, 2, 3}}},
        {"inside a face line", true, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\r3\n", "3 vertices, 0 faces found.\n", 3, {}},
        {"ending a marker's line", true, "v 0 0 0\nv 1 0 0\nv 0 1 0\n# <object a\rb>\nf 1 2 3\n", "3 vertices, 1 faces found.\n", 3, {{1, 2, 3}}},
        {"an old Mac's file of 1.2 MB", true, oldmac, "100000 vertices, 2 faces found.\n", 100000, {{1, 2, 3}, {1, 3, 4}}},
        {"without -std", false, "v 0 0 0\rv 1 0 0\rf 1 2 3\r", "1 vertices, 0 faces found.\n", 1, {}},
    };
    for (const Case& c : cases) {
        for (bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pipe ? ", from a pipe" : ", from a file"));
            settings.wavefront = c.standard;
            StdLoaded l = loadfrom(c.text, pipe);
            EXPECT_EQ(l.result, Load::done);
            EXPECT_EQ(l.out, c.count);
            EXPECT_EQ(l.v.size(), c.vertices);
            EXPECT_EQ(l.f, c.faces);
        }
    }
    // The marker's line ends at the carriage return, before its ">".
    settings.wavefront = true;
    settings.verbose = true;
    StdLoaded l = loadfrom("# <object a\rb>\n# <object c>\n", false);
    EXPECT_EQ(l.out, "0 vertices, 0 faces found.\nSub-object 1 <c> merged.\n");
}
