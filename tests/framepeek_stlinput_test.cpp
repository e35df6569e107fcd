// STL input: a binary or text STL file draws, counts and traces as the
// object file that lists its facets' corners as vertex lines, each facet
// followed by "f 3i+1 3i+2 3i+3", under every option; the kinds are told by
// the bytes; a broken STL file is one error line and no file; a binary file
// whose count does not match its size is read as any other file; the copy
// of an STL input is a binary STL of the turned mesh. Under -std an input of
// which nothing is read is no model: an error, and no picture.
#include "copyfile.h"
#include "framepeek_loadcase.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"
#include "stlinput.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace framepeek;

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::string viewer = FRAMEPEEK_BIN;

struct Facet {
    float normal[3];
    float corner[3][3];
};

void putword(std::string& out, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(u >> (8 * i) & 0xff);
}

uint32_t getword(const std::string& s, size_t at)
{
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | static_cast<unsigned char>(s[at + i]);
    return u;
}

std::string binarystl(const std::vector<Facet>& facets, const std::string& header = "made up")
{
    std::string out = header;
    out.resize(80, '\0');
    putword(out, static_cast<uint32_t>(facets.size()));
    for (const Facet& f : facets) {
        for (float n : f.normal)
            putword(out, std::bit_cast<uint32_t>(n));
        for (const auto& c : f.corner)
            for (float x : c)
                putword(out, std::bit_cast<uint32_t>(x));
        out += std::string(2, '\0');
    }
    return out;
}

std::vector<Facet> readbinary(const std::string& s)
{
    std::vector<Facet> facets(getword(s, 80));
    for (size_t i = 0; i < facets.size(); ++i)
        for (int k = 0; k < 12; ++k) {
            float x = std::bit_cast<float>(getword(s, 84 + 50 * i + 4 * k));
            if (k < 3)
                facets[i].normal[k] = x;
            else
                facets[i].corner[(k - 3) / 3][(k - 3) % 3] = x;
        }
    return facets;
}

// The shortest text that reads back as the same double.
std::string exact(double x)
{
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    return std::string(buf, end);
}

// The float to nine digits, which reads back as the same float.
std::string nine(float x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
    return buf;
}

struct TextStyle {
    const char* eol = "\n";
    bool upper = false;
};

std::string keyword(const std::string& word, const TextStyle& style)
{
    std::string out = word;
    if (style.upper)
        for (char& c : out)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

std::string textstl(const std::vector<Facet>& facets, const TextStyle& style = {})
{
    auto kw = [&](const char* w) { return keyword(w, style); };
    std::string out = kw("solid") + " made up" + style.eol;
    for (const Facet& f : facets) {
        out += "  " + kw("facet") + " " + kw("normal") + " " + nine(f.normal[0]) + " " + nine(f.normal[1]) + " " +
               nine(f.normal[2]) + style.eol;
        out += "    " + kw("outer") + " " + kw("loop") + style.eol;
        for (const auto& c : f.corner)
            out += "      " + kw("vertex") + " " + nine(c[0]) + " " + nine(c[1]) + " " + nine(c[2]) + style.eol;
        out += "    " + kw("endloop") + style.eol + "  " + kw("endfacet") + style.eol;
    }
    return out + kw("endsolid") + " made up" + style.eol;
}

// The object file of the same triangles: v, v, v, f for each facet.
std::string objectfile(const std::vector<Facet>& facets)
{
    std::string out;
    int n = 0;
    for (const Facet& f : facets) {
        for (const auto& c : f.corner)
            out += "v " + exact(c[0]) + " " + exact(c[1]) + " " + exact(c[2]) + "\n";
        out += "f " + std::to_string(n + 1) + " " + std::to_string(n + 2) + " " + std::to_string(n + 3) + "\n";
        n += 3;
    }
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// Odd floats: the smallest subnormal, -0, the largest float, 0.1, a
// model far from the origin, a facet of no area.
std::vector<Facet> oddfacets()
{
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    return {
        {{0, 0, 1}, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}},
        {{0, 0, -1}, {{0.1f, -0.0f, tiny}, {-7.25f, 33.3f, 1e-3f}, {12.5f, -40, 3}}},
        {{0, 0, 0}, {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},
        {{1, 0, 0}, {{1e6f, 1e6f, -1e6f}, {1e6f + 64, 1e6f, -1e6f}, {1e6f, 1e6f + 64, -1e6f}}},
        {{0, 1, 0}, {{big, 0, 0}, {0, -big, 0}, {0, 0, 1}}},
    };
}

std::vector<Facet> gearfacets()
{
    TempDir dir;
    EXPECT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8", "-o", "g.stl"},
                  dir.path)
                  .status,
              0);
    return readbinary(readfile(dir / "g.stl"));
}

