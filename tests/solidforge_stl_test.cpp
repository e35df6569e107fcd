// solidforge's -o with a name ending in .stl: the binary STL file decoded
// here and held against the object file of the same solid (face counts,
// corners, normals from the winding) and against the store it was written
// from, bit for bit; which names give which file; and a write that fails.
#include "driver.h"
#include "mesh.h"
#include "settings.h"
#include "stlfile.h"
#include "solidforge_meshfiles.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace geomesh;

namespace {

const std::string program = SOLIDFORGE_BIN;

std::string expectedheader()
{
    std::string header(solidforge::stlheader);
    header.resize(80, '\0');
    return header;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<std::string> demogear = {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"};

// The file a run of `args` leaves in an empty folder, by the name it is
// given there.
std::string madefile(const std::vector<std::string>& args, const std::string& name)
{
    TempDir dir;
    EXPECT_EQ(run(program, args, dir.path).status, 0);
    return readfile(dir / name);
}

}  // namespace

// Each shape and variant written both ways from the same command line:
// the STL has the object file's faces of some area in their order (those
// of no area left out), each with the object file's corners to the six
// digits that file keeps, either in its order or turned round (a, c, b),
// and each normal a unit vector along the facet's own winding. A closed
// solid's facets enclose a positive volume, the object file's mesh volume
// in size; an open one keeps the object file's winding.
TEST(Stl, FacesOfTheObjectFileOfTheSameSolid)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool closed;
        bool noarea;  // the solid has faces of no area
        bool turned;  // some faces are written the other way round
    };
    const Case cases[] = {
        {"sphere", {"sphere", "-w", "30", "-d", "20", "-h", "7.753", "-fh", "7", "-fv", "12"}, true, false, true},
        {"open cylinder", {"cylinder", "-w", "82.576", "-d", "68.23", "-h", "7.753", "-fh", "13", "-fv", "4"}, false, false, false},
        {"open inverted cylinder", {"cylinder", "-w", "30", "-d", "20", "-h", "30", "-fh", "9", "-fv", "5", "-i"}, false, false, false},
        {"cylinder closed at the bottom only", {"cylinder", "-w", "30", "-d", "20", "-h", "30", "-fh", "9", "-fv", "5", "-b", "-i"}, false, false, false},
        {"closed cylinder", {"cylinder", "-w", "30", "-d", "20", "-h", "30", "-fh", "9", "-fv", "5", "-b", "-c"}, true, false, false},
        {"closed inverted cylinder", {"cylinder", "-w", "30", "-d", "20", "-h", "30", "-fh", "9", "-fv", "5", "-b", "-c", "-i"}, true, false, true},
        {"tube", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "11", "-fv", "3", "-s", "5"}, true, false, false},
        {"turned inverted tube", {"tube", "-w", "30", "-d", "20", "-h", "7.753", "-fh", "11", "-fv", "3", "-s", "5", "-sp", "-1", "-sr", "0.37", "-i"}, true, false, false},
        {"gear", demogear, true, false, false},
        {"splined inverted gear", {"gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11", "-fv", "7", "-s", "6.5", "-sp", "1", "-sr", "0.37", "-i"}, true, false, false},
        // Without -s the bore wall shrinks to the axis: its faces have no area.
        {"gear without a bore", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"}, true, true, false},
        {"tube without a bore", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "11", "-fv", "3", "-s", "0"}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult stlrun = run(program, with(c.args, {"-o", "solid.stl"}), dir.path);
        RunResult objrun = run(program, with(c.args, {"-o", "solid.obj"}), dir.path);
        ASSERT_EQ(stlrun.status, 0);
        ASSERT_EQ(objrun.status, 0);
        EXPECT_EQ(stlrun.out, objrun.out);
        EXPECT_EQ(stlrun.err, "");
        EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"solid.obj", "solid.stl"}));
        const StlFile stl = decodestl(readfile(dir / "solid.stl"));
        const ObjMesh obj = readobj(readfile(dir / "solid.obj"));
        EXPECT_EQ(stl.header, expectedheader());
        ASSERT_EQ(stl.count, stl.faces.size());
        size_t noarea = 0, turned = 0, next = 0;
        for (size_t i = 0; i < obj.faces.size(); ++i) {
            SCOPED_TRACE("face " + std::to_string(i));
            const std::array<Point, 3> corners = cornersof(obj, i);
            if (length(cross(corners[0], corners[1], corners[2])) == 0) {
                ++noarea;
                continue;
            }
            ASSERT_LT(next, stl.faces.size());
            const StlFace& f = stl.faces[next++];
            auto near = [](const std::array<float, 3>& stored, const Point& printed) {
                for (int j = 0; j < 3; ++j)
                    if (!(std::abs(stored[j] - printed[j]) <= 1e-5 * std::abs(printed[j]) + 1e-30))
                        return false;
                return true;
            };
            const bool asstored = near(f.corners[1], corners[1]) && near(f.corners[2], corners[2]);
            const bool roundabout = near(f.corners[1], corners[2]) && near(f.corners[2], corners[1]);
            EXPECT_TRUE(near(f.corners[0], corners[0]));
            EXPECT_TRUE(asstored || roundabout);
            turned += !asstored;
            EXPECT_EQ(f.attribute, 0);
            const Point n = cross(pointof(f.corners[0]), pointof(f.corners[1]), pointof(f.corners[2]));
            const Point unit = {f.normal[0], f.normal[1], f.normal[2]};
            EXPECT_NEAR(length(unit), 1.0, 1e-6);
            const double along = (unit[0] * n[0] + unit[1] * n[1] + unit[2] * n[2]) / length(n);
            EXPECT_GT(along, 0.9999);
        }
        EXPECT_EQ(next, stl.faces.size()) << "facets beyond the object file's faces of some area";
        EXPECT_EQ(noarea > 0, c.noarea) << noarea << " faces of no area";
        EXPECT_EQ(turned > 0, c.turned) << turned << " faces turned round";
        if (c.closed) {
            EXPECT_GT(stlvolume(stl), 0);
            EXPECT_NEAR(stlvolume(stl), objvolume(obj), 1e-4 * objvolume(obj));
        }
    }
}

