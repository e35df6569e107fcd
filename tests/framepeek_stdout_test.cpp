// framepeek with its standard output on a full device: every line printed is
// lost, which fails the run once all else is done; the copy and the picture
// are written as ever.
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;

// The road example's gear, and what a run with a writable output makes of it.
struct Made {
    std::string copy, picture;
};

Made gearfiles(const TempDir& dir)
{
    EXPECT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"},
                  dir.path)
                  .status,
              0);
    EXPECT_EQ(run(viewer, {"-f", "gear.obj"}, dir.path).status, 0);
    return {readfile(dir / "copygear.obj"), readfile(dir / "gear.ppm")};
}

}  // namespace

TEST(Stdout, FullDeviceFailsTheRun)
{
    TempDir fresh;
    const Made made = gearfiles(fresh);
    const std::string gear = readfile(fresh / "gear.obj");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* err;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"status and count lines lost", {"-f", "gear.obj"}, 1, "Error : Cannot write standard output\n", {"copygear.obj", "gear.obj", "gear.ppm"}},
        {"trace lost", {"-f", "gear.obj", "-v"}, 1, "Error : Cannot write standard output\n", {"copygear.obj", "gear.obj", "gear.ppm"}},
        {"nothing printed, nothing lost", {"-f", "gear.obj", "-q"}, 0, "", {"copygear.obj", "gear.obj", "gear.ppm"}},
        {"input not read either", {"-f", "none.obj"}, 1, "Error : Cannot read none.obj\nError : Cannot write standard output\n", {"gear.obj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "gear.obj", gear);
        RunResult r = run(viewer, c.args, dir.path, {.fullstdout = true});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(listdir(dir.path), c.files);
        if (c.files[0] == "copygear.obj") {
            EXPECT_EQ(readfile(dir / "copygear.obj"), made.copy);
            EXPECT_EQ(readfile(dir / "gear.ppm"), made.picture);
        }
    }
}
