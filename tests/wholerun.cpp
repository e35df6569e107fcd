#include "wholerun.h"

#include "sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Where the block maps of the pinned digests are kept (wholerun.h).
const std::string mapfile = std::string(FIXTURES) + "/wholerun.maps";

// Text is split into lines, anything else into runs of bytes.
bool istext(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == '\n' || c == '\t' || c == '\r' || (c >= ' ' && c <= '~');
    });
}

// An output split into its units: its lines, each with its line end (a
// last line without one is a line too), or its bytes one by one.
struct Units {
    const std::string& bytes;
    bool text;
    std::vector<size_t> starts;  // each line's first byte, text only

    Units(const std::string& b, bool t)
        : bytes(b), text(t)
    {
        for (size_t at = 0; text && at < bytes.size();) {
            starts.push_back(at);
            size_t end = bytes.find('\n', at);
            at = end == std::string::npos ? bytes.size() : end + 1;
        }
    }
    size_t count() const { return text ? starts.size() : bytes.size(); }
    size_t offset(size_t unit) const { return !text || unit >= starts.size() ? std::min(unit, bytes.size()) : starts[unit]; }
    // Units `first` to first + n - 1, as far as there are any.
    std::string span(size_t first, size_t n) const
    {
        const size_t from = text ? offset(first) : std::min(first, bytes.size());
        const size_t to = text ? (first + n >= starts.size() ? bytes.size() : starts[first + n])
                               : std::min(first + n, bytes.size());
        return from < to ? bytes.substr(from, to - from) : "";
    }
};

// The first eight digits of each block's SHA-256: a block that differs is
// missed with odds of 2^-32, and the whole digest catches it all the same.
std::vector<std::string> blockdigests(const Units& units, size_t per)
{
    std::vector<std::string> digests;
    for (size_t first = 0; first < units.count(); first += per)
        digests.push_back(sha256hex(units.span(first, per)).substr(0, 8));
    return digests;
}

BlockMap mapof(const std::string& bytes, const std::string& sha256)
{
    BlockMap m;
    m.sha256 = sha256;
    m.size = bytes.size();
    m.text = istext(bytes);
    const Units units(bytes, m.text);
    m.units = units.count();
    m.per = std::max<size_t>(1, (m.units + mapblocks - 1) / mapblocks);
    m.blocks = blockdigests(units, m.per);
    return m;
}

// One line of the maps file: digest, size, "lines" or "bytes", the number
// of those, how many make a block, and the blocks' digests.
std::string mapline(const BlockMap& m)
{
    std::ostringstream line;
    line << m.sha256 << ' ' << m.size << ' ' << (m.text ? "lines" : "bytes") << ' ' << m.units << ' ' << m.per;
    for (const std::string& b : m.blocks)
        line << ' ' << b;
    return line.str() + "\n";
}

std::map<std::string, BlockMap> readmaps()
{
    std::map<std::string, BlockMap> maps;
    std::ifstream in(mapfile);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        BlockMap m;
        std::string kind;
        if (!(fields >> m.sha256 >> m.size >> kind >> m.units >> m.per))
            continue;
        m.text = kind == "lines";
        for (std::string b; fields >> b;)
            m.blocks.push_back(b);
        maps[m.sha256] = m;
    }
    return maps;
}

std::map<std::string, BlockMap>& knownmaps()
{
    static std::map<std::string, BlockMap> maps = readmaps();
    return maps;
}

const BlockMap* findmap(const std::string& sha256)
{
    auto found = knownmaps().find(sha256);
    return found == knownmaps().end() ? nullptr : &found->second;
}

bool writingmaps()
{
    const char* mode = std::getenv("WHOLERUN_MAPS");
    return mode && std::string(mode) == "write";
}

// An output that matches its digest: its map must be there and fit it.
// Under WHOLERUN_MAPS=write a missing map is added to the file instead
// (wholerun.h).
void checkmap(const std::string& what, const std::string& bytes, const std::string& sha256)
{
    const BlockMap* map = findmap(sha256);
    const BlockMap m = mapof(bytes, sha256);
    if (!map && writingmaps()) {
        std::ofstream(mapfile, std::ios::app) << mapline(m);
        knownmaps()[sha256] = m;
    } else if (!map) {
        ADD_FAILURE() << what << ": no block map of its digest in " << mapfile
                      << "; a run under WHOLERUN_MAPS=write adds it";
    } else if (mapline(*map) != mapline(m)) {
        ADD_FAILURE() << what << ": the block map of its digest in " << mapfile << " does not fit its bytes";
    }
}

