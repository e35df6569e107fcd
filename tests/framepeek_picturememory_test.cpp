// framepeek writing PNG and reduced pictures with memory running out at
// each allocation in turn: the reduction's buffer, the palette's index,
// libpng's and zlib's own. Every run ends whole or with "Error : Out of
// memory", and no picture is left half written. The address sanitizer
// reserves more address space than these limits leave, so its builds skip
// this.
#include "memorysweep.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if !defined(__SANITIZE_ADDRESS__)

TEST(PictureMemory, RunningOutAnywhere)
{
    TempDir source;
    ASSERT_EQ(run(SOLIDFORGE_BIN, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"},
                  source.path)
                  .status,
              0);
    const std::string gear = readfile(source / "gear.obj");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"PNG", {"-f", "gear.obj", "-wire", "-nocopy", "-o", "gear.png"}},
        {"reduced PNG", {"-f", "gear.obj", "-wire", "-nocopy", "-size", "256", "-o", "gear.png"}},
        {"reduced PPM", {"-f", "gear.obj", "-wire", "-nocopy", "-size", "256"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep sweep = sweepmemory(FRAMEPEEK_BIN, c.args, [&](const TempDir& dir) {
            writetext(dir / "gear.obj", gear);
            writetext(dir / "gear.png", "the old PNG");
            writetext(dir / "gear.ppm", "the old PPM");
        });
        EXPECT_EQ(sweep.whole.result.status, 0);
        expectonlyreported(sweep);
    }
}

#endif
