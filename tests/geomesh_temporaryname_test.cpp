// The temporary name a replacement gives its new file, on both routes: the
// target's folder, ".part." and six letters or digits, every one of them
// drawn from the name's seed, whatever the memory it is written into held
// before. On the named route the name is there from outopen on; on the
// unnamed route it exists only for the moment between the link and the
// rename in outcommit, so it is read from the folder's events.
#include "outfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace geomesh;

namespace {

const std::string newtext = "v 4 5 6\n";

struct TemporaryName : ::testing::Test {
    TempDir dir;
    std::string target = dir / "target.obj";
};

OutFileOptions seeded(uint64_t seed, bool namedonly)
{
    OutFileOptions options;
    options.namedonly = namedonly;
    options.nameseed = seed;
    return options;
}

// An OutFile whose temporary name's bytes hold `filler` before outopen.
struct FilledOutFile {
    OutFile out;
    explicit FilledOutFile(char filler) { std::memset(out.temp, filler, sizeof out.temp); }
};

// ".part." and six letters or digits, no more.
void expectdrawn(const std::string& name)
{
    ASSERT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.substr(0, 6), ".part.") << name;
    for (char c : name.substr(6))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
}

// The named route's first name for the seed, its bytes filled beforehand
// with `filler`: the part after the folder.
std::string firstnamed(const std::string& target, uint64_t seed, char filler)
{
    FilledOutFile f(filler);
    if (!outopen(f.out, target, seeded(seed, true)))
        return "";
    std::string name = f.out.temp;
    outabort(f.out);
    return name.substr(name.rfind('/') + 1);
}

// The names created in a folder while `act` runs.
template <typename Act>
std::vector<std::string> namescreated(const std::string& folder, Act act)
{
    std::vector<std::string> names;
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (events < 0 || inotify_add_watch(events, folder.c_str(), IN_CREATE) < 0) {
        ADD_FAILURE() << "no events of the folder";
        act();
        return names;
    }
    act();
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(events, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0)
                names.emplace_back(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    close(events);
    return names;
}

const uint64_t seeds[] = {1, 2, 0x5eed, 0xffffffffffffffffull, 62, 62 * 62 * 62 * 62 * 62};

}  // namespace

TEST_F(TemporaryName, NamedRouteDrawsEveryCharacter)
{
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string hashes = firstnamed(target, seed, '#'), zeros = firstnamed(target, seed, '\0');
        expectdrawn(hashes);
        EXPECT_EQ(hashes, zeros) << "a character that the seed did not decide";
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{}) << "the aborted files are gone";
    }
}

// The unnamed file's link takes the seed's first name too.
TEST_F(TemporaryName, UnnamedRouteLinksUnderTheSeedsName)
{
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string named = firstnamed(target, seed, '?');
        FilledOutFile f('#');
        ASSERT_TRUE(outopen(f.out, target, seeded(seed, false)));
        if (!f.out.unnamed) {
            outabort(f.out);
            GTEST_SKIP() << "this file system refuses unnamed files";
        }
        ASSERT_TRUE(outwrite(f.out, newtext.data(), newtext.size()));
        const std::vector<std::string> created = namescreated(dir.path, [&f] { EXPECT_TRUE(outcommit(f.out)); });
        ASSERT_EQ(created.size(), 1u);
        expectdrawn(created[0]);
        EXPECT_EQ(created[0], named);
        EXPECT_EQ(listdir(dir.path), std::vector<std::string>{"target.obj"});
        EXPECT_EQ(readfile(target), newtext);
        ASSERT_EQ(unlink(target.c_str()), 0);
    }
}