// Up to `count` units from `first` on, as the output now holds them.
std::string showunits(const Units& units, size_t first, size_t count)
{
    std::ostringstream out;
    for (size_t i = first; i < std::min(units.count(), first + count); ++i) {
        if (units.text) {
            std::string line = units.span(i, 1);
            out << "\n    line " << i + 1 << ": " << line.substr(0, std::min<size_t>(120, line.find('\n')));
        } else {
            out << (i == first ? "\n    from offset " + std::to_string(first) + ":" : "") << ' '
                << static_cast<int>(static_cast<unsigned char>(units.bytes[i]));
        }
    }
    return out.str();
}

// The picture rows that bytes `first` to `last` of a PPM image hold.
std::string ppmrows(const std::string& bytes, size_t first, size_t last)
{
    const std::string header = "P6\n800 600\n255\n";
    if (bytes.compare(0, header.size(), header) != 0 || last < header.size())
        return "";
    const size_t from = first < header.size() ? 0 : (first - header.size()) / 2400;
    return ", picture rows " + std::to_string(from) + " to " + std::to_string((last - header.size()) / 2400);
}

// The size, and for a text the lines.
std::string measure(size_t size, size_t lines, bool text)
{
    return std::to_string(size) + " bytes" + (text ? ", " + std::to_string(lines) + " lines" : "");
}

// Units `first` to `last`: lines numbered from 1, bytes by their offsets.
std::string unitrange(size_t first, size_t last, bool text)
{
    if (text)
        return "lines " + std::to_string(first + 1) + " to " + std::to_string(last + 1);
    return "the bytes at offsets " + std::to_string(first) + " to " + std::to_string(last);
}

// Where `bytes` first leaves the map of the bytes that were pinned.
std::string firstdifferentblock(const std::string& bytes, const BlockMap& want)
{
    const Units units(bytes, want.text);
    const std::vector<std::string> got = blockdigests(units, want.per);
    size_t i = 0;
    while (i < got.size() && i < want.blocks.size() && got[i] == want.blocks[i])
        ++i;
    const size_t first = i * want.per, last = std::min(std::max(units.count(), want.units), first + want.per) - 1;
    std::ostringstream out;
    out << "pinned: " << measure(want.size, want.units, want.text) << "; now: "
        << measure(bytes.size(), units.count(), want.text) << "\n  the first difference lies in "
        << unitrange(first, last, want.text) << " (block " << i + 1 << " of " << want.blocks.size()
        << (want.text ? "" : ppmrows(bytes, first, last)) << ")";
    if (first < units.count())
        out << "; as they stand now:" << showunits(units, first, want.text ? 3 : 16);
    else
        out << "; the output ends before them";
    return out.str();
}

// What can be said of `bytes` without the map: size, lines, first lines.
std::string unmapped(const std::string& bytes)
{
    const Units units(bytes, istext(bytes));
    std::ostringstream out;
    out << "no block map of the pinned digest in " << mapfile
        << " (WHOLERUN_MAPS=write adds the maps of outputs that match)\n  now: "
        << measure(bytes.size(), units.count(), units.text) << "; the first:" << showunits(units, 0, units.text ? 3 : 16);
    return out.str();
}

// The first line and byte at which two texts part.
std::string textdifference(const std::string& actual, const std::string& want)
{
    const auto parted = std::mismatch(actual.begin(), actual.end(), want.begin(), want.end());
    const size_t at = static_cast<size_t>(parted.first - actual.begin());
    if (at == actual.size() && at == want.size())
        return "";
    const size_t line = 1 + static_cast<size_t>(std::count(actual.begin(), parted.first, '\n'));
    return "first difference at byte " + std::to_string(at) + ", line " + std::to_string(line);
}

}  // namespace

void expectpinned(const std::string& what, const std::string& actual, const Pinned& want)
{
    SCOPED_TRACE(what);
    if (want.sha256.empty()) {
        EXPECT_EQ(actual, want.text) << textdifference(actual, want.text);
        return;
    }
    const std::string got = sha256hex(actual);
    if (got == want.sha256) {
        checkmap(what, actual, got);
        return;
    }
    const BlockMap* map = findmap(want.sha256);
    ADD_FAILURE() << what << ": SHA-256 " << got << ", pinned " << want.sha256 << "\n  "
                  << (map ? firstdifferentblock(actual, *map) : unmapped(actual));
}

void expectfiles(const TempDir& dir, const std::vector<PinnedFile>& files)
{
    std::vector<std::string> names;
    for (const PinnedFile& f : files)
        names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listdir(dir.path), names);
    for (const PinnedFile& f : files)
        expectpinned(f.name, readfile(dir / f.name), digest(f.sha256));
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> args;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        args.push_back(word);
    return args;
}
