// The STL files of every shape as real readers take them: assimp's
// command-line tool (Debian package assimp-utils) loads each one and counts
// the facets its header gives: the faces of the object file of the same
// solid, less those of no area; admesh (Debian package admesh), the
// repairer that slicers' checks follow, finds nothing to repair in any
// closed solid. Each is skipped where its tool is not installed.
#include "solidforge_meshfiles.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;

// `name` in a folder of PATH, or "" where there is none.
std::string findprogram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// The number after "Faces:" in assimp's report, or -1 when there is none.
long reportedfaces(const std::string& report)
{
    const std::string key = "\nFaces:";
    const size_t at = report.find(key);
    return at == std::string::npos ? -1 : std::strtol(report.c_str() + at + key.size(), nullptr, 10);
}

long facelines(const std::string& text)
{
    long n = text.compare(0, 2, "f ") == 0;
    for (size_t at = text.find("\nf "); at != std::string::npos; at = text.find("\nf ", at + 1))
        ++n;
    return n;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

TEST(StlReader, AssimpLoadsEveryShapeWithTheHeadersFacetCount)
{
    const std::string assimp = findprogram("assimp");
    if (assimp.empty())
        GTEST_SKIP() << "assimp is not installed (Debian package assimp-utils)";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool noarea = false;  // the solid has faces of no area, which the STL leaves out
    };
    const Case cases[] = {
        {"sphere", {"sphere", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}},
        {"open cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}},
        {"closed cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-b", "-c"}},
        {"tube", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "11", "-fv", "3", "-s", "5", "-sp", "-1", "-sr", "0.37"}},
        {"gear", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}},
        {"splined inverted gear", {"gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11", "-fv", "7", "-s", "6.5", "-sp", "1", "-i"}},
        // The bore shrunk to the axis: its faces have no area.
        {"gear without a bore", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.stl"}), dir.path).status, 0);
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.obj"}), dir.path).status, 0);
        const long objfaces = facelines(readfile(dir / "solid.obj"));
        ASSERT_GT(objfaces, 0);
        const std::string stl = readfile(dir / "solid.stl");
        ASSERT_GE(stl.size(), 84u);
        const long facets = static_cast<unsigned char>(stl[80]) | static_cast<unsigned char>(stl[81]) << 8 |
                            static_cast<unsigned char>(stl[82]) << 16 | long{static_cast<unsigned char>(stl[83])} << 24;
        if (c.noarea)
            EXPECT_LT(facets, objfaces);
        else
            EXPECT_EQ(facets, objfaces);
        RunResult r = run(assimp, {"info", "solid.stl"}, dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(reportedfaces(r.out), facets) << r.out;
    }
}

namespace {

// The number after `label` and its colon in admesh's report (the first
// column, the mesh as read, where there are two), or NaN when the label is
// missing.
double reported(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    if (at == std::string::npos)
        return std::nan("");
    const size_t colon = report.find(':', at + label.size());
    return colon == std::string::npos ? std::nan("") : std::strtod(report.c_str() + colon + 1, nullptr);
}

}  // namespace

// admesh checks each closed solid as it reads it: every edge joined to one
// other facet, no facet of no area, every facet facing the way of its
// neighbours and outwards (none reversed), one part, and the volume of the
// object file's mesh.
TEST(StlReader, AdmeshFindsNothingToRepair)
{
    const std::string admesh = findprogram("admesh");
    if (admesh.empty())
        GTEST_SKIP() << "admesh is not installed (Debian package admesh)";
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"sphere", {"sphere", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}},
        {"sphere of many facets", {"sphere", "-w", "30", "-d", "20", "-h", "7.753", "-fh", "64", "-fv", "62"}},
        {"closed cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-b", "-c"}},
        {"closed inverted cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-b", "-c", "-i"}},
        {"tube", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "11", "-fv", "3", "-s", "5", "-sp", "-1", "-sr", "0.37"}},
        {"inverted tube", {"tube", "-w", "30", "-d", "20", "-h", "7.753", "-fh", "11", "-fv", "3", "-s", "5", "-i"}},
        {"tube without a bore", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "16", "-fv", "3", "-s", "0"}},
        {"gear", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}},
        {"splined inverted gear", {"gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11", "-fv", "7", "-s", "6.5", "-sp", "1", "-i"}},
        {"chamfered gear", {"gear", "-w", "61.7", "-d", "33.1", "-h", "7.753", "-t", "26", "-fv", "5", "-s", "9", "-sp", "-2", "-sr", "0.5"}},
        {"gear without a bore", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"}},
        {"splined gear without a bore", {"gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11", "-fv", "7", "-sp", "1", "-sr", "0.37"}},
    };
    const char* const nothingtodo[] = {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                                       "Facets with 3 disconnected edges", "Degenerate facets", "Edges fixed",
                                       "Facets removed", "Facets added", "Facets reversed", "Backwards edges",
                                       "Normals fixed"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.stl"}), dir.path).status, 0);
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.obj"}), dir.path).status, 0);
        RunResult r = run(admesh, {"solid.stl"}, dir.path);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* label : nothingtodo)
            EXPECT_EQ(reported(r.out, label), 0) << label << "\n"
                                                 << r.out;
        EXPECT_EQ(reported(r.out, "Number of parts"), 1) << r.out;
        const double volume = objvolume(readobj(readfile(dir / "solid.obj")));
        EXPECT_GT(volume, 0);
        EXPECT_NEAR(reported(r.out, "Volume"), volume, 1e-4 * volume) << r.out;
    }
}
