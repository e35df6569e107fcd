// The fast build against the plain one (PLAIN_PATHS): both programs of each
// build run on the same arguments and the same input, each run in a folder
// of its own, and every output file, standard output, standard error and
// exit status are compared byte for byte. The plain build runs every fast
// path's plain twin, so any difference is a fast path that does not compute
// what its twin does.
//
// The runs are drawn from a fixed seed: solidforge with every shape and
// option, valid values and edge ones (zero, negative, subnormal, huge, NaN,
// text that is no number, a flag without its value), and framepeek with
// every view option on generated solids and on object files made up here
// (every magnitude of coordinate, NaN and infinite ones, faces naming no
// vertex, slash forms and fans, markers, CR LF, no final newline, empty
// files, missing files), some of them made for -std (blank runs, long
// fans, corners counting back, comments after statements, keywords it
// leaves out, a byte-order mark, lone carriage returns). Then, unless told otherwise, the two reference
// meshes of bench/compare are made and drawn by both builds.
//
// Usage: twinruns FAST_BUILD PLAIN_BUILD [--runs N] [--seed N] [--reference full|small|none] [--list]
//
// The build folders are CMake build trees holding solidforge/solidforge,
// framepeek/framepeek and (for the references) bench/terrain. --runs is the
// number of random runs of each program (200), --reference the size of the
// reference meshes: full (about 390 MB each), small (about 40 MB each: a
// gear of 2,000 teeth and a terrain of 632 x 800 points) or none; --list
// prints every random run with what it left. Exits 0
// when every run agrees, 1 when any differs (each difference is printed,
// with what reproduces it), 2 on a usage error.
#include "testutil.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Build {
    std::string solidforge;
    std::string framepeek;
    std::string terrain;
};

// The programs by absolute paths: each run starts in a folder of its own.
Build buildat(const std::string& dir)
{
    const std::string at = std::filesystem::absolute(dir).string();
    return {at + "/solidforge/solidforge", at + "/framepeek/framepeek", at + "/bench/terrain"};
}

// Whether the build in `dir` runs the plain twins, by its CMake cache: the
// option, or a compiler without SSE2, which turns it on by itself.
bool plainbuild(const std::string& dir)
{
    const std::string cache = readfile(dir + "/CMakeCache.txt");
    return cache.find("\nPLAIN_PATHS:BOOL=ON\n") != std::string::npos ||
           cache.find("\nFAST_PATHS_COMPILE:INTERNAL=1\n") == std::string::npos;
}

bool runnable(const std::string& program)
{
    if (access(program.c_str(), X_OK) == 0)
        return true;
    std::cerr << "twinruns: " << program << " cannot be run\n";
    return false;
}

using Random = std::mt19937_64;

