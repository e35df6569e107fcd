// framepeek's run with no argument vector at all, as execve allows: argc 0
// and argv holding only its closing null pointer. There is no invocation
// name to print, yet the usage text keeps all nine lines, and the run goes
// on with the defaults.
#include "driver.h"
#include "forkedchild.h"
#include "framepeek_usage.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string usage = std::string("Usage: ") + framepeekusagetail;

// Points descriptor `fd` at the file `name` of the working folder.
bool into(int fd, const char* name)
{
    const int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return file >= 0 && dup2(file, fd) == fd && close(file) == 0;
}

}  // namespace

// In a child of its own, since a run leaves its signal settings behind, in
// a folder of its own, with both streams going to files there.
TEST(EmptyArgv, UsageThenTheDefaults)
{
    TempDir dir;
    const int status = inchild([&dir] {
        if (chdir(dir.path.c_str()) != 0 || !into(1, "out") || !into(2, "err"))
            return 126;
        char* argv[] = {nullptr};
        return framepeek::run(0, argv);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readfile(dir / "err"), usage);
    EXPECT_EQ(readfile(dir / "out"), " : Rotate Z 45 X 33 Y 0 Type 1\n0 vertices, 0 faces found.\n");
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"err", "out"})) << "no picture, no copy";
}
