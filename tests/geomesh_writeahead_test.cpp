// Blocks written while the next is filled: the same bytes in the same
// order as outwrite in turn, and a failed block failing what follows.
#include "forkedchild.h"
#include "outfile.h"
#include "testutil.h"
#include "writeahead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace geomesh;

namespace {

// Block k of a file: `len` bytes that say which block they are.
std::string block(int k, size_t len)
{
    std::string text(len, static_cast<char>('a' + k % 26));
    text[0] = static_cast<char>('0' + k % 10);
    return text;
}

// Blocks 0 ... count - 2 handed over from two buffers in turn, the last
// given to finish(), as the writers fill them.
bool writeblocks(OutFile& out, int count, size_t len)
{
    std::vector<std::string> buffers(2);
    WriteAhead ahead(out);
    for (int k = 0; k + 1 < count; ++k) {
        std::string& buffer = buffers[static_cast<size_t>(k % 2)];
        buffer = block(k, len);
        if (!ahead.handover(buffer.data(), buffer.size()))
            return false;
    }
    const std::string last = block(count - 1, len);
    return ahead.finish(last.data(), last.size());
}

}  // namespace

TEST(WriteAhead, SameBytesAsWritesInTurn)
{
    struct Case {
        const char* name;
        int blocks;
        size_t len;
    };
    const Case cases[] = {
        {"one block: no thread", 1, 100},
        {"two blocks", 2, 4096},
        {"many blocks", 300, 70001},
        {"empty blocks among them", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        OutFile out;
        ASSERT_TRUE(outopen(out, dir / "f.obj"));
        ASSERT_TRUE(writeblocks(out, c.blocks, c.len));
        ASSERT_TRUE(outcommit(out));
        std::string want;
        for (int k = 0; k < c.blocks; ++k)
            want += block(k, c.len);
        EXPECT_TRUE(readfile(dir / "f.obj") == want);
    }
}

// Past a file-size limit the write fails with EFBIG (SIGXFSZ ignored, as
// the programs run), on the writer thread; the caller sees the failure and
// its errno at the next call, and the new file is dropped.
TEST(WriteAhead, FailedBlockFailsWhatFollows)
{
    TempDir dir;
    const std::string path = dir / "f.obj";
    writetext(path, "old\n");
    const int status = inchild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {1 << 20, 1 << 20};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        OutFile out;
        if (!outopen(out, path))
            return 3;
        errno = 0;
        const bool written = writeblocks(out, 40, 100000);
        const int error = errno;
        outabort(out);
        return !written && error == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readfile(path), "old\n");
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"f.obj"});
}

// Left without finish(), as a writer that stops early leaves it: the
// thread ends with it and the file can still be dropped.
TEST(WriteAhead, EndsWithoutFinish)
{
    TempDir dir;
    OutFile out;
    ASSERT_TRUE(outopen(out, dir / "f.obj"));
    {
        std::string first = block(0, 1000), second = block(1, 1000);
        WriteAhead ahead(out);
        ASSERT_TRUE(ahead.handover(first.data(), first.size()));
        ASSERT_TRUE(ahead.handover(second.data(), second.size()));
    }
    outabort(out);
    EXPECT_TRUE(listdir(dir.path).empty());
}
