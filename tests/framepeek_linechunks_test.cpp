// The chunked reader against the file read whole: every byte handed out
// once and in order, in runs of whole lines, whatever the buffer's size, the
// lines' lengths and what another process does to the file meanwhile.
#include "linechunks.h"
#include "loader.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace framepeek;

namespace {

using namespace std::string_literals;

struct Pieces {
    std::vector<std::string> chunks;
    Chunk last;
    size_t cap;  // the buffer's size at the end
};

// `between` runs after the first chunk, as another process might.
template <typename Between>
Pieces readpieces(const std::string& path, size_t bytes, Between between)
{
    Pieces p;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    LineChunks r;
    EXPECT_TRUE(startchunks(r, fd, bytes));
    const char* data;
    size_t len;
    while ((p.last = nextchunk(r, data, len)) == Chunk::lines) {
        p.chunks.emplace_back(data, len);
        if (p.chunks.size() == 1)
            between();
    }
    p.cap = r.cap;
    close(fd);
    return p;
}

Pieces readpieces(const std::string& path, size_t bytes)
{
    return readpieces(path, bytes, [] {});
}

size_t longestlinein(const std::string& text)
{
    size_t longest = 0;
    for (size_t at = 0; at < text.size();) {
        size_t nl = std::min(text.find('\n', at), text.size());
        longest = std::max(longest, nl - at + 1);
        at = nl + 1;
    }
    return longest;
}

// The pieces are the text in order, each a run of whole lines: only the
// last may end without a newline, and only when the text does.
void expectwholelines(const Pieces& p, const std::string& text)
{
    EXPECT_EQ(p.last, Chunk::end);
    std::string joined;
    for (size_t i = 0; i < p.chunks.size(); ++i) {
        ASSERT_FALSE(p.chunks[i].empty()) << "chunk " << i;
        if (i + 1 < p.chunks.size() || text.back() == '\n') {
            ASSERT_EQ(p.chunks[i].back(), '\n') << "chunk " << i;
        }
        joined += p.chunks[i];
    }
    EXPECT_TRUE(joined == text);
}

}  // namespace

TEST(LineChunks, EveryByteOnceInWholeLines)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one line", "v 1 2 3\n"},
        {"no newline at the end", "v 1 2 3\nf 1 1 1"},
        {"newlines only", "\n\n\n\n\n"},
        {"carriage returns", "v 1 2 3\r\nf 1 2 3\r\n\r"},
        {"NUL bytes", "\0\nv 1\0 2 3\n\0\0\0\nf\0"s},
        {"a line much longer than the buffer", "v 1 2 3\n# " + std::string(5000, 'x') + "\nf 1 1 1\n"},
        {"a long last line without a newline", "v 1 2 3\n" + std::string(3000, '9')},
        {"a long line first", std::string(1000, 'v') + "\n\n"},
        {"short and long lines in turn", "a\n" + std::string(300, 'b') + "\nc\n" + std::string(70, 'd') + "\ne\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writetext(dir / "in.obj", c.text);
        for (size_t bytes : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(1000), chunkbytes}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bytes));
            Pieces p = readpieces(dir / "in.obj", bytes);
            expectwholelines(p, c.text);
            EXPECT_LE(p.cap, std::max(bytes, 4 * longestlinein(c.text)));
        }
    }
}

TEST(LineChunks, EmptyFileHasNoChunk)
{
    TempDir dir;
    writetext(dir / "in.obj", "");
    Pieces p = readpieces(dir / "in.obj", 16);
    EXPECT_TRUE(p.chunks.empty());
    EXPECT_EQ(p.last, Chunk::end);
}

