// -yup, run as a program: a file read with -yup draws and copies exactly as
// the same file with every point (x, y, z) written as (x, -z, y) does
// without it, by either reading, fitted or not, traced or not, shaded or
// not; the fit is the fit of the upright points; a closed Y-up model stays
// closed and shows its fronts (a turn, not a mirror); and -yup and -shade
// are matched by exact text like every other option.
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string viewer = FRAMEPEEK_BIN;
const std::string fixtures = FIXTURES;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string exact(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A point's line taken apart: its keyword, then three times the separator
// (spaces or tabs) and the number's word, then whatever follows.
struct PointLine {
    std::string keyword;
    std::string separators[3];
    double xyz[3];
    std::string rest;
};

bool splitpoint(const std::string& line, PointLine& p)
{
    size_t at = line.find_first_of(" \t");
    if (at == std::string::npos)
        return false;
    p.keyword = line.substr(0, at);
    if (p.keyword != "v" && p.keyword != "vn")
        return false;
    for (int i = 0; i < 3; ++i) {
        size_t word = line.find_first_not_of(" \t", at);
        if (word == std::string::npos)
            return false;
        size_t end = std::min(line.find_first_of(" \t", word), line.size());
        p.separators[i] = line.substr(at, word - at);
        p.xyz[i] = std::atof(line.substr(word, end - word).c_str());
        at = end;
    }
    p.rest = line.substr(at);
    return true;
}

// The file with every line that either reading can take for a point (a "v"
// line, and a "vn" line, which the default reading takes for one) written
// as the upright point, each number exact, its separators kept; every other
// line as it stands.
std::string uprighttext(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        PointLine p;
        if (splitpoint(line, p)) {
            const double upright[3] = {p.xyz[0], -p.xyz[2], p.xyz[1]};
            line = p.keyword;
            for (int i = 0; i < 3; ++i)
                line += p.separators[i] + exact(upright[i]);
            line += p.rest;
        }
        out += line + "\n";
    }
    return out;
}

struct Outputs {
    RunResult result;
    std::string picture;
    std::string copy;
};

Outputs viewin(const TempDir& dir, const std::string& name, const std::vector<std::string>& args)
{
    Outputs o;
    o.result = run(viewer, with({"-f", name}, args), dir.path);
    o.picture = readfile(dir / (name.substr(0, name.size() - 4) + ".ppm"));
    o.copy = readfile(dir / ("copy" + name));
    return o;
}

// A verbose trace line of a vertex: what was read, and the stored point.
struct TraceLine {
    std::string read;
    std::string stored;
};

std::vector<TraceLine> vertextrace(const std::string& out)
{
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Vertex ", 0) == 0) {
            size_t open = line.find(" (");
            lines.push_back({line.substr(0, open), line.substr(open)});
        }
    return lines;
}

const char* const models[] = {"chest.obj", "boat.obj", "house.obj"};

}  // namespace

TEST(Upright, DrawsAsTheUprightFileDoes)
{
    const std::vector<std::vector<std::string>> optionsets = {
        {},
        {"-fit"},
        {"-std"},
        {"-fit", "-std"},
        {"-fit", "-std", "-shade"},
        {"-fit", "-std", "-shade", "-wire", "-z", "-30", "-x", "70"},
        {"-std", "-render", "-p", "300", "-y", "20"},
        {"-fit", "-v"},
        {"-fit", "-std", "-v", "-q"},
    };
    for (const char* model : models) {
        const std::string text = readfile(fixtures + "/" + model);
        for (const auto& options : optionsets) {
            SCOPED_TRACE(std::string(model) + " " + testing::PrintToString(options));
            TempDir dir;
            writetext(dir / "model.obj", text);
            writetext(dir / "stood.obj", uprighttext(text));
            Outputs yup = viewin(dir, "model.obj", with(options, {"-yup"}));
            Outputs stood = viewin(dir, "stood.obj", options);
            EXPECT_EQ(yup.result.status, 0);
            EXPECT_EQ(yup.result.err, "");
            EXPECT_TRUE(yup.picture == stood.picture);
            EXPECT_TRUE(yup.copy == stood.copy);
            std::string out = yup.result.out, expected = stood.result.out;
            size_t name = expected.find("stood.obj");
            if (name != std::string::npos)
                expected.replace(name, 9, "model.obj");
            EXPECT_EQ(out, expected);
        }
    }
}