// -i swaps the second and third corner of every face of the cylinder and
// keeps its points. Open, the STL keeps that winding: every normal turns
// round exactly (x - x is +0 either way round, so a zero component is
// compared as a value, not by its bits). Closed, the facets face outwards
// either way: the same file byte for byte.
TEST(Stl, InvertedCylinder)
{
    const std::vector<std::string> open = {"cylinder", "-w", "30", "-d", "20", "-h", "30", "-fh", "9", "-fv", "5", "-o", "c.stl"};
    const StlFile plain = decodestl(madefile(open, "c.stl"));
    const StlFile inverted = decodestl(madefile(with(open, {"-i"}), "c.stl"));
    ASSERT_EQ(plain.faces.size(), 90u);
    ASSERT_EQ(inverted.faces.size(), plain.faces.size());
    for (size_t i = 0; i < plain.faces.size(); ++i) {
        SCOPED_TRACE("face " + std::to_string(i));
        const StlFace &p = plain.faces[i], &q = inverted.faces[i];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(q.normal[k], -p.normal[k]);
        EXPECT_EQ(q.corners[0], p.corners[0]);
        EXPECT_EQ(q.corners[1], p.corners[2]);
        EXPECT_EQ(q.corners[2], p.corners[1]);
    }
    const std::vector<std::string> closed = with(open, {"-b", "-c"});
    const std::string outwards = madefile(closed, "c.stl");
    EXPECT_EQ(decodestl(outwards).count, 108u);
    EXPECT_TRUE(madefile(with(closed, {"-i"}), "c.stl") == outwards);
}

// An empty mesh: the header and a count of 0, nothing more.
TEST(Stl, EmptyMeshIsHeaderAndCountAlone)
{
    const std::string bytes = madefile({"tube", "-w", "40", "-d", "40", "-h", "10", "-t", "1", "-fv", "2", "-o", "t.stl"}, "t.stl");
    EXPECT_EQ(bytes, expectedheader() + std::string(4, '\0'));
}

