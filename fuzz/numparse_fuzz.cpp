// The loader's quick number conversions against atof and atoi of the same
// text as a C string (cut at its first NUL): the results must agree bit for
// bit, the sign of a NaN included.
//
// The first byte chooses whether the field gets the separating space in
// front that every field of a line has, so that the quick routes are taken
// as often as they can be; the rest is the field. The same bytes, up to the
// first newline, also go through the parsing pass as the rest of a "v" and
// of an "f" line, against a line split at its first three spaces with each
// field converted by the C library. After the turn a NaN need only be a NaN:
// its sign comes from whichever operand the compiler puts first.
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "numparse.h"
#include "view.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace geomesh;

using namespace framepeek;

namespace {

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The text in an allocation of its exact size: a read past its end is
// caught.
std::unique_ptr<char[]> exact(const std::string& text)
{
    std::unique_ptr<char[]> copy(new char[text.size()]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

std::string cstring(const std::string& text)
{
    return std::string(text.c_str());
}

[[noreturn]] void differ(const char* what, const std::string& text, const std::string& ours, const std::string& libc)
{
    std::fprintf(stderr, "%s(\"%s\"): ours %s, C library %s\n", what, cstring(text).c_str(), ours.c_str(), libc.c_str());
    std::abort();
}

bool sameturned(double ours, double want)
{
    return std::isnan(want) ? std::isnan(ours) : bits(ours) == bits(want);
}

std::string hex(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

void checkfield(const std::string& text)
{
    auto field = exact(text);
    const char* first = field.get();
    const char* last = first + text.size();
    const std::string c = cstring(text);

    const double libc = std::atof(c.c_str());
    const double quick = fieldatof(first, last);
    if (bits(quick) != bits(libc))
        differ("fieldatof", text, hex(quick), hex(libc));
    const int libci = std::atoi(c.c_str());
    const int quicki = fieldatoi(first, last);
    if (quicki != libci)
        differ("fieldatoi", text, std::to_string(quicki), std::to_string(libci));

    // The quick routes alone read from just after the separating space and
    // may decline; what they take must be what the library reads.
    if (text.empty() || text[0] != ' ')
        return;
    double v;
    if (const char* end = quickatof(first + 1, last, v)) {
        if (end <= first + 1 || end > last || bits(v) != bits(libc))
            differ("quickatof", text, hex(v), hex(libc));
    }
    int n;
    if (const char* end = quickatoi(first + 1, last, n)) {
        if (end <= first + 1 || end > last || n != libci)
            differ("quickatoi", text, std::to_string(n), std::to_string(libci));
    }
}

// The line split as the loader's format has it: the fields begin at the
// first three spaces, the last runs to the end of the line.
bool split(const std::string& line, std::string field[3])
{
    size_t p1 = line.find(' ');
    size_t p2 = p1 == std::string::npos ? p1 : line.find(' ', p1 + 1);
    size_t p3 = p2 == std::string::npos ? p2 : line.find(' ', p2 + 1);
    if (p3 == std::string::npos)
        return false;
    field[0] = line.substr(p1, p2 - p1);
    field[1] = line.substr(p2, p3 - p2);
    field[2] = line.substr(p3);
    return true;
}

void checkline(const std::string& line)
{
    auto bytes = exact(line);
    Mesh mesh;
    if (!allocmesh(mesh, 1, 1))
        std::abort();
    const Settings settings;
    parselines(bytes.get(), line.size(), mesh, settings);
    std::string field[3];
    const bool filled = split(line, field);
    const Vertex& p = mesh.vertices[0];
    const Face& f = mesh.faces[0];
    if (line[0] == 'v') {
        if (mesh.vertexcount != (filled ? 1 : 0) || mesh.facecount != 0)
            differ("vertex line", line, std::to_string(mesh.vertexcount), filled ? "1" : "0");
        if (filled) {
            Vertex want = viewpoint(settings.view, std::atof(cstring(field[0]).c_str()),
                                    std::atof(cstring(field[1]).c_str()), std::atof(cstring(field[2]).c_str()));
            if (!sameturned(p.x, want.x) || !sameturned(p.y, want.y) || !sameturned(p.z, want.z))
                differ("vertex line", line, hex(p.x) + "," + hex(p.y) + "," + hex(p.z),
                       hex(want.x) + "," + hex(want.y) + "," + hex(want.z));
        }
    } else {
        if (mesh.facecount != (filled ? 1 : 0) || mesh.vertexcount != 0)
            differ("face line", line, std::to_string(mesh.facecount), filled ? "1" : "0");
        if (filled) {
            const int a = std::atoi(cstring(field[0]).c_str()), b = std::atoi(cstring(field[1]).c_str()),
                      c = std::atoi(cstring(field[2]).c_str());
            if (f.a != a || f.b != b || f.c != c)
                differ("face line", line, std::to_string(f.a) + "," + std::to_string(f.b) + "," + std::to_string(f.c),
                       std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    checkfield((data[0] & 1 ? " " : "") + rest);
    const std::string line = rest.substr(0, rest.find('\n'));
    checkline("v" + line);
    checkline("f" + line);
    return 0;
}