// A load that traces without -fit turns each point as its line is read, and
// its trace shows the point as the file has it, then as the view stores it.
TEST(Upright, TheTraceShowsThePointReadAndThePointStored)
{
    for (const char* model : models) {
        SCOPED_TRACE(model);
        const std::string text = readfile(fixtures + "/" + model);
        TempDir dir;
        writetext(dir / "model.obj", text);
        writetext(dir / "stood.obj", uprighttext(text));
        Outputs yup = viewin(dir, "model.obj", {"-v", "-std", "-yup"});
        Outputs plain = viewin(dir, "model.obj", {"-v", "-std"});
        Outputs stood = viewin(dir, "stood.obj", {"-v", "-std"});
        EXPECT_TRUE(yup.picture == stood.picture);
        EXPECT_TRUE(yup.copy == stood.copy);
        std::vector<TraceLine> y = vertextrace(yup.result.out), p = vertextrace(plain.result.out),
                               s = vertextrace(stood.result.out);
        ASSERT_EQ(y.size(), p.size());
        ASSERT_EQ(y.size(), s.size());
        ASSERT_GT(y.size(), 0u);
        for (size_t i = 0; i < y.size(); ++i) {
            EXPECT_EQ(y[i].read, p[i].read);
            EXPECT_EQ(y[i].stored, s[i].stored);
        }
    }
}

// The fit line gives the centre of the upright box. The points (1, 2, 3),
// (5, 10, -7), (3, 4, 5) stand upright as (1, -3, 2), (5, 7, 10),
// (3, -5, 4): x from 1 to 5, y from -5 to 7, z from 2 to 10, centre (3, 1, 6);
// as read, centre (3, 6, -1). The half-extents are 2, 6, 4 one way and 2, 4, 6
// the other, so both factors are 90 / sqrt(56) = 12.0268.
TEST(Upright, TheFitIsTheFitOfTheUprightPoints)
{
    TempDir dir;
    writetext(dir / "box.obj", "v 1 2 3\nv 5 10 -7\nv 3 4 5\nf 1 2 3\n");
    RunResult r = run(viewer, {"-f", "box.obj", "-fit", "-yup"}, dir.path);
    EXPECT_EQ(r.out, "box.obj : Rotate Z 45 X 33 Y 0 Type 1\n3 vertices, 1 faces found.\n"
                     "Fit: scale 12.0268 about 3,1,6\n");
    r = run(viewer, {"-f", "box.obj", "-fit"}, dir.path);
    EXPECT_EQ(r.out, "box.obj : Rotate Z 45 X 33 Y 0 Type 1\n3 vertices, 1 faces found.\n"
                     "Fit: scale 12.0268 about 3,6,-1\n");
}

// Seen from above, a closed model shows only the fronts of its faces: the
// render view's blue ramp, never the back ramp's brick. Stood upright by
// the quarter turn it still does; a mirror would have turned it inside out.
TEST(Upright, AClosedModelStoodUprightShowsItsFronts)
{
    TempDir dir;
    writetext(dir / "chest.obj", readfile(fixtures + "/chest.obj"));
    for (const std::vector<std::string>& view : {std::vector<std::string>{}, {"-z", "-120", "-x", "20"}}) {
        Outputs o = viewin(dir, "chest.obj", with({"-fit", "-std", "-yup", "-shade", "-render", "-q"}, view));
        int front = 0, back = 0;
        for (size_t at = 15; at + 2 < o.picture.size(); at += 3) {
            const unsigned char r = o.picture[at], g = o.picture[at + 1], b = o.picture[at + 2];
            front += r == g && b > r;
            back += r > g && g >= b && !(r == 255 && g == 255);
        }
        EXPECT_GT(front, 50000) << testing::PrintToString(view);
        EXPECT_EQ(back, 0) << testing::PrintToString(view);
    }
}

// Matched by exact text, like -fit and -std: the near misses change nothing,
// and the usage text is as it was.
TEST(Upright, OptionMatching)
{
    TempDir dir;
    writetext(dir / "chest.obj", readfile(fixtures + "/chest.obj"));
    Outputs plain = viewin(dir, "chest.obj", {"-std"});
    Outputs missed = viewin(dir, "chest.obj", {"-std", "-YUP", "--yup", "-yu", "-yup=1", "-Shade", "--shade", "-shaded", "-shade=1", "-sh"});
    EXPECT_EQ(missed.result.out, plain.result.out);
    EXPECT_TRUE(missed.picture == plain.picture);
    EXPECT_TRUE(missed.copy == plain.copy);
    Outputs both = viewin(dir, "chest.obj", {"-std", "-yup", "-shade"});
    EXPECT_EQ(both.result.out, plain.result.out);  // no line of their own
    EXPECT_FALSE(both.picture == plain.picture);
    RunResult usage = run(viewer, {}, dir.path);
    EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')),
              "Usage: " + viewer + " -f <filename> -z # -x # -y # -p # -wire -render -v -q");
    EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 9);
}