// Random lines of the bytes that matter to the passes; the counts summed
// over the chunks are the counts of the whole text.
TEST(LineChunks, RandomTextsAsTheWholeFile)
{
    std::mt19937_64 gen(23);
    const std::string alphabet = "vf# 0123456789.-e\r\t\0\n\n\n\n"s;
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(0, 3000), buffer(1, 200);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (size_t n = length(gen); text.size() < n;)
            text += alphabet[pick(gen)];
        if (text.empty())
            continue;
        SCOPED_TRACE(round);
        TempDir dir;
        writetext(dir / "in.obj", text);
        Pieces p = readpieces(dir / "in.obj", buffer(gen));
        expectwholelines(p, text);
        LineCounts sum = {0, 0};
        for (const std::string& chunk : p.chunks) {
            LineCounts n = countlines(chunk.data(), chunk.size());
            sum.verts += n.verts;
            sum.faces += n.faces;
        }
        LineCounts whole = countlines(text.data(), text.size());
        EXPECT_EQ(sum.verts, whole.verts);
        EXPECT_EQ(sum.faces, whole.faces);
    }
}

// After the first chunk (the buffer holds the file's first ten bytes) the
// file is cut or extended: the reader hands out what the file holds when
// each read happens, and the line the cut ends comes last, without its
// newline.
TEST(LineChunks, FileThatChangesWhileRead)
{
    const std::string text = "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n";
    struct Case {
        const char* name;
        off_t cut;           // the file's new length, or -1
        std::string append;  // written at the end after the cut
        std::string expect;
    };
    const Case cases[] = {
        {"cut in the middle of a line", 21, "", "v 1 2 3\nv 4 5 6\nv 7 8"},
        {"cut at a line's end", 16, "", "v 1 2 3\nv 4 5 6\n"},
        {"cut before the bytes already read", 4, "", "v 1 2 3\nv "},
        {"cut to nothing", 0, "", "v 1 2 3\nv "},
        {"grown", -1, "f 3 2 1\n", text + "f 3 2 1\n"},
        {"cut and grown", 21, "\nf 2", "v 1 2 3\nv 4 5 6\nv 7 8\nf 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "in.obj";
        writetext(path, text);
        Pieces p = readpieces(path, 10, [&] {
            int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (c.cut >= 0) {
                ASSERT_EQ(ftruncate(fd, c.cut), 0);
            }
            ASSERT_EQ(write(fd, c.append.data(), c.append.size()), static_cast<ssize_t>(c.append.size()));
            close(fd);
        });
        ASSERT_FALSE(p.chunks.empty());
        EXPECT_EQ(p.chunks[0], "v 1 2 3\n");
        expectwholelines(p, c.expect);
    }
}

TEST(LineChunks, ReadThatFails)
{
    TempDir dir;
    int fd = open(dir.path.c_str(), O_RDONLY | O_CLOEXEC);
    LineChunks r;
    ASSERT_TRUE(startchunks(r, fd, 64));
    const char* data;
    size_t len;
    EXPECT_EQ(nextchunk(r, data, len), Chunk::failed);
    close(fd);
}

namespace {

// The chunks of `path` under `how`, joined, and the largest the buffer
// grew; every chunk but the last ends with a line end of the rules.
struct Joined {
    std::string text;
    Chunk last;
    size_t cap = 0;
    bool wholelines = true;
};

Joined readjoined(const std::string& path, size_t bytes, const ChunkRules& how)
{
    Joined j;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    LineChunks r;
    EXPECT_TRUE(startchunks(r, fd, bytes, how));
    const char* data;
    size_t len;
    std::vector<std::string> chunks;
    while ((j.last = nextchunk(r, data, len)) == Chunk::lines) {
        chunks.emplace_back(data, len);
        j.cap = std::max(j.cap, r.cap);
    }
    for (size_t i = 0; i + 1 < chunks.size(); ++i) {
        char end = chunks[i].empty() ? 0 : chunks[i].back();
        j.wholelines &= end == '\n' || (end == '\r' && how.rules == Rules::standard);
    }
    for (const std::string& c : chunks)
        j.text += c;
    close(fd);
    return j;
}

// The length of the first line longer than `longest` (its line end not
// counted), and where it starts; npos when there is none.
size_t firsttoolong(const std::string& text, size_t longest, Rules rules)
{
    const char* ends = rules == Rules::standard ? "\r\n" : "\n";
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find_first_of(ends, at), text.size());
        if (end - at > longest)
            return at;
        at = end + 1;
    }
    return std::string::npos;
}

}  // namespace

