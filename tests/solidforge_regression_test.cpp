// solidforge on empty meshes whose counts are near the end of int: rings of
// no point (fach 0) two billion times over, or no ring at all (facv -1) of
// billions of points each. Faults found under hostile input, kept as
// regression tests.
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;
const std::vector<std::string> dims = {"-w", "20", "-d", "20", "-h", "30"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// An empty mesh needs no memory for its counts: far less than a table of
// two billion directions would take. The address sanitizer reserves more
// address space than this at start, so its builds run without the limit.
RunLimits smallmemory()
{
#if defined(__SANITIZE_ADDRESS__)
    return {};
#else
    return {.memory = 64LL << 20};
#endif
}

}  // namespace

// Counts whose products fit because one factor is 0 are built; the builders
// must then not step through two billion empty rings, nor size a table for
// two billion points of rings that do not exist, nor count their points or
// rings past the end of int.
TEST(Regression, EmptyMeshesWithCountsNearTheEndOfInt)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"tube", with({"tube"}, with(dims, {"-t", "1", "-fh", "0", "-fv", "2147483647"})),
         "0 points 0 faces 20,20,30\n", "tube.obj", ""},
        {"tube, one ring fewer", with({"tube"}, with(dims, {"-t", "1", "-fh", "0", "-fv", "2147483646"})),
         "0 points 0 faces 20,20,30\n", "tube.obj", ""},
        {"cylinder", with({"cylinder"}, with(dims, {"-t", "1", "-fh", "0", "-fv", "2147483647"})),
         "0 points 0 faces 20,20,30\n", "cylinder.obj", ""},
        {"closed cylinder", with({"cylinder"}, with(dims, {"-t", "1", "-fh", "0", "-fv", "2147483647", "-b", "-c"})),
         "2 points 0 faces 20,20,30\n", "cylinder.obj", "v 0 0 -15\nv 0 0 15\n"},
        {"sphere", with({"sphere"}, with(dims, {"-t", "1", "-fh", "0", "-fv", "2147483647"})),
         "0 x 2147483647 faces 20,20,30\n", "sphere.obj", "v 0 0 -15\nv 0 0 15\n"},
        {"tube of no ring, two billion points a ring", with({"tube"}, with(dims, {"-t", "1", "-fh", "2000000000", "-fv", "-1"})),
         "0 points 0 faces 20,20,30\n", "tube.obj", ""},
        {"tube of no ring, most points a ring", with({"tube"}, with(dims, {"-t", "1", "-fh", "2147483647", "-fv", "-1"})),
         "0 points 0 faces 20,20,30\n", "tube.obj", ""},
        {"gear of no ring, a billion teeth", with({"gear"}, with(dims, {"-t", "1000000000", "-fv", "-1"})),
         "0 points 0 faces 20,20,30, lead 1\n", "gear.obj", ""},
        {"gear of no ring, teeth past half of int", with({"gear"}, with(dims, {"-t", "1500000000", "-fv", "-1"})),
         "0 points 0 faces 20,20,30, lead 1\n", "gear.obj", ""},
        {"gear of no ring, most teeth", with({"gear"}, with(dims, {"-t", "2147483647", "-fv", "-1"})),
         "0 points 0 faces 20,20,30, lead 1\n", "gear.obj", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A hang would stop the whole suite: give up after a few seconds
        // (timeout's status is then 124).
        RunResult r = run("/usr/bin/timeout", with({"4", solidforge}, c.args), dir.path, smallmemory());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readfile(dir / c.file), c.text);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{c.file});
    }
}
