// The STL files of every shape as a real reader takes them: assimp's
// command-line tool (Debian package assimp-utils) loads each one and counts
// the faces of the object file of the same solid. Skipped where the tool is
// not installed.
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

TEST(StlReader, AssimpLoadsEveryShapeWithTheObjectFilesFaceCount)
{
    const std::string assimp = findprogram("assimp");
    if (assimp.empty())
        GTEST_SKIP() << "assimp is not installed (Debian package assimp-utils)";
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"sphere", {"sphere", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}},
        {"open cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8"}},
        {"closed cylinder", {"cylinder", "-w", "20", "-d", "10", "-h", "30", "-fh", "16", "-fv", "8", "-b", "-c"}},
        {"tube", {"tube", "-w", "40", "-d", "20", "-h", "10", "-fh", "11", "-fv", "3", "-s", "5", "-sp", "-1", "-sr", "0.37"}},
        {"gear", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"}},
        {"splined inverted gear", {"gear", "-w", "52.3", "-d", "47.9", "-h", "7.753", "-t", "11", "-fv", "7", "-s", "6.5", "-sp", "1", "-i"}},
        // Faces of no area (the bore shrunk to the axis) are still faces.
        {"gear without a bore", {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.stl"}), dir.path).status, 0);
        ASSERT_EQ(run(solidforge, with(c.args, {"-o", "solid.obj"}), dir.path).status, 0);
        const long objfaces = facelines(readfile(dir / "solid.obj"));
        ASSERT_GT(objfaces, 0);
        RunResult r = run(assimp, {"info", "solid.stl"}, dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(reportedfaces(r.out), objfaces) << r.out;
    }
}