int between(Random& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool chance(Random& rng, double p)
{
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

template <typename T>
const T& pick(Random& rng, const std::vector<T>& from)
{
    return from[static_cast<size_t>(between(rng, 0, static_cast<int>(from.size()) - 1))];
}

std::string pick(Random& rng, std::initializer_list<const char*> from)
{
    return *(from.begin() + between(rng, 0, static_cast<int>(from.size()) - 1));
}

// v with a random number of significant digits, as people and programs
// write numbers.
std::string decimal(Random& rng, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", between(rng, 1, 17), v);
    return text;
}

std::string uniform(Random& rng, double lo, double hi)
{
    return decimal(rng, std::uniform_real_distribution<double>(lo, hi)(rng));
}

// Values at the edges of what atof reads and of what the programs take.
const std::vector<std::string> edgereals = {
    "0",
    "-0",
    "-1",
    "200",
    "200.0000001",
    "1e-320",
    "4.9e-324",
    "3e-323",
    "1e300",
    "-1e300",
    "nan",
    "-nan",
    "inf",
    "-inf",
    "abc",
    "1e",
    "0x20",
    "  7",
    "7mm",
    "+.5",
    ".5e1",
    "1e-5",
    "1e6",
    "1e15",
    "",
};
const std::vector<std::string> edgewholes = {"0", "-1", "1", "2", "3", "-5", "abc", "3.9", "+4", " 7", "1e2", ""};

// A dimension: mostly valid (0 to 200), now and then an edge.
std::string dimension(Random& rng)
{
    return chance(rng, 0.85) ? uniform(rng, 0, 200) : pick(rng, edgereals);
}

std::vector<std::string> solidforgeargs(Random& rng, bool valid)
{
    const std::vector<std::string> shapes = {"sphere", "cylinder", "tube", "gear"};
    const std::vector<std::string> others = {"cube", "", "Gear", "gear.obj", "cone", "-w"};
    std::vector<std::string> args = {!valid && chance(rng, 0.1) ? pick(rng, others) : pick(rng, shapes)};
    const bool gear = args[0] == "gear";
    std::vector<std::vector<std::string>> options;
    auto value = [&](const char* flag, std::string v) { options.push_back({flag, std::move(v)}); };
    auto edge = [&](double p) { return !valid && chance(rng, p); };
    for (const char* flag : {"-w", "-d", "-h"})
        if (valid || chance(rng, 0.95))
            value(flag, valid ? uniform(rng, 0.5, 200) : dimension(rng));
    // Facet counts bound the mesh, so they stay small: a few thousand
    // points at most, many only a handful.
    if (gear || chance(rng, 0.1))
        value("-t", edge(0.15) ? pick(rng, edgewholes) : std::to_string(between(rng, gear ? 2 : 0, 120)));
    if (chance(rng, 0.9))
        value("-fv", edge(0.15) ? pick(rng, edgewholes) : std::to_string(between(rng, 1, gear ? 12 : 62)));
    if (chance(rng, 0.9))
        value("-fh", edge(0.15) ? pick(rng, {"3", "65", "0", "-4", "abc"}) : std::to_string(between(rng, 4, 64)));
    if (chance(rng, 0.6))
        value("-s", edge(0.2) ? pick(rng, edgereals) : uniform(rng, 0, 60));
    if (chance(rng, 0.3))
        value("-p", edge(0.2) ? pick(rng, edgereals) : uniform(rng, 0, 10));
    if (chance(rng, 0.5))
        value("-sp", std::to_string(between(rng, -5, 5)));
    if (chance(rng, 0.5))
        value("-sr", edge(0.2) ? pick(rng, edgereals) : uniform(rng, -2, 3));
    for (const char* toggle : {"-i", "-c", "-b", "-q", "-v"})
        if (chance(rng, 0.15))
            options.push_back({toggle});
    if (chance(rng, 0.1))
        options.push_back({chance(rng, 0.5) ? "-up" : "-dn"});
    if (!valid && chance(rng, 0.05))
        options.push_back({"-up", "-dn"});
    std::shuffle(options.begin(), options.end(), rng);
    for (const auto& option : options)
        args.insert(args.end(), option.begin(), option.end());
    if (!valid && chance(rng, 0.05))
        args.push_back(pick(rng, {"-w", "-fv", "-sr", "--width", "-x"}));  // a flag without its value
    return args;
}

// A coordinate of a made-up file, in the file's own scale.
std::string coordinate(Random& rng, int scale)
{
    switch (scale) {
    case 0:  // about the frame
        return uniform(rng, -150, 150);
    case 1:  // whole and half units: ends on pixel boundaries
        return decimal(rng, between(rng, -300, 300) / 2.0);
    case 2:  // tiny
        return uniform(rng, -1e-3, 1e-3);
    case 3: {  // far outside the frame, at every magnitude
        const double sign = chance(rng, 0.5) ? -1 : 1;
        return decimal(rng, sign * std::pow(10.0, std::uniform_real_distribution<double>(2, 300)(rng)));
    }
    default:  // anything
        return chance(rng, 0.7) ? uniform(rng, -400, 400) : pick(rng, edgereals);
    }
}

std::string eol(Random& rng, bool crlf)
{
    return crlf || chance(rng, 0.01) ? "\r\n" : "\n";
}

// A corner of a face line, mostly naming a vertex of the file.
std::string corner(Random& rng, int verts)
{
    int k = verts > 0 && chance(rng, 0.95) ? between(rng, 1, verts) : between(rng, -verts - 2, verts + 2);
    std::string text = std::to_string(k);
    if (chance(rng, 0.05))
        text += pick(rng, {"/2", "//3", "/2/3", "x", ".5"});
    return text;
}

// The words of a line under the ordinary Wavefront rules (-std): blanks of
// every kind between them, now and then before the first and after the
// last.
std::string standardblank(Random& rng)
{
    return chance(rng, 0.7) ? " " : pick(rng, {"\t", "  ", " \t ", "\t\t", "   "});
}

// A corner as files written by other programs give it: a vertex number,
// now and then counting back from the last vertex (all of them stand
// before the faces), with its texture and normal numbers after slashes.
std::string standardcorner(Random& rng, int verts)
{
    std::string text = verts > 0 && chance(rng, 0.1) ? std::to_string(-between(rng, 1, verts + 1))
                                                     : corner(rng, verts);
    if (chance(rng, 0.2))
        text += pick(rng, {"/1", "//2", "/3/4", "/", "//"});
    return text;
}

// A file of the ordinary Wavefront kind, for -std: fans of many corners
// (so that the counting pass meets face lines longer than its sixteen-byte
// steps), vertices with a fourth number, keywords the reading leaves out,
// comments after the statements and "#" inside words, blank runs, a
// byte-order mark, line ends of old Macs.
std::string standardtext(Random& rng)
{
    const int verts = between(rng, 0, chance(rng, 0.2) ? 2000 : 200);
    const int faces = verts == 0 ? between(rng, 0, 3) : between(rng, 0, verts + 5);
    const int scale = between(rng, 0, 4);
    const std::string end = pick(rng, {"\n", "\n", "\r\n", "\r"});
    // Appended one piece a statement, so that the random draws come in the
    // order written (the operands of a sum of strings come in any order).
    std::string text = chance(rng, 0.1) ? "\xef\xbb\xbf" : "";
    auto add = [&text](const std::string& piece) { text += piece; };
    if (chance(rng, 0.3))
        add("# <object body>" + end + "mtllib parts.mtl" + end + "o body" + end);
    for (int i = 0; i < verts; ++i) {
        if (chance(rng, 0.03)) {
            add(pick(rng, {"vn 0 0 1", "vt 0.5 0.5", "g side", "s 1", "usemtl steel", "l 1 2", ""}));
            add(end);
        }
        if (chance(rng, 0.05))
            add(standardblank(rng));
        add("v");
        const int numbers = chance(rng, 0.05) ? between(rng, 0, 5) : 3;
        for (int n = 0; n < numbers; ++n) {
            add(standardblank(rng));
            add(coordinate(rng, scale));
        }
        if (chance(rng, 0.03)) {
            add(standardblank(rng));
            add(pick(rng, {"# comment", "#", "#x 7"}));
        }
        add(end);
    }
    for (int i = 0; i < faces; ++i) {
        add("f");
        const int corners = chance(rng, 0.3) ? between(rng, 4, 40) : chance(rng, 0.05) ? between(rng, 0, 2)
                                                                                       : 3;
        for (int c = 0; c < corners; ++c) {
            add(standardblank(rng));
            add(standardcorner(rng, verts));
        }
        if (chance(rng, 0.03)) {
            add(standardblank(rng));
            add(pick(rng, {"# after", "#5 6", "7#"}));
        }
        if (chance(rng, 0.05))
            add(standardblank(rng));
        add(end);
    }
    if (!text.empty() && chance(rng, 0.2))
        text.resize(text.size() - end.size());  // no final line end
    return text;
}

// An object file: vertex lines at one of the scales, faces among them, and
// the other lines a file may hold.
std::string objecttext(Random& rng)
{
    const int verts = between(rng, 0, chance(rng, 0.2) ? 3000 : 300);
    const int faces = verts == 0 ? between(rng, 0, 3) : between(rng, 0, 2 * verts + 5);
    const int scale = between(rng, 0, 4);
    const bool crlf = chance(rng, 0.15);
    std::string text;
    if (chance(rng, 0.3))
        for (const char* line : {"# made up", "# <object body>"}) {
            text += line;
            text += eol(rng, crlf);
        }
    for (int i = 0; i < verts; ++i) {
        text += chance(rng, 0.02) ? pick(rng, {"vn ", "vt ", "v  ", "v\t"}) : "v ";
        int fields = chance(rng, 0.03) ? between(rng, 0, 4) : 3;
        // Appended piece by piece: GCC 12 takes a sum of strings appended
        // here for an overlapping copy (a false -Wrestrict), and the
        // random draws then come in the order written.
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                text += ' ';
            text += coordinate(rng, scale);
        }
        text += eol(rng, crlf);
        if (chance(rng, 0.01)) {
            text += pick(rng, {"# <surface top>", "#<object >", "o part", "g group", "", "s off"});
            text += eol(rng, crlf);
        }
    }
    for (int i = 0; i < faces; ++i) {
        text += "f";
        int corners = chance(rng, 0.05) ? between(rng, 0, 6) : 3;
        for (int c = 0; c < corners; ++c) {
            text += ' ';
            text += corner(rng, verts);
        }
        text += eol(rng, crlf);
    }
    if (!text.empty() && chance(rng, 0.2))
        text.resize(text.size() - (crlf ? 2 : 1));  // no final line end
    return text;
}

// What a run left: streams, status, and every file of its folder.
struct Outcome {
    RunResult result;
    std::string dir;
};

// The first offset at which two files, or two texts, differ, or -1; the
// shorter differs at its end. Files are read a block at a time: the
// reference meshes' are hundreds of megabytes.
long long filedifference(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    long long at = 0;
    for (;;) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        const std::streamsize na = fa.gcount(), nb = fb.gcount();
        const std::streamsize n = std::min(na, nb);
        for (std::streamsize i = 0; i < n; ++i)
            if (ba[static_cast<size_t>(i)] != bb[static_cast<size_t>(i)])
                return at + i;
        if (na != nb)
            return at + n;
        if (na == 0)
            return -1;
        at += na;
    }
}

