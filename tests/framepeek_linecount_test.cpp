// The counting pass sixteen bytes at a time against the count line by line.
#include "linecount.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace framepeek;

namespace {

using namespace std::string_literals;

// Counted from an allocation of exactly the text's size, so that the
// address sanitizer catches a block read past either end.
void expectplaincount(const std::string& text)
{
    std::unique_ptr<char[]> bytes(new char[text.size()]);
    text.copy(bytes.get(), text.size());
    LineCounts fast = countlines(bytes.get(), text.size());
    LineCounts plain = countlinesplain(bytes.get(), text.size());
    EXPECT_EQ(fast.verts, plain.verts);
    EXPECT_EQ(fast.faces, plain.faces);
}

std::string repeated(const std::string& piece, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

}  // namespace

TEST(LineCount, NamedTexts)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t verts, faces;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"one v", "v", 1, 0},
        {"a newline at the end starts no line", "f 1 2 3\n", 0, 1},
        {"a last line without newline", "v 1\nf 2", 1, 1},
        {"first character only", "vv\n fv\nxf\n", 1, 0},
        {"NUL and CR bytes", "\0\nv\0\r\nf\r\n\r\nv"s, 2, 1},
        // Every line start in one byte lane: more than a lane counter holds.
        {"a line start every sixteen bytes", repeated("v 1 2 3 4 5 6 7\n", 5000), 5000, 0},
        {"a line start in every lane", repeated("\nf", 40000), 0, 40000},
        {"newlines only", std::string(10000, '\n'), 0, 0},
        {"v and f without newlines", repeated("vf", 5000), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineCounts n = countlines(c.text.data(), c.text.size());
        EXPECT_EQ(n.verts, c.verts);
        EXPECT_EQ(n.faces, c.faces);
        expectplaincount(c.text);
    }
}

// Bytes in which newlines, "v" and "f" are common, of every length up to a
// few blocks and then of some thousands.
TEST(LineCount, RandomBytesAsThePlainCount)
{
    std::mt19937_64 gen(29);
    const std::string alphabet = "vvff\n\n\n\n\n 1\r\0"s;
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), anybyte(0, 255), biglength(0, 20000);
    for (int round = 0; round < 4000; ++round) {
        size_t len = round < 2000 ? round % 100 : biglength(gen);
        std::string text;
        bool wild = round % 3 == 0;  // every byte value, now and then
        for (size_t i = 0; i < len; ++i)
            text += wild ? static_cast<char>(anybyte(gen)) : alphabet[pick(gen)];
        SCOPED_TRACE(round);
        expectplaincount(text);
    }
}