// Which names give an STL file: those ending in .stl in any letter case.
// Those ending in .obj, in any letter case, give the object file a run
// without -o writes, byte for byte; any other is refused (the command-line
// tests).
TEST(Stl, NamesThatGiveAnStlFile)
{
    struct Case {
        const char* path;
        bool stl;
    };
    const Case cases[] = {
        {"g.stl", true},
        {"G.STL", true},
        {"g.Stl", true},
        {"part/g.stl", true},
        {".stl", true},
        {"g.stl.stl", true},
        {"g.obj", false},
        {"G.OBJ", false},
        {"g.oBj", false},
        {".obj", false},
        {"g.stl.obj", false},
        {"part/gear.obj", false},
    };
    const std::string obj = madefile(demogear, "gear.obj");
    const std::string stl = madefile(with(demogear, {"-o", "g.stl"}), "g.stl");
    ASSERT_EQ(decodestl(stl).count, 240u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "part").c_str(), 0755), 0);
        RunResult r = run(program, with(demogear, {"-o", c.path}), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "120 points 240 faces 40,40,10, lead 1\n");
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(readfile(dir / c.path) == (c.stl ? stl : obj));
        EXPECT_FALSE(exists(dir / "gear.obj"));
    }
}

// -o is scanned like the other value flags: the last one wins and one
// standing last is ignored. (A value spelled like a flag, which is scanned
// as that flag too, names no format and is refused: the command-line
// tests.)
TEST(Stl, OptionScannedLikeTheOthers)
{
    struct Case {
        const char* name;
        std::vector<std::string> more;
        std::string file;                 // the one file the run leaves
        std::vector<std::string> sameas;  // the run whose gear.obj it equals, or {} for g.stl
    };
    const Case cases[] = {
        {"last -o wins", {"-o", "g.stl", "-o", "h.obj"}, "h.obj", demogear},
        {"last -o wins, an STL", {"-o", "h.obj", "-o", "g.stl"}, "g.stl", {}},
        {"-o standing last", {"-o"}, "gear.obj", demogear},
    };
    const std::string stl = madefile(with(demogear, {"-o", "g.stl"}), "g.stl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = run(program, with(demogear, c.more), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{c.file});
        const std::string want = c.sameas.empty() ? stl : madefile(c.sameas, "gear.obj");
        EXPECT_TRUE(readfile(dir / c.file) == want);
    }
}

// An empty path is refused before anything is built; the earlier checks
// still come first.
TEST(Stl, EmptyPathRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {"empty path", with(demogear, {"-o", ""}), "Error : Empty output path\n"},
        {"empty path last", with(demogear, {"-o", "g.stl", "-o", ""}), "Error : Empty output path\n"},
        {"dimensions first", {"gear", "-w", "0", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-o", ""}, "Error : Check dimensions\n"},
        {"halves first", with(demogear, {"-o", "", "-up", "-dn"}), "Error : Upper and lower surfaces both disabled\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "gear.obj", "v 1 2 3\n");
        RunResult r = run(program, c.args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"gear.obj"});
        EXPECT_EQ(readfile(dir / "gear.obj"), "v 1 2 3\n");
    }
}

// An STL file stands where the new one goes: replaced whole, keeping the
// old file's mode, or, when the new one cannot be written, left as it was
// with nothing beside it.
TEST(Stl, ReplacedWholeOrNotAtAll)
{
    struct Case {
        const char* name;
        std::string path;
        long long filesize;  // room on the disk, -1 for no limit
        bool written;
    };
    const std::string made = madefile(with(demogear, {"-o", "g.stl"}), "g.stl");
    const long long size = static_cast<long long>(made.size());
    const Case cases[] = {
        {"replaced", "g.stl", -1, true},
        {"disk full at the header", "g.stl", 40, false},
        {"disk full a byte short", "g.stl", size - 1, false},
        {"just fits", "g.stl", size, true},
        {"no such folder", "none/g.stl", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string old = std::string(5000000, 'x');
        writetext(dir / "g.stl", old);
        ASSERT_EQ(chmod((dir / "g.stl").c_str(), 0600), 0);
        RunResult r = run(program, with(demogear, {"-o", c.path}), dir.path, {.filesize = c.filesize});
        EXPECT_EQ(r.status, c.written ? 0 : 1);
        EXPECT_EQ(r.out, "120 points 240 faces 40,40,10, lead 1\n");
        EXPECT_EQ(r.err, c.written ? "" : "Error : Cannot write " + c.path + "\n");
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"g.stl"});
        EXPECT_TRUE(readfile(dir / "g.stl") == (c.written ? made : old));
        EXPECT_EQ(filemode(dir / "g.stl"), 0600u);
    }
}