long long textdifference(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<long long>(i);
    return a.size() == b.size() ? -1 : static_cast<long long>(n);
}

std::string shown(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args)
        line += " '" + a + "'";
    return line;
}

// Every difference between the two outcomes, one line each.
std::vector<std::string> differences(const Outcome& fast, const Outcome& plain)
{
    std::vector<std::string> found;
    if (fast.result.status != plain.result.status)
        found.push_back("status " + std::to_string(fast.result.status) + " fast, " +
                        std::to_string(plain.result.status) + " plain");
    const std::pair<const char*, const std::string RunResult::*> streams[] = {{"standard output", &RunResult::out},
                                                                              {"standard error", &RunResult::err}};
    for (const auto& [name, stream] : streams) {
        long long at = textdifference(fast.result.*stream, plain.result.*stream);
        if (at >= 0)
            found.push_back(std::string(name) + " differs at byte " + std::to_string(at));
    }
    const std::vector<std::string> fastfiles = listdir(fast.dir), plainfiles = listdir(plain.dir);
    if (fastfiles != plainfiles) {
        std::string names = "files differ: fast";
        for (const std::string& n : fastfiles)
            names += " " + n;
        names += "; plain";
        for (const std::string& n : plainfiles)
            names += " " + n;
        found.push_back(names);
        return found;
    }
    for (const std::string& name : fastfiles) {
        long long at = filedifference(fast.dir + "/" + name, plain.dir + "/" + name);
        if (at >= 0)
            found.push_back(name + " differs at byte " + std::to_string(at));
    }
    return found;
}

