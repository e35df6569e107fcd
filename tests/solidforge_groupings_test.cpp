// The coordinates of the generated points as their formulas group them,
// in runs whose printed lines tell the groupings apart: the bore's angle
// step (360 / n) * p, whose rounding at p = n / 2 leaves the sine of a half
// turn at 2.83277e-15 times the radius instead of 6.12323e-16; and the
// sphere's and the cylinder's cos(a) * (w / 2) and sin(a) * (d / 2), and
// the tube's cos(a) * w / 2 and sin(a) * d / 2, which round apart only where
// a dimension is subnormal. Each run's vertex lines are
// held to the formula as written, computed here and printed by the C
// library's %.6g, and the lines that the other grouping would change are
// pinned as they read.
#include "polar.h"
#include "wholerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace geomesh;

namespace {

const std::string solidforge = SOLIDFORGE_BIN;

std::string vertexline(double x, double y, double z)
{
    char line[128];
    int n = std::snprintf(line, sizeof line, "v %.6g %.6g %.6g\n", x, y, z);
    return std::string(line, static_cast<size_t>(n));
}

double radians(double degrees)
{
    return degrees * (pi / 180);
}

// The sphere of F points a ring and V - 1 rings, poles included.
std::vector<std::string> spherelines(double w, double d, double h, int F, int V)
{
    std::vector<std::string> lines = {vertexline(0, 0, -h / 2)};
    for (int r = 0; r <= V - 2; ++r)
        for (int t = 0; t < F; ++t) {
            const double a = radians((360.0 / F) * t);
            lines.push_back(vertexline(std::cos(a) * (w / 2), std::sin(a) * (d / 2), (h / (V - 2)) * r - h / 2));
        }
    lines.push_back(vertexline(0, 0, h / 2));
    return lines;
}

// The cylinder, open, of F points a ring and V layers of faces.
std::vector<std::string> cylinderlines(double w, double d, double h, int F, int V)
{
    std::vector<std::string> lines;
    for (int r = 0; r <= V; ++r)
        for (int t = 0; t < F; ++t) {
            const double a = radians((360.0 / F) * t);
            lines.push_back(vertexline(std::cos(a) * (w / 2), std::sin(a) * (d / 2), (h / V) * r - h / 2));
        }
    return lines;
}

// The bore wall of a tube or gear: facv + 1 rings of n points on the circle
// of diameter `shaft`, from the top down.
std::vector<std::string> borelines(double shaft, double h, int n, int facv)
{
    std::vector<std::string> lines;
    for (int r = 0; r <= facv; ++r)
        for (int p = 0; p < n; ++p) {
            const double a = radians((360.0 / n) * p);
            lines.push_back(vertexline(std::cos(a) * (shaft / 2), std::sin(a) * (shaft / 2), (facv - r) * (h / facv)));
        }
    return lines;
}

// The tube unturned: the outer wall's rings from the bottom up, then the
// bore's.
std::vector<std::string> tubelines(double w, double d, double h, int n, int facv, double shaft)
{
    std::vector<std::string> lines;
    for (int r = 0; r <= facv; ++r)
        for (int p = 0; p < n; ++p) {
            const double a = radians((360.0 / n) * p);
            lines.push_back(vertexline(std::cos(a) * w / 2, std::sin(a) * d / 2, (h / facv) * r));
        }
    for (const std::string& line : borelines(shaft, h, n, facv))
        lines.push_back(line);
    return lines;
}

struct PinnedLine {
    int number;  // in the file, from 1
    const char* text;
};

struct Case {
    const char* name;
    const char* command;
    const char* file;
    int firstline;                          // of the lines the formula gives
    std::vector<std::string> (*formula)();  // the file's lines from there on, as written
    std::vector<PinnedLine> pinned;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "solidforge " << c.command;
}

const Case cases[] = {
    {"gear_bore_half_turn",
     "gear -w 40 -d 40 -h 10 -t 39 -fv 1 -s 10",
     "gear.obj",
     157,
     [] { return borelines(10, 10, 78, 1); },
     {{196, "v -5 2.83277e-15 10"}, {274, "v -5 2.83277e-15 0"}}},
    {"sphere_subnormal_width",
     "sphere -w 3e-323 -d 10 -h 10 -fh 17 -fv 3",
     "sphere.obj",
     1,
     [] { return spherelines(3e-323, 10, 10, 17, 3); },
     {{5, "v 4.94066e-324 4.47582 -5"},
      {9, "v -1.4822e-323 2.63216 -5"},
      {12, "v -1.4822e-323 -2.63216 -5"},
      {16, "v 4.94066e-324 -4.47582 -5"},
      {22, "v 4.94066e-324 4.47582 5"},
      {26, "v -1.4822e-323 2.63216 5"},
      {29, "v -1.4822e-323 -2.63216 5"},
      {33, "v 4.94066e-324 -4.47582 5"}}},
    {"sphere_subnormal_depth",
     "sphere -w 10 -d 3e-323 -h 10 -fh 17 -fv 3",
     "sphere.obj",
     1,
     [] { return spherelines(10, 3e-323, 10, 17, 3); },
     {{5, "v 2.22869 1.4822e-323 -5"}, {10, "v -4.91487 4.94066e-324 -5"}, {11, "v -4.91487 -4.94066e-324 -5"}, {16, "v 2.22869 -1.4822e-323 -5"}, {22, "v 2.22869 1.4822e-323 5"}, {27, "v -4.91487 4.94066e-324 5"}, {28, "v -4.91487 -4.94066e-324 5"}, {33, "v 2.22869 -1.4822e-323 5"}}},
    {"cylinder_subnormal_width",
     "cylinder -w 3e-323 -d 10 -h 10 -fh 17 -fv 1",
     "cylinder.obj",
     1,
     [] { return cylinderlines(3e-323, 10, 10, 17, 1); },
     {{4, "v 4.94066e-324 4.47582 -5"}, {8, "v -1.4822e-323 2.63216 -5"}, {11, "v -1.4822e-323 -2.63216 -5"}, {15, "v 4.94066e-324 -4.47582 -5"}, {21, "v 4.94066e-324 4.47582 5"}, {25, "v -1.4822e-323 2.63216 5"}, {28, "v -1.4822e-323 -2.63216 5"}, {32, "v 4.94066e-324 -4.47582 5"}}},
    {"tube_subnormal_width",
     "tube -w 3e-323 -d 10 -h 10 -fh 17 -fv 1",
     "tube.obj",
     1,
     [] { return tubelines(3e-323, 10, 10, 17, 1, 0); },
     {{4, "v 9.88131e-324 4.47582 0"}, {8, "v -9.88131e-324 2.63216 0"}, {11, "v -9.88131e-324 -2.63216 0"}, {15, "v 9.88131e-324 -4.47582 0"}, {21, "v 9.88131e-324 4.47582 10"}, {25, "v -9.88131e-324 2.63216 10"}, {28, "v -9.88131e-324 -2.63216 10"}, {32, "v 9.88131e-324 -4.47582 10"}}},
    {"tube_subnormal_depth",
     "tube -w 10 -d 3e-323 -h 10 -fh 17 -fv 1",
     "tube.obj",
     1,
     [] { return tubelines(10, 3e-323, 10, 17, 1, 0); },
     {{4, "v 2.22869 9.88131e-324 0"},
      {9, "v -4.91487 0 0"},
      {10, "v -4.91487 -0 0"},
      {15, "v 2.22869 -9.88131e-324 0"},
      {21, "v 2.22869 9.88131e-324 10"},
      {26, "v -4.91487 0 10"},
      {27, "v -4.91487 -0 10"},
      {32, "v 2.22869 -9.88131e-324 10"}}},
};

// The file's lines, each with its line end.
std::vector<std::string> linesof(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

class Groupings : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Groupings, LinesAsTheFormulaGroupsThem)
{
    const Case& c = GetParam();
    TempDir dir;
    ASSERT_EQ(run(solidforge, words(c.command), dir.path).status, 0);
    const std::vector<std::string> lines = linesof(readfile(dir / c.file));
    const std::vector<std::string> want = c.formula();
    ASSERT_GE(lines.size(), c.firstline - 1 + want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(lines[c.firstline - 1 + i], want[i]) << "line " << c.firstline + i;
    for (const PinnedLine& p : c.pinned) {
        EXPECT_EQ(lines[p.number - 1], std::string(p.text) + "\n") << "line " << p.number;
        EXPECT_EQ(want[p.number - c.firstline], std::string(p.text) + "\n") << "line " << p.number << " by the formula";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, Groupings, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
