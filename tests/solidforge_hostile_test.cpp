// solidforge against counts at the edges of what can be built and a disk
// that fills up at the last byte, each run in a folder where a good file of
// the same name already stands: it is replaced whole or not touched at all.
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string solidforge = SOLIDFORGE_BIN;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A good file of each shape, as an earlier run left it.
const std::vector<std::string> dims = {"-w", "20", "-d", "20", "-h", "30"};
std::vector<std::string> goodrun(const std::string& shape)
{
    if (shape == "gear")
        return with({"gear"}, with(dims, {"-t", "10", "-fv", "2", "-s", "8"}));
    return with({shape}, with(dims, {"-fh", "8", "-fv", "4"}));
}

std::string goodfile(const TempDir& dir, const std::string& shape)
{
    EXPECT_EQ(run(solidforge, goodrun(shape), dir.path).status, 0);
    std::string text = readfile(dir / (shape + ".obj"));
    EXPECT_GT(text.size(), 100u);
    return text;
}

}  // namespace

// Counts that pass validation only because teeth is not 0, and that no
// builder can build: refused before the store is sized, the good file kept.
TEST(Hostile, RefusedCountsKeepThePreviousFile)
{
    struct Case {
        const char* name;
        const char* shape;
        std::vector<std::string> counts;
    };
    const Case cases[] = {
        {"gear -t 1 -fv 0", "gear", {"-t", "1", "-fv", "0"}},
        {"gear -t -1", "gear", {"-t", "-1", "-fv", "1"}},
        {"gear -t 8000000 -fv 62", "gear", {"-t", "8000000", "-fv", "62"}},
        {"gear -t 2147483647", "gear", {"-t", "2147483647", "-fv", "1"}},
        {"gear -t -2147483648", "gear", {"-t", "-2147483648", "-fv", "1"}},
        {"gear -fv -2", "gear", {"-t", "1", "-fv", "-2"}},
        {"gear -fv -2147483648", "gear", {"-t", "1", "-fv", "-2147483648"}},
        {"gear -fv 2147483647", "gear", {"-t", "1", "-fv", "2147483647"}},
        {"tube -fh -4", "tube", {"-t", "1", "-fh", "-4", "-fv", "1"}},
        {"tube -fv -2", "tube", {"-t", "1", "-fh", "8", "-fv", "-2"}},
        {"tube beyond 32 bits", "tube", {"-t", "1", "-fh", "20000000", "-fv", "62"}},
        {"tube -fh 2147483647", "tube", {"-t", "1", "-fh", "2147483647", "-fv", "1"}},
        {"sphere -fh 2147483647", "sphere", {"-t", "1", "-fh", "2147483647", "-fv", "62"}},
        {"sphere -fv 2147483647", "sphere", {"-t", "1", "-fh", "8", "-fv", "2147483647"}},
        {"cylinder -fh 2147483647", "cylinder", {"-t", "1", "-fh", "2147483647", "-fv", "62"}},
        {"cylinder -fv -2147483648", "cylinder", {"-t", "1", "-fh", "8", "-fv", "-2147483648", "-b", "-c"}},
        {"tube without -fv", "tube", {"-t", "1", "-fh", "8"}},
        {"sphere -fv 2", "sphere", {"-t", "1", "-fh", "8", "-fv", "2"}},
        {"sphere -fh -4", "sphere", {"-t", "1", "-fh", "-4", "-fv", "4"}},
        {"cylinder -fh -4", "cylinder", {"-t", "1", "-fh", "-4", "-fv", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = std::string(c.shape) + ".obj";
        const std::string good = goodfile(dir, c.shape);
        RunResult r = run(solidforge, with({c.shape}, with(dims, c.counts)), dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error : Check Facets, Teeth\n");
        EXPECT_EQ(readfile(dir / file), good);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{file});
    }
}

// The empty gear still replaces the file: zero bytes, with the old file's mode.
TEST(Hostile, EmptyGearReplacesAGoodOne)
{
    TempDir dir;
    goodfile(dir, "gear");
    ASSERT_EQ(chmod((dir / "gear.obj").c_str(), 0600), 0);
    RunResult r = run(solidforge, with({"gear"}, with(dims, {"-t", "1", "-fv", "-1"})), dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 points 0 faces 20,20,30, lead 1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readfile(dir / "gear.obj"), "");
    EXPECT_EQ(filemode(dir / "gear.obj"), 0600u);
    EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"gear.obj"});
}

// A disk that fills up while the file is written: far short of a big gear,
// or on the new file's last byte, or just after it. Whatever stood there
// before stays as it was unless the whole new file fits.
TEST(Hostile, FullDisk)
{
    const std::vector<std::string> small = with({"gear"}, with(dims, {"-t", "12", "-fv", "3"}));
    const std::vector<std::string> big = with({"gear"}, with(dims, {"-t", "2000", "-fv", "8", "-s", "8"}));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        long long (*limit)(long long size);  // the room left, from the new file's size
        bool written;
        const char* out;
    };
    const Case cases[] = {
        {"100 kB of a big gear", big, [](long long) { return 100000LL; }, false,
         "72000 points 144000 faces 20,20,30, lead 1\n"},
        {"one byte short", small, [](long long size) { return size - 1; }, false,
         "192 points 384 faces 20,20,30, lead 1\n"},
        {"a block short", small, [](long long size) { return size - 4096; }, false,
         "192 points 384 faces 20,20,30, lead 1\n"},
        {"just fits", small, [](long long size) { return size; }, true,
         "192 points 384 faces 20,20,30, lead 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        ASSERT_EQ(run(solidforge, c.args, fresh.path).status, 0);
        const std::string made = readfile(fresh / "gear.obj");
        TempDir dir;
        const std::string good = goodfile(dir, "gear");
        ASSERT_NE(good, made);
        RunResult r = run(solidforge, c.args, dir.path, {.filesize = c.limit(static_cast<long long>(made.size()))});
        EXPECT_EQ(r.status, c.written ? 0 : 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.written ? "" : "Error : Cannot write gear.obj\n");
        EXPECT_EQ(readfile(dir / "gear.obj"), c.written ? made : good);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"gear.obj"});
    }
}