// With --list, every run and what the fast build's run left: its status,
// the sizes of its streams and of each file of its folder.
bool listing = false;

void list(const char* name, const std::vector<std::string>& args, const Outcome& o)
{
    std::cout << name << shown(args) << ": status " << o.result.status << ", out " << o.result.out.size()
              << ", err " << o.result.err.size();
    for (const std::string& file : listdir(o.dir)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(o.dir + "/" + file, ec);
        std::cout << ", " << file << " " << (ec ? "-" : std::to_string(size));
    }
    std::cout << "\n";
}

struct Tally {
    int runs = 0;
    int differing = 0;
};

// Keeps the input of a differing run where it can be rerun.
std::string keepinput(const std::string& dir)
{
    std::string kept = (std::filesystem::temp_directory_path() / "twinruns.XXXXXX").string();
    if (!mkdtemp(kept.data()))
        return "(not kept)";
    std::error_code ec;
    std::filesystem::copy(dir, kept, std::filesystem::copy_options::recursive, ec);
    return kept;
}

// Runs one program of each build on `args` in two fresh folders that
// `prepare` fills alike, and compares what each run leaves.
template <typename Prepare>
void twin(Tally& tally, const char* name, const std::string& fastprogram, const std::string& plainprogram,
          const std::vector<std::string>& args, Prepare prepare)
{
    TempDir fastdir, plaindir;
    prepare(fastdir.path);
    prepare(plaindir.path);
    TempDir input;
    prepare(input.path);
    const Outcome fast{run(fastprogram, args, fastdir.path), fastdir.path};
    const Outcome plain{run(plainprogram, args, plaindir.path), plaindir.path};
    ++tally.runs;
    if (listing)
        list(name, args, fast);
    const std::vector<std::string> found = differences(fast, plain);
    if (found.empty())
        return;
    ++tally.differing;
    std::cout << "DIFFERS: " << name << shown(args) << "\n";
    for (const std::string& line : found)
        std::cout << "  " << line << "\n";
    std::cout << "  the input folder is kept in " << keepinput(input.path) << "\n";
}

void writebytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An STL file of `facets` made-up facets, binary or text, now and then
// broken: a coordinate that is no float, a text cut inside a facet, a
// binary count one off its size (no STL then, read as any other file).
std::string stltext(Random& rng, bool binary)
{
    const int facets = between(rng, 0, chance(rng, 0.2) ? 2000 : 200);
    const int scale = between(rng, 0, chance(rng, 0.05) ? 4 : 2);
    std::string text = binary ? std::string(80, '\0') : pick(rng, {"solid made up", "SOLID", "solid"});
    if (binary) {
        const uint32_t count = static_cast<uint32_t>(facets + (chance(rng, 0.05) ? 1 : 0));
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>(count >> (8 * i) & 0xff);
    } else
        text += eol(rng, false);
    const bool crlf = chance(rng, 0.15);
    for (int i = 0; i < facets; ++i) {
        if (binary) {
            text += std::string(12, '\0');
            for (int k = 0; k < 9; ++k) {
                const float x = std::strtof(coordinate(rng, scale).c_str(), nullptr);
                char bytes[4];
                std::memcpy(bytes, &x, 4);
                text.append(bytes, 4);
            }
            text += std::string(2, '\0');
            continue;
        }
        text += pick(rng, {"facet normal 0 0 1", " facet normal nan 0 0", "FACET NORMAL 1 0 0"});
        text += eol(rng, crlf);
        text += " outer loop";
        text += eol(rng, crlf);
        for (int k = 0; k < 3; ++k) {
            text += pick(rng, {"  vertex ", "\tvertex\t", "  VERTEX "});
            for (int a = 0; a < 3; ++a) {
                if (a > 0)
                    text += ' ';
                text += coordinate(rng, scale);
            }
            text += eol(rng, crlf);
        }
        text += " endloop";
        text += eol(rng, crlf);
        text += "endfacet";
        text += eol(rng, crlf);
    }
    if (!binary && chance(rng, 0.7))
        text += "endsolid made up\n";
    if (!binary && chance(rng, 0.05))
        text.resize(text.size() / 2);
    return text;
}

void randomsolidforge(Tally& tally, Random& rng, const Build& fast, const Build& plain)
{
    const std::vector<std::string> args = solidforgeargs(rng, chance(rng, 0.6));
    twin(tally, "solidforge", fast.solidforge, plain.solidforge, args, [](const std::string&) {});
}