struct Outcome {
    RunResult result;
    std::vector<std::string> files;
    std::string picture;
};

Outcome view(const std::string& name, const std::string& bytes, std::vector<std::string> options,
             const std::string& picture)
{
    TempDir dir;
    writetext(dir / name, bytes);
    options.insert(options.begin(), {"-f", name});
    Outcome o{run(viewer, options, dir.path), listdir(dir.path), ""};
    if (exists(dir / picture))
        o.picture = readfile(dir / picture);
    return o;
}

const std::vector<std::vector<std::string>> optionsets = {
    {},
    {"-std"},
    {"-fit", "-yup"},
    {"-shade", "-size", "256"},
    {"-v", "-wire"},
    {"-v", "-fit", "-render", "-p", "0"},
    {"-o", "pic.png", "-z", "10", "-x", "-80", "-y", "5"},
    {"-std", "-fit", "-yup", "-shade", "-nocopy", "-o", "pic.png", "-size", "256"},
};

std::string picturename(const std::vector<std::string>& options)
{
    for (size_t i = 0; i + 1 < options.size(); ++i)
        if (options[i] == "-o")
            return options[i + 1];
    return "m.ppm";
}

// The files of an object file's run, as an STL file's run names them.
std::vector<std::string> asstlnames(std::vector<std::string> names)
{
    for (std::string& n : names)
        n = replaced(n, ".obj", ".stl");
    std::sort(names.begin(), names.end());
    return names;
}

void expectsameasobject(const std::string& stl, const std::vector<Facet>& facets)
{
    const std::string obj = objectfile(facets);
    for (const auto& options : optionsets) {
        std::string shown;
        for (const auto& o : options)
            shown += o + " ";
        SCOPED_TRACE(shown);
        const std::string picture = picturename(options);
        const Outcome fromstl = view("m.stl", stl, options, picture);
        const Outcome fromobj = view("m.obj", obj, options, picture);
        EXPECT_EQ(fromstl.result.status, 0);
        EXPECT_EQ(fromstl.result.status, fromobj.result.status);
        EXPECT_EQ(fromstl.result.out, replaced(fromobj.result.out, "m.obj", "m.stl"));
        EXPECT_EQ(fromstl.result.err, replaced(fromobj.result.err, "m.obj", "m.stl"));
        EXPECT_FALSE(fromstl.picture.empty());
        EXPECT_TRUE(fromstl.picture == fromobj.picture);
        EXPECT_EQ(fromstl.files, asstlnames(fromobj.files));
    }
}

}  // namespace

TEST(StlInput, BinaryDrawsAsTheObjectFileOfItsFacets)
{
    expectsameasobject(binarystl(gearfacets()), gearfacets());
    expectsameasobject(binarystl(oddfacets()), oddfacets());
}

TEST(StlInput, TextDrawsAsTheObjectFileOfItsFacets)
{
    expectsameasobject(textstl(gearfacets()), gearfacets());
    expectsameasobject(textstl(oddfacets(), {"\r\n", true}), oddfacets());
}