// A folder by the name: it stays, empty, and the run fails.
TEST(Stl, FolderStandingWhereTheFileGoes)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "g.stl").c_str(), 0755), 0);
    RunResult r = run(program, with(demogear, {"-o", "g.stl"}), dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error : Cannot write g.stl\n");
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"g.stl"});
    EXPECT_TRUE(listdir(dir / "g.stl").empty());
}

// In-process, on the mesh the run's own stages build: the faces of
// some area in the mesh's order, each as stored or turned round; every corner
// its stored double rounded once to a float (-0 written as +0), and every
// normal the unit vector (b - a) x (c - a) / |(b - a) x (c - a)| of the
// facet's winding worked out in double and rounded once; so none of the
// object file's six-digit rounding enters. A face has no area where its
// corners as floats have a zero cross product.
TEST(StlRecords, CornersAndNormalsFromTheMeshBitForBit)
{
    TempDir dir;
    const std::string path = dir / "g.stl";
    std::vector<std::string> words = {"solidforge", "gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11",
                                      "-fv", "7", "-sp", "1", "-sr", "0.37", "-o", path};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    ASSERT_EQ(solidforge::run(argc, argv.data()), 0);
    const StlFile stl = decodestl(readfile(path));
    const solidforge::Built built = solidforge::mkgear(solidforge::scan(argc, argv.data()));
    const Mesh& mesh = built.mesh;
    ASSERT_GT(mesh.facecount, 0);
    auto written = [](double v) { return static_cast<float>(v) == 0 ? 0u : std::bit_cast<uint32_t>(static_cast<float>(v)); };
    auto asfloats = [](const Vertex& v) { return Point{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; };
    auto bits = [](double v) { return std::bit_cast<uint32_t>(static_cast<float>(v)); };
    size_t next = 0, noarea = 0;
    for (int i = 0; i < mesh.facecount; ++i) {
        SCOPED_TRACE("face " + std::to_string(i));
        const Face& face = mesh.faces[i];
        const Vertex* corner[3] = {&mesh.vertices[face.a - 1], &mesh.vertices[face.b - 1], &mesh.vertices[face.c - 1]};
        if (length(cross(asfloats(*corner[0]), asfloats(*corner[1]), asfloats(*corner[2]))) == 0) {
            ++noarea;
            continue;
        }
        ASSERT_LT(next, stl.faces.size());
        const StlFace& f = stl.faces[next++];
        if (std::bit_cast<uint32_t>(f.corners[1][0]) != written(corner[1]->x) ||
            std::bit_cast<uint32_t>(f.corners[1][1]) != written(corner[1]->y) ||
            std::bit_cast<uint32_t>(f.corners[1][2]) != written(corner[1]->z))
            std::swap(corner[1], corner[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(std::bit_cast<uint32_t>(f.corners[k][0]), written(corner[k]->x));
            EXPECT_EQ(std::bit_cast<uint32_t>(f.corners[k][1]), written(corner[k]->y));
            EXPECT_EQ(std::bit_cast<uint32_t>(f.corners[k][2]), written(corner[k]->z));
        }
        const Point n = cross({corner[0]->x, corner[0]->y, corner[0]->z}, {corner[1]->x, corner[1]->y, corner[1]->z},
                              {corner[2]->x, corner[2]->y, corner[2]->z});
        const double len = length(n);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::bit_cast<uint32_t>(f.normal[k]), bits(n[k] / len));
    }
    EXPECT_EQ(next, stl.faces.size());
    EXPECT_EQ(stl.count, static_cast<uint32_t>(mesh.facecount) - noarea);
    // The bore shrinks to the axis (no -s), so some faces have no area.
    EXPECT_GT(noarea, 0u);
}