// The input of a framepeek run: a solid solidforge wrote, a made-up object
// or STL file, or none that can be read.
struct Input {
    std::string name;
    std::string bytes;
    bool present = true;
    bool folder = false;
    bool standard = false;  // made for -std
};

Input framepeekinput(Random& rng, const Build& fast)
{
    Input in;
    in.name = pick(rng, {"in.obj", "gear.obj", "mesh", "x", "a b.obj", "CAPS.OBJ", "part.stl"});
    const int kind = between(rng, 0, 21);
    if (kind < 8) {
        TempDir scratch;
        const std::vector<std::string> args = solidforgeargs(rng, true);
        run(fast.solidforge, args, scratch.path);
        in.bytes = readfile(scratch / (args[0] + ".obj"));
    } else if (kind < 13) {
        in.bytes = objecttext(rng);
    } else if (kind < 18) {
        in.bytes = standardtext(rng);
        in.standard = true;
    } else if (kind == 18) {
        in.present = chance(rng, 0.5);  // missing, or empty
    } else if (kind == 19) {
        in.folder = true;
    } else {
        in.bytes = stltext(rng, kind == 20);
    }
    return in;
}

std::vector<std::string> framepeekargs(Random& rng, const Input& in)
{
    const std::vector<std::string> edgeangles = {"0", "90", "180", "-90", "360", "720",
                                                 "2147483647", "-2147483648", "99999999999", "abc", "45.9", ""};
    std::vector<std::vector<std::string>> options;
    if (chance(rng, 0.95))
        options.push_back({"-f", in.name});
    for (const char* flag : {"-z", "-x", "-y"})
        if (chance(rng, 0.8))
            options.push_back({flag, chance(rng, 0.8) ? std::to_string(between(rng, -360, 360)) : pick(rng, edgeangles)});
    if (chance(rng, 0.4))
        options.push_back({"-p", chance(rng, 0.6) ? uniform(rng, 50, 5000)
                                                  : pick(rng, {"0", "-1", "1e-300", "-1e-300", "nan", "inf", "1e300", "abc", "-1500", "150"})});
    if (chance(rng, 0.7))
        options.push_back({chance(rng, 0.5) ? "-wire" : "-render"});
    for (const char* toggle : {"-v", "-q", "-fit"})
        if (chance(rng, 0.25))
            options.push_back({toggle});
    if (chance(rng, in.standard ? 0.7 : 0.25))
        options.push_back({"-std"});
    if (chance(rng, 0.03))
        options.push_back({"-h"});
    std::shuffle(options.begin(), options.end(), rng);
    std::vector<std::string> args;
    for (const auto& option : options)
        args.insert(args.end(), option.begin(), option.end());
    return args;
}

void randomframepeek(Tally& tally, Random& rng, const Build& fast, const Build& plain)
{
    const Input in = framepeekinput(rng, fast);
    const std::vector<std::string> args = framepeekargs(rng, in);
    twin(tally, "framepeek", fast.framepeek, plain.framepeek, args, [&in](const std::string& dir) {
        if (in.folder)
            std::filesystem::create_directory(dir + "/" + in.name);
        else if (in.present)
            writebytes(dir + "/" + in.name, in.bytes);
    });
}

double secondssince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One reference mesh: `make` writes it into the fast folder with the fast
// build's programs; the plain folder gets the same file as a hard link, and
// both builds' framepeek draw it.
template <typename Make>
void reference(Tally& tally, const char* what, const std::string& file, const Build& fast, const Build& plain,
               Make make)
{
    const auto start = std::chrono::steady_clock::now();
    TempDir fastdir, plaindir;
    if (!make(fastdir.path, plaindir.path)) {
        ++tally.differing;
        return;
    }
    if (link((fastdir / file).c_str(), (plaindir / file).c_str()) != 0) {
        std::cout << "DIFFERS: " << what << ": cannot link " << file << " into the plain folder\n";
        ++tally.differing;
        return;
    }
    const long long size = static_cast<long long>(std::filesystem::file_size(fastdir / file));
    const std::vector<std::string> args = {"-f", file, "-wire"};
    const Outcome f{run(fast.framepeek, args, fastdir.path), fastdir.path};
    const Outcome p{run(plain.framepeek, args, plaindir.path), plaindir.path};
    ++tally.runs;
    const std::vector<std::string> found = differences(f, p);
    std::cout << "  " << what << " (" << size / (1 << 20) << " MiB): "
              << (found.empty() ? "alike" : "DIFFERS") << ", " << secondssince(start) << " s\n";
    for (const std::string& line : found)
        std::cout << "    " << line << "\n";
    tally.differing += !found.empty();
}

