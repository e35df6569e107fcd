// A long line's short text (longline.h) against the line itself: both read
// by the loader, between the same lines, must give the same count line,
// trace and store, byte for byte; and each number's short text
// (numbertext.h) against the C library's reading of the whole text.
//
// The first byte chooses: bit 0 the rules (-std when set), bits 1-2 what
// the rest is (0 or 1 a line, 2 a number for atof, 3 a number for atoi and
// for a -std corner). A line ends at its first line end under the rules.
#include "loader.h"
#include "longline.h"
#include "mesh.h"
#include "numbertext.h"
#include "settings.h"
#include "wavefront.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

using namespace framepeek;

namespace {

// Vertices for the corners to name, forward and back, and a face after.
const std::string before = "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 1 0 0\nv 0 1 0\n";
const std::string after = "\nf 1 2 3\n";

std::string readtext(const std::string& text)
{
    std::ostringstream trace;
    std::streambuf* was = std::cout.rdbuf(trace.rdbuf());
    LineCounts n = countpass(text.data(), text.size());
    trace << n.verts << " " << n.faces << "\n";
    if (!allocstore(n.verts, n.faces))
        std::abort();
    parselines(text.data(), text.size());
    std::cout.rdbuf(was);
    std::string out = trace.str();
    out.append(reinterpret_cast<const char*>(vert), static_cast<size_t>(verts) * sizeof(Vertex));
    out.append(reinterpret_cast<const char*>(face), static_cast<size_t>(faces) * sizeof(Face));
    freestore();
    return out;
}

[[noreturn]] void differ(const char* what, const std::string& text, const std::string& kept)
{
    std::fprintf(stderr, "%s: %zu bytes [%s] -> [%s]\n", what, text.size(), std::string(text.c_str()).c_str(),
                 kept.c_str());
    std::abort();
}

std::string shortnumber(const std::string& text, NumberKind kind)
{
    NumberText n;
    startnumber(n, kind);
    morenumber(n, text.data(), text.size());
    std::string out;
    endnumber(n, out);
    return out;
}

void checkline(const std::string& line, Rules rules)
{
    wavefront = rules == Rules::standard;
    verbose = true;
    const std::string kept = shortline(line, rules);
    if (readtext(before + kept + after) != readtext(before + line + after))
        differ("line", line, kept);
}

void checknumbers(const std::string& text, bool integers)
{
    const std::string c = text.c_str();
    if (!integers) {
        const std::string kept = shortnumber(text, NumberKind::real);
        double a = std::strtod(c.c_str(), nullptr), b = std::strtod(kept.c_str(), nullptr);
        if (std::memcmp(&a, &b, sizeof a) != 0)
            differ("atof", text, kept);
        return;
    }
    const std::string kept = shortnumber(text, NumberKind::integer);
    if (std::atoi(kept.c_str()) != std::atoi(c.c_str()))
        differ("atoi", text, kept);
    const std::string corner = shortnumber(text, NumberKind::corner);
    for (int64_t nread : {int64_t{0}, int64_t{7}, int64_t{INT32_MAX}})
        if (cornerindex(corner.data(), corner.data() + corner.size(), nread) !=
            cornerindex(text.data(), text.data() + text.size(), nread))
            differ("corner", text, corner);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    restart();
    quiet = true;
    const Rules rules = data[0] & 1 ? Rules::standard : Rules::firstchar;
    const int what = (data[0] >> 1) & 3;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (what >= 2) {
        checknumbers(rest, what == 3);
        return 0;
    }
    rest = rest.substr(0, rest.find_first_of(rules == Rules::standard ? "\r\n" : "\n"));
    checkline(rest, rules);
    return 0;
}
