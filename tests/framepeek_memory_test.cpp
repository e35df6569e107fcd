// framepeek with memory running out at each of its allocations in turn, not
// only the mesh's and the frame's: the names, the number parser's
// scratch text, the writers' buffers. Every run ends whole or with the
// report, and nothing half written. The address sanitizer reserves more
// address space than any of these limits leaves, so its builds skip this.
#include "memorysweep.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if !defined(__SANITIZE_ADDRESS__)

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string solidforge = SOLIDFORGE_BIN;

std::string roadgear()
{
    TempDir dir;
    EXPECT_EQ(run(solidforge, {"gear", "-w", "40", "-d", "40", "-h", "10", "-t", "10", "-fv", "2", "-s", "8"},
                  dir.path)
                  .status,
              0);
    return readfile(dir / "gear.obj");
}

}  // namespace

TEST(Memory, RunningOutAnywhere)
{
    const std::string gear = roadgear();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"wire view, traced", {"-f", "gear.obj", "-wire", "-v"}, 0},
        {"shaded wire view of the gear stood up", {"-f", "gear.obj", "-shade", "-wire", "-yup"}, 0},
        {"a field longer than the quick route takes", {"-f", "long.obj"}, 0},
        {"no such input", {"-f", "none.obj"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep sweep = sweepmemory(viewer, c.args, [&](const TempDir& dir) {
            writetext(dir / "gear.obj", gear);
            writetext(dir / "long.obj", "v 1 2 " + std::string(200000, '3') + "\nf 1 1 1\n");
        });
        EXPECT_EQ(sweep.whole.result.status, c.status);
        expectonlyreported(sweep);
    }
}

#endif