void references(Tally& tally, bool full, const Build& fast, const Build& plain)
{
    const std::vector<std::string> gear = {"gear", "-w", "200", "-d", "200", "-h", "50",
                                           "-t", full ? "20000" : "2000", "-fv", "62", "-s", "20"};
    reference(tally, "the reference gear", "gear.obj", fast, plain,
              [&](const std::string& fastdir, const std::string& plaindir) {
                  const Outcome f{run(fast.solidforge, gear, fastdir), fastdir};
                  const Outcome p{run(plain.solidforge, gear, plaindir), plaindir};
                  ++tally.runs;
                  const std::vector<std::string> found = differences(f, p);
                  std::cout << "  solidforge" << shown(gear) << ": " << (found.empty() ? "alike" : "DIFFERS") << "\n";
                  for (const std::string& line : found)
                      std::cout << "    " << line << "\n";
                  std::filesystem::remove(plaindir + "/gear.obj");
                  return found.empty();
              });
    reference(tally, "the reference terrain", "terrain.obj", fast, plain,
              [&](const std::string& fastdir, const std::string&) {
                  std::vector<std::string> args = {"terrain.obj"};
                  if (!full)
                      args.insert(args.end(), {"632", "800"});
                  const RunResult made = run(fast.terrain, args, fastdir);
                  if (made.status != 0)
                      std::cout << "DIFFERS: " << fast.terrain << " failed: " << made.err << "\n";
                  return made.status == 0;
              });
}

struct Options {
    Build fast, plain;
    int runs = 200;
    unsigned long long seed = 16;
    std::string reference = "full";
};

bool parse(int argc, char** argv, Options& o)
{
    if (argc < 3)
        return false;
    o.fast = buildat(argv[1]);
    o.plain = buildat(argv[2]);
    for (int i = 3; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--list") {
            listing = true;
            --i;
            continue;
        }
        if (i + 1 == argc)
            return false;
        const std::string value = argv[i + 1];
        if (flag == "--runs")
            o.runs = std::atoi(value.c_str());
        else if (flag == "--seed")
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--reference" && (value == "full" || value == "small" || value == "none"))
            o.reference = value;
        else
            return false;
    }
    if (o.runs < 0)
        return false;
    bool ok = true;
    if (plainbuild(argv[1]) || !plainbuild(argv[2])) {
        std::cerr << "twinruns: " << argv[1] << " must be a fast build and " << argv[2]
                  << " a plain one (PLAIN_PATHS)\n";
        ok = false;
    }
    for (const Build* b : {&o.fast, &o.plain})
        for (const std::string* program : {&b->solidforge, &b->framepeek})
            ok = runnable(*program) && ok;
    return ok && (o.reference == "none" || runnable(o.fast.terrain));
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: " << argv[0]
                  << " FAST_BUILD PLAIN_BUILD [--runs N] [--seed N] [--reference full|small|none] [--list]\n";
        return 2;
    }
    Tally tally;
    Random rng(o.seed);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.runs; ++i) {
        randomsolidforge(tally, rng, o.fast, o.plain);
        randomframepeek(tally, rng, o.fast, o.plain);
    }
    std::cout << "twinruns: " << o.runs << " random runs of each program, seed " << o.seed << ", "
              << secondssince(start) << " s\n";
    if (o.reference != "none") {
        std::cout << "twinruns: the reference meshes, " << o.reference << " size\n";
        references(tally, o.reference == "full", o.fast, o.plain);
    }
    std::cout << "twinruns: " << tally.runs << " runs compared, " << tally.differing << " differing\n";
    return tally.differing == 0 ? 0 : 1;
}