// With the longest line set low, random texts whose lines all fit are
// handed out whole, whatever the buffer's size and however the reads fall;
// a text with a longer line ends there, after some of the lines before it
// and none after. The buffer never grows past the longest line and its end.
TEST(LineChunks, LongestLine)
{
    std::mt19937_64 gen(29);
    const std::string alphabet = "vf# 0123456789.-e\t<>object\r\n\n\n"s;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (size_t n = gen() % 3000; text.size() < n;)
            text += alphabet[gen() % alphabet.size()];
        if (text.empty())
            continue;
        SCOPED_TRACE(round);
        TempDir dir;
        writetext(dir / "in.obj", text);
        for (Rules rules : {Rules::firstchar, Rules::standard}) {
            const size_t longest = 1 + gen() % 60;
            const size_t cut = firsttoolong(text, longest, rules);
            for (size_t bytes : {size_t(1), size_t(5), size_t(64), size_t(1000)}) {
                Joined j = readjoined(dir / "in.obj", bytes, {rules, longest});
                EXPECT_TRUE(j.wholelines);
                EXPECT_LE(j.cap, std::max(bytes, longest + 1));
                if (cut == std::string::npos) {
                    EXPECT_EQ(j.last, Chunk::end);
                    EXPECT_TRUE(j.text == text) << "buffer " << bytes << ", longest " << longest;
                } else {
                    EXPECT_EQ(j.last, Chunk::linetoolong);
                    EXPECT_LE(j.text.size(), cut);
                    EXPECT_TRUE(text.compare(0, j.text.size(), j.text) == 0) << "buffer " << bytes;
                }
            }
        }
    }
}

// A byte-order mark that begins the input is dropped under the ordinary
// rules, once; under the first-character rules it stays.
TEST(LineChunks, ByteOrderMarkAtTheStart)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        Rules rules;
        std::string text;
        std::string handed;
    };
    const Case cases[] = {
        {"before a line", Rules::standard, mark + "v 1 2 3\n", "v 1 2 3\n"},
        {"alone", Rules::standard, mark, ""},
        {"before a line end", Rules::standard, mark + "\r\n", "\r\n"},
        {"twice", Rules::standard, mark + mark + "\n", mark + "\n"},
        {"on the second line", Rules::standard, "\n" + mark + "\n", "\n" + mark + "\n"},
        {"cut short", Rules::standard, "\xEF\xBB\n", "\xEF\xBB\n"},
        {"by the first character", Rules::firstchar, mark + "v 1 2 3\n", mark + "v 1 2 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writetext(dir / "in.obj", c.text);
        for (size_t bytes : {size_t(1), size_t(2), size_t(64)}) {
            Joined j = readjoined(dir / "in.obj", bytes, {c.rules});
            EXPECT_EQ(j.last, Chunk::end);
            EXPECT_EQ(j.text, c.handed) << "buffer " << bytes;
        }
    }
}

// Past its limit a pass ends, on a file or on an endless device; the
// endless line of /dev/zero ends at the longest line, the buffer no larger.
TEST(LineChunks, ReadLimit)
{
    TempDir dir;
    writetext(dir / "in.obj", "v 1 2 3\nv 4 5 6\n");
    EXPECT_EQ(readjoined(dir / "in.obj", 4, {Rules::firstchar, longestline, 16}).last, Chunk::end);
    EXPECT_EQ(readjoined(dir / "in.obj", 4, {Rules::firstchar, longestline, 15}).last, Chunk::toolong);
    for (Rules rules : {Rules::firstchar, Rules::standard}) {
        Joined j = readjoined("/dev/zero", chunkbytes, {rules, size_t{1} << 20, uint64_t{64} << 20});
        EXPECT_EQ(j.last, Chunk::linetoolong);
        EXPECT_LE(j.cap, (size_t{1} << 20) + 1);
        EXPECT_EQ(readjoined("/dev/zero", chunkbytes, {rules, longestline, uint64_t{1} << 20}).last, Chunk::toolong);
    }
}