// One line per input: its bytes, and the count line or the error line of a
// run without -std, then whether that run drew.
TEST(StlInput, Kinds)
{
    const std::vector<Facet> odd = oddfacets();
    const std::vector<Facet> two(odd.begin(), odd.begin() + 2);
    const std::string text = textstl(two);
    const std::string binary = binarystl(two);
    std::string nonfinite = binary;
    std::memcpy(&nonfinite[84 + 50 + 12 + 4], "\x00\x00\x80\x7f", 4);  // +inf, second facet
    std::string shortcount = binary;
    shortcount[80] = 3;
    const std::string broken = "Error : Broken STL file m.stl: ";
    struct Case {
        const char* name;
        std::string bytes;
        std::string line;  // the second line of standard output, or the error line
        bool drawn;
    };
    const Case cases[] = {
        {"binary", binary, "6 vertices, 2 faces found.", true},
        {"binary whose header begins with solid", binarystl(two, "solid part\nfacet"), "6 vertices, 2 faces found.", true},
        {"binary of no facet", binarystl({}), "0 vertices, 0 faces found.", true},
        {"text", text, "6 vertices, 2 faces found.", true},
        {"text with CRLF and upper case keywords", textstl(two, {"\r\n", true}), "6 vertices, 2 faces found.", true},
        {"text of two solids, no endsolid at the end",
         "solid a\n" + text.substr(text.find("  facet")) + "solid b\nfacet normal 0 0 0 outer loop vertex 1 2 3 "
                                                           "vertex +4 5e0 6 vertex 7 8 9 endloop endfacet",
         "9 vertices, 3 faces found.", true},
        {"text whose normal is nan", "solid\nfacet normal nan nan nan\nouter loop vertex 0 0 0 vertex 1 0 0 vertex 0 "
                                     "1 0 endloop endfacet endsolid\n",
         "3 vertices, 1 faces found.", true},
        {"text that ends inside a facet", text.substr(0, text.rfind("endloop")), broken + "it ends inside facet 2",
         false},
        {"text whose facet is not closed", replaced(text, "  endfacet\n  facet", "  facet"),
         broken + "it ends inside facet 1", false},
        {"text with a vertex of two numbers", replaced(text, "vertex 0 0 0", "vertex 0 0"),
         broken + "facet 1 has a vertex not followed by three numbers", false},
        {"text with a vertex of a word", replaced(text, "vertex 0 0 0", "vertex 0 zero 0"),
         broken + "facet 1 has a vertex not followed by three numbers", false},
        {"text with a facet of four vertices", replaced(text, "vertex 0 0 0", "vertex 0 0 0 vertex 0 0 0"),
         broken + "facet 1 has other than three vertices", false},
        {"text with a coordinate past the floats", replaced(text, "vertex 10 0 0", "vertex 1e39 0 0"),
         broken + "facet 1 has a coordinate that is not finite", false},
        {"text with a coordinate of inf", replaced(text, "vertex 10 0 0", "vertex 10 -inf 0"),
         broken + "facet 1 has a coordinate that is not finite", false},
        {"text with a stray word between facets", replaced(text, "  facet normal 0 0 -1", "stray facet normal 0 0 -1"),
         broken + "a word before the end of facet 2 belongs to no facet", false},
        {"binary with a coordinate of inf", nonfinite, broken + "facet 2 has a coordinate that is not finite", false},
        {"binary whose count does not match its size", shortcount, "0 vertices, 0 faces found.", true},
        {"solid whose next word is no facet", "solid x\nv 1 2 3\nv 4 5 6\nv 7 8 0\nf 1 2 3\n",
         "3 vertices, 1 faces found.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = view("m.stl", c.bytes, {}, "m.ppm");
        EXPECT_EQ(o.result.status, c.drawn ? 0 : 1);
        if (c.drawn) {
            EXPECT_EQ(o.result.out.substr(o.result.out.find('\n') + 1), c.line + "\n");
            EXPECT_EQ(o.result.err, "");
            EXPECT_FALSE(o.picture.empty());
        } else {
            EXPECT_EQ(o.result.out, "m.stl : Rotate Z 45 X 33 Y 0 Type 1\n");
            EXPECT_EQ(o.result.err, c.line + "\n");
            EXPECT_EQ(o.files, std::vector<std::string>{"m.stl"});
        }
    }
}

// The copy's name is "copy" before the whole name, so the case writes it
// in the current folder.
struct WorkingFolder {
    std::string before;
    explicit WorkingFolder(const std::string& path)
    {
        char buf[4096];
        before = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~WorkingFolder() { EXPECT_EQ(chdir(before.c_str()), 0); }
};

// The copy of an STL input: a binary STL of the turned mesh, each corner
// the stored point rounded to a float, the normal that of its winding.
struct StlCopy : LoadCase {};

TEST_F(StlCopy, TurnedMeshAsBinaryStl)
{
    TempDir dir;
    const WorkingFolder in(dir.path);
    writetext(dir / "m.stl", binarystl(oddfacets()));
    settings.quiet = true;
    ASSERT_EQ(loadobject(dir / "m.stl"), Load::done);
    ASSERT_EQ(store.facecount, 5);
    ASSERT_EQ(savestl("m.stl", store), Written::whole);
    const std::string copy = readfile(dir / "copym.stl");
    ASSERT_EQ(copy.size(), 84u + 50 * 5);
    EXPECT_EQ(copy.substr(0, stlcopyheader.size()), stlcopyheader);
    EXPECT_EQ(copy.substr(stlcopyheader.size(), 80 - stlcopyheader.size()), std::string(80 - stlcopyheader.size(), '\0'));
    const std::vector<Facet> read = readbinary(copy);
    for (int i = 0; i < store.facecount; ++i) {
        const int corners[3] = {store.faces[i].a, store.faces[i].b, store.faces[i].c};
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = store.vertices[corners[k] - 1];
            EXPECT_EQ(read[i].corner[k][0], static_cast<float>(v.x));
            EXPECT_EQ(read[i].corner[k][1], static_cast<float>(v.y));
            EXPECT_EQ(read[i].corner[k][2], static_cast<float>(v.z));
        }
    }
    // The facet of no area has no normal; the others a unit one.
    EXPECT_EQ(read[2].normal[0], 0.0f);
    EXPECT_EQ(read[2].normal[1], 0.0f);
    EXPECT_EQ(read[2].normal[2], 0.0f);
    const float* n = read[0].normal;
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
}

// From a pipe, both kinds read as from the file, the picture by -o.
TEST(StlInput, FromStandardInput)
{
    for (const std::string& bytes : {binarystl(gearfacets()), textstl(gearfacets())}) {
        const Outcome fromfile = view("m.stl", bytes, {"-o", "pic.ppm"}, "pic.ppm");
        TempDir dir;
        writetext(dir / "m.stl", bytes);
        const RunResult piped = run("/bin/sh", {"-c", "exec '" + viewer + "' -f /dev/stdin -o pic.ppm -nocopy < m.stl"}, dir.path);
        EXPECT_EQ(piped.status, 0);
        EXPECT_NE(piped.out.find("720 vertices, 240 faces found."), std::string::npos);
        EXPECT_EQ(replaced(piped.out, "/dev/stdin", "m.stl"), fromfile.result.out);
        EXPECT_TRUE(readfile(dir / "pic.ppm") == fromfile.picture);
    }
}

// A pipe that begins as a text STL might, or whose first 84 bytes give a
// count, but is none, goes on to be read as the object file it is.
TEST(StlInput, PipeThatIsNoStl)
{
    std::string head(80, 'v');
    head[0] = '#';
    head += std::string("\x01\0\0\0", 4);  // one facet: a file of 134 bytes would be binary STL
    for (const std::string& bytes : {"solid x\n" + objectfile(oddfacets()), head + "\n" + objectfile(oddfacets())}) {
        const Outcome fromfile = view("m.obj", bytes, {"-o", "pic.ppm"}, "pic.ppm");
        TempDir dir;
        writetext(dir / "m.obj", bytes);
        const RunResult piped = run("/bin/sh", {"-c", "exec '" + viewer + "' -f /dev/stdin -o pic.ppm -nocopy < m.obj"}, dir.path);
        EXPECT_EQ(piped.status, 0);
        EXPECT_EQ(replaced(piped.out, "/dev/stdin", "m.obj"), fromfile.result.out);
        EXPECT_TRUE(readfile(dir / "pic.ppm") == fromfile.picture);
    }
}

// Under -std an input of which nothing is read is no model: one error
// line, exit 1, no file written. Without -std the same inputs draw an empty
// grid as they always have.
TEST(NoModel, StandardReadingRefusesAnInputOfNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"PLY", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nend_header\n0 0 0\n1 0 0\n0 1 0\n"},
        {"gzip", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x4b\x4c\x4a\x06\x00", 15)},
        {"UTF-16 text", std::string("\xff\xfe"
                                    "v\0 \0"
                                    "1\0 \0"
                                    "2\0 \0"
                                    "3\0\n\0",
                                    18)},
        {"comments only", "# nothing here\n\n"},
        {"faces naming no vertex", "f 1 2 3\n"},
        {"binary STL whose count does not match its size", binarystl(oddfacets()).substr(0, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome standard = view("m.obj", c.bytes, {"-std"}, "m.ppm");
        EXPECT_EQ(standard.result.status, 1);
        EXPECT_EQ(standard.result.err, "Error : No model in m.obj\n");
        EXPECT_EQ(standard.files, std::vector<std::string>{"m.obj"});
        const Outcome plain = view("m.obj", c.bytes, {}, "m.ppm");
        EXPECT_EQ(plain.result.status, 0);
        EXPECT_FALSE(plain.picture.empty());
    }
    const Outcome model = view("m.obj", "v 0 0 0\n", {"-std"}, "m.ppm");
    EXPECT_EQ(model.result.status, 0);
    EXPECT_FALSE(model.picture.empty());
}

// -up auto takes +z for up in an STL file, as printers do, whatever its
// shape: a pyramid standing on its base along +y stands on y as an object
// file, on z as either kind of STL.
TEST(StlInput, UpAutoTakesZ)
{
    const float a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 0, 10}, d[3] = {0, 0, 10}, apex[3] = {5, 40, 5};
    const float* const triangles[][3] = {{a, c, b}, {a, d, c}, {a, b, apex}, {b, c, apex}, {c, d, apex}, {d, a, apex}};
    std::vector<Facet> pyramid;
    for (const auto& t : triangles) {
        Facet f{};
        for (int k = 0; k < 3; ++k)
            std::memcpy(f.corner[k], t[k], sizeof f.corner[k]);
        pyramid.push_back(f);
    }
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        const char* up;
    };
    const Case cases[] = {
        {"object file", "m.obj", objectfile(pyramid), "Up: y\n"},
        {"binary STL", "m.stl", binarystl(pyramid), "Up: z\n"},
        {"text STL", "m.stl", textstl(pyramid), "Up: z\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Outcome o = view(k.file, k.bytes, {"-up", "auto", "-nocopy", "-o", "pic.ppm"}, "pic.ppm");
        EXPECT_EQ(o.result.status, 0);
        EXPECT_NE(o.result.out.find(k.up), std::string::npos) << o.result.out;
    }
}
