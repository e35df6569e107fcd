// solidforge on shapes whose rings hold no point (fach 0) but whose ring
// count is near the end of int: a fault found under hostile input, kept as
// a regression test.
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

}  // namespace

// Shapes of no points on a ring (fach 0) have counts that fit whatever facv
// is, so they are built; the builders must then not step through two
// billion empty rings, nor count their rings past the end of int.
TEST(Regression, ShapesOfNoPointsWithTwoBillionRings)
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A hang would stop the whole suite: give up after a few seconds
        // (timeout's status is then 124).
        RunResult r = run("/usr/bin/timeout", with({"4", solidforge}, c.args), dir.path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readfile(dir / c.file), c.text);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{c.file});
    }
}
