// solidforge's run with no argument vector at all, as execve allows: argc 0
// and argv holding only its closing null pointer. There is no invocation
// name to print, yet the usage text keeps all its lines, and nothing is
// built or written.
#include "driver.h"
#include "forkedchild.h"
#include "solidforge_usage.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Points descriptor `fd` at the file `name` of the working folder.
bool into(int fd, const char* name)
{
    const int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return file >= 0 && dup2(file, fd) == fd && close(file) == 0;
}

}  // namespace

// In a child of its own, since a run leaves its signal settings behind, in
// a folder of its own, with both streams going to files there.
TEST(EmptyArgv, UsageWithoutAName)
{
    TempDir dir;
    const int status = inchild([&dir] {
        if (chdir(dir.path.c_str()) != 0 || !into(1, "out") || !into(2, "err"))
            return 126;
        char* argv[] = {nullptr};
        return solidforge::run(0, argv);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readfile(dir / "err"), std::string("Usage: ") + solidforgeusagetail);
    EXPECT_EQ(readfile(dir / "out"), "");
    EXPECT_EQ(listdir(dir.path), (std::vector<std::string>{"err", "out"})) << "no solid written";
}
