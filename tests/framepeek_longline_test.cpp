// Long lines shortened: each number's short text against the C library's
// reading of the whole text, and each line's short text against the
// loader's reading of the whole line, by both rules, with the trace.
#include "freshrun.h"
#include "loader.h"
#include "longline.h"
#include "mesh.h"
#include "numbertext.h"
#include "settings.h"
#include "wavefront.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

using ShortLoad = FreshRun<framepeek::restart>;

namespace {

using namespace std::string_literals;

// The short text of `text` given in pieces of random sizes, as the reader
// hands a long line over read by read.
std::string shortnumber(const std::string& text, NumberKind kind, std::mt19937_64& gen)
{
    NumberText n;
    startnumber(n, kind);
    for (size_t at = 0; at < text.size();) {
        size_t piece = std::min<size_t>(text.size() - at, 1 + gen() % 64);
        size_t took = morenumber(n, text.data() + at, piece);
        at += took;
        if (took < piece)
            break;
    }
    std::string out;
    endnumber(n, out);
    return out;
}

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The text's value is strtod's, to the last bit of a NaN's payload.
void expectsamereal(const std::string& text, std::mt19937_64& gen)
{
    const std::string s = shortnumber(text, NumberKind::real, gen);
    const double whole = std::strtod(text.c_str(), nullptr), kept = std::strtod(s.c_str(), nullptr);
    EXPECT_EQ(bits(kept), bits(whole)) << testing::PrintToString(text.substr(0, 200)) << " (" << text.size()
                                       << " bytes) -> " << s;
    EXPECT_LE(s.size(), keptdigits + 16u);
    EXPECT_EQ(s.find_first_of(" \t\r\n#"), std::string::npos) << s;
}

// The exact decimal of the value halfway between `v` and the next double
// up, mantissa and exponent apart: a long double holds it exactly, and
// printf writes its every digit.
std::pair<std::string, std::string> halfway(double v)
{
    long double m = static_cast<long double>(v) +
                    (static_cast<long double>(std::nextafter(v, HUGE_VAL)) - static_cast<long double>(v)) / 2;
    char buf[1400];
    std::snprintf(buf, sizeof buf, "%.1200Le", m);
    std::string text = buf;
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0')
        mantissa.pop_back();
    return {mantissa, text.substr(e)};
}

// The mantissa's decimal just below itself: its last non-zero digit one
// less, and nines after it.
std::string justbelow(std::string mantissa, size_t nines)
{
    size_t i = mantissa.size() - 1;
    while (mantissa[i] == '0' || mantissa[i] == '.')
        --i;
    mantissa[i] = static_cast<char>(mantissa[i] - 1);
    return mantissa + std::string(nines, '9');
}

}  // namespace

// Texts of every form strtod reads, and of the forms it stops in.
TEST(NumberText, RealAsStrtodReadsTheWholeText)
{
    std::mt19937_64 gen(1);
    const std::string zeros(5000, '0'), nines(3000, '9');
    const std::string texts[] = {
        "",
        "0",
        "-0",
        "+0",
        "1",
        "-12.5",
        "  \t\v\f\r 3",
        "\n7",
        "+-3",
        "-",
        "+",
        ".",
        "-.",
        ".5",
        "5.",
        "-.5e1",
        "1e",
        "1e+",
        "1e-",
        "1e5",
        "1E-5",
        "1e+0005",
        "1e" + zeros + "5",
        "1e" + zeros + "400",
        "1e-" + nines,
        "1e" + nines,
        "0e" + nines,
        "-0e" + nines,
        zeros + "12.5",
        "0." + zeros + "1",
        "0." + zeros + "1e5000",
        "1" + zeros,
        "1" + zeros + "e-5004",
        "1" + zeros + "." + zeros,
        "-" + nines + "." + nines,
        "0." + nines,
        "9." + nines + "e-1",
        "4.9e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324",
        "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125" + zeros + "1e-324",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.797693134862315807e308",
        "1e309",
        "-1e309",
        "0x",
        "-0x",
        "0x.",
        "0xg",
        "0x.g",
        "0x1p3",
        "0X1P-2",
        "0x.8",
        "0x1.",
        "0x1p",
        "0x1p+",
        "0x1p-1074",
        "0x1p-1075",
        "0x1.0000000000001p-1075",
        "0x1.fffffffffffff8p1023",
        "0x" + zeros + "1p4",
        "0x1" + zeros + "p-20000",
        "0x1.00000000000008" + zeros + "1p0",
        "0x1.00000000000008" + zeros + "p0",
        "0x0." + zeros + "1p20000",
        "0x1p" + nines,
        "0x1p-" + nines,
        "00x5",
        "0x0",
        "-0x0.0p5",
        "inf",
        "-Infinity",
        "INF",
        "infx",
        "infin",
        "in",
        "i",
        "nan",
        "-nan",
        "NaN",
        "na",
        "nan(",
        "nan(123)",
        "-nan(123)",
        "nan(0x1f)",
        "nan(0X1F)",
        "nan(0x)",
        "nan(0xg)",
        "nan(08)",
        "nan(0777)",
        "nan()",
        "nan(abc",
        "nan(abc)",
        "nan(_)",
        "nan(9" + nines + ")",
        "nan(0x" + zeros + "ff)",
        "nan(0" + zeros + "7)",
        "nan(0xfffffffffffffffff)",
        "nan(18446744073709551615)",
        "nan(18446744073709551616)",
        "nan(1 2)",
        "1\0"
        "5"s,
        "\0"
        "5"s,
        "12abc",
        "1.2.3",
        "1,5",
        "e5",
        "--3",
    };
    for (const std::string& text : texts)
        expectsamereal(text, gen);
}

// Decimals at the halfway values between neighbouring doubles, where the
// rounding turns on the last digit: the value itself (a tie, to even), and
// a hair above and below it with the deciding digit far out, across the
// whole range of the doubles and the subnormals.
TEST(NumberText, RealAtHalfwayValues)
{
    std::mt19937_64 gen(2);
    for (int round = 0; round < 3000; ++round) {
        double v;
        uint64_t b = gen();
        if (round % 3 == 0)
            b &= 0x000fffffffffffff;  // a subnormal
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v) || std::nextafter(v, HUGE_VAL) == HUGE_VAL)
            continue;
        auto [mantissa, exponent] = halfway(v);
        SCOPED_TRACE(mantissa + exponent);
        expectsamereal(mantissa + exponent, gen);
        expectsamereal(mantissa + std::string(gen() % 3000, '0') + "1" + exponent, gen);
        expectsamereal(mantissa + std::string(gen() % 300, '0') + exponent, gen);
        expectsamereal(justbelow(mantissa, gen() % 2000) + exponent, gen);
    }
}

TEST(NumberText, IntegerAsAtoiReadsTheWholeText)
{
    std::mt19937_64 gen(3);
    const std::string zeros(3000, '0');
    const std::string texts[] = {
        "",
        "0",
        "-0",
        "7",
        "+7",
        "-7",
        " \t\v7",
        "\n-7",
        "-",
        "+",
        "+-3",
        "x",
        "7abc",
        "7/8/9",
        "2147483647",
        "2147483648",
        "-2147483649",
        "4294967297",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999",
        "1" + zeros,
        "-1" + zeros,
        zeros + "42",
        "-" + zeros + "42",
        zeros,
        "0x10",
        "1\0"
        "5"s,
        "12345678901234567890123",
    };
    for (const std::string& text : texts) {
        const std::string s = shortnumber(text, NumberKind::integer, gen);
        EXPECT_EQ(std::atoi(s.c_str()), std::atoi(text.c_str())) << testing::PrintToString(text) << " -> " << s;
        EXPECT_LE(s.size(), 21u);
    }
}

TEST(NumberText, CornerAsTheOrdinaryRulesReadIt)
{
    std::mt19937_64 gen(4);
    const std::string zeros(3000, '0');
    const std::string words[] = {
        "",
        "0",
        "-0",
        "7",
        "+7",
        "-7",
        "7/2/3",
        "7//3",
        "/3",
        "-",
        "+",
        "+-3",
        "x",
        "\v7",
        "2147483647",
        "2147483648",
        "-2147483647",
        "-2147483648",
        "4294967297",
        "18446744073709551617",
        zeros + "5",
        "-" + zeros + "5",
        "5" + zeros,
        zeros,
        "00000000002147483647",
        "1\0"
        "5"s,
    };
    for (const std::string& word : words) {
        const std::string s = shortnumber(word, NumberKind::corner, gen);
        for (int64_t nread : {int64_t{0}, int64_t{5}, int64_t{INT32_MAX}})
            EXPECT_EQ(cornerindex(s.data(), s.data() + s.size(), nread),
                      cornerindex(word.data(), word.data() + word.size(), nread))
                << testing::PrintToString(word) << " -> " << s << " after " << nread;
        EXPECT_LE(s.size(), 11u);
    }
}

namespace {

// What the load makes of a text: the count line, the trace, the store to
// the byte.
struct Reading {
    std::string out;
    std::vector<Vertex> v;
    std::vector<Face> f;
    bool operator==(const Reading& o) const
    {
        return out == o.out && v.size() == o.v.size() && f.size() == o.f.size() &&
               std::memcmp(v.data(), o.v.data(), v.size() * sizeof(Vertex)) == 0 &&
               std::memcmp(f.data(), o.f.data(), f.size() * sizeof(Face)) == 0;
    }
};

Reading readtext(const std::string& text)
{
    testing::internal::CaptureStdout();
    LineCounts n = countpass(text.data(), text.size());
    std::cout << n.verts << " vertices, " << n.faces << " faces found." << std::endl;
    EXPECT_TRUE(allocstore(n.verts, n.faces));
    parselines(text.data(), text.size());
    Reading r{testing::internal::GetCapturedStdout(), {vert, vert + verts}, {face, face + faces}};
    freestore();
    return r;
}

// Nine vertices before the line, so that its corners, forward and back,
// name some, and a face after it.
const std::string before = "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 2 2 2\nv 3 3 3\nv 4 4 4\n";
const std::string after = "\nf 1 2 3\n";

// The line read whole and its short text read the same, by the rules given.
void expectsamereading(const std::string& line, Rules rules)
{
    wavefront = rules == Rules::standard;
    verbose = true;
    const std::string s = shortline(line, rules);
    Reading whole = readtext(before + line + after);
    Reading kept = readtext(before + s + after);
    EXPECT_TRUE(kept == whole) << (rules == Rules::standard ? "-std " : "") << testing::PrintToString(line.substr(0, 300))
                               << " (" << line.size() << " bytes) -> " << testing::PrintToString(s.substr(0, 300))
                               << "\nwhole: " << whole.out.substr(0, 2000) << "\nshort: " << kept.out.substr(0, 2000);
}

// Random words of the kinds that matter to the readings: numbers short and
// long, the separators, corners in slash form, markers and names, comment
// words, and long runs of any of them.
std::string randomline(std::mt19937_64& gen, Rules rules)
{
    const char* const starts[] = {"v", "f", "#", "v ", "f ", "# ", "vn ", "  v", "\tf", " #", "x", "", "v\t",
                                  "f\t", "fo", "\v", "\0"};
    const char* const words[] = {"1", "-2.5", "3e4", "0x1p3", "inf", "-nan", "nan(12)", "7/8/9", "-1", "-4//2",
                                 "0", "x", "1.5abc", "#", "#c", "<object", "<surface", ">", "<object body>",
                                 "<surface top>", "<obj", "<", "2147483648", "00012", "+3", "-", "."};
    const char seps[] = {' ', ' ', ' ', '\t', '\v', '\f', '\0', '\r'};
    std::string line = starts[gen() % std::size(starts)];
    if (line.empty() && gen() % 2)
        line = "\0"s;
    for (int n = static_cast<int>(gen() % 12); n > 0; --n) {
        int what = static_cast<int>(gen() % 10);
        if (what < 5) {
            line += words[gen() % std::size(words)];
        } else if (what < 8) {
            char sep = seps[gen() % std::size(seps)];
            if (rules == Rules::standard && sep == '\r')
                sep = ' ';
            line += std::string(1 + gen() % 3, sep);
        } else if (what == 8) {
            const char* digits[] = {"0", "9", "3", "1"};
            line += std::string(1 + gen() % 2000, digits[gen() % 4][0]);
        } else {
            line += std::string(1 + gen() % 200, "x< >#0\t"[gen() % 7]);
        }
    }
    return line;
}

}  // namespace

TEST_F(ShortLoad, RandomLinesReadAsWhole)
{
    std::mt19937_64 gen(5);
    for (int round = 0; round < 4000; ++round) {
        Rules rules = round % 2 ? Rules::standard : Rules::firstchar;
        expectsamereading(randomline(gen, rules), rules);
        if (HasFailure())
            break;
    }
}

// Lines of the forms the readings tell apart, each shortened.
TEST_F(ShortLoad, ChosenLinesReadAsWhole)
{
    const std::string digits(3000, '3'), zeros(3000, '0'), blanks(3000, ' ');
    const std::string lines[] = {
        "v 1 2 3",
        "v  1 2 3",
        "v 1 2",
        "v",
        std::string("v").append(3000, 'x') + " 1 2 3",
        "v 1" + digits + "x 2 3",
        "v 0." + digits + " 0." + zeros + "1 " + zeros + "7" + blanks + "8",
        "v 1 2" + blanks + "3",
        "v 1 2 " + blanks + "3 4",
        "v \t\v1 \r2 \f3",
        "v 1\0"
        "9 2 3"s,
        "f 1 2 3",
        "f 1/4/7 2/5/8 3/6/9 4",
        "f " + zeros + "1 -2 " + digits,
        "f 1 2",
        "vn 0 0 1",
        "  v 1 2 3 4 5",
        "v\t1\t2\t3",
        "v 1 # 2 3",
        "f 1 2 3 #4 5",
        "f 1 2 3" + std::string(5000, ' ') + "4 5 6 7 8 9 -1 -2 -3",
        "# <object body>",
        "# <object body> <surface top> <object again>",
        "#<surface s><object o>",
        "# <object a<surface b>",
        "# <surface a<object b> c>",
        "# <object" + digits + "> " + std::string(3000, '>'),
        "# <object " + std::string(3000, '<') + "object x>",
        std::string("#").append(3000, '<') + "surface y>",
        "# <object>",
        "# <object no end",
        "g <object a>",
        "o name",
    };
    // Under -std a carriage return ends the line before it gets here.
    for (Rules rules : {Rules::firstchar, Rules::standard})
        for (const std::string& line : lines)
            if (rules == Rules::firstchar || line.find('\r') == std::string::npos)
                expectsamereading(line, rules);
}

// A -std face of many corners is written as several lines, which fan into
// the same triangles, and is no longer than the corners take.
TEST_F(ShortLoad, FaceOfManyCorners)
{
    std::string line = "f";
    for (int i = 0; i < 5 * fancorners + 7; ++i)
        line.append(" ").append(std::to_string(1 + i % 9)).append(i % 3 ? "/1/1" : "").append(i % 5 ? "" : " \t");
    expectsamereading(line, Rules::standard);
    const std::string s = shortline(line, Rules::standard);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 5);
    for (size_t at = 0; at < s.size();) {
        size_t nl = std::min(s.find('\n', at), s.size());
        EXPECT_LE(nl - at, 1 + 12u * fancorners);
        at = nl + 1;
    }
    for (int corners : {fancorners, fancorners + 1, fancorners + 2, 2 * fancorners - 2}) {
        std::string back = "f";
        for (int i = 0; i < corners; ++i)
            back.append(" -").append(std::to_string(1 + i % 9));
        expectsamereading(back, Rules::standard);
    }
}

// A marker's name of at most markerbytes is kept whole, a longer one cut
// to at most that many: the trace shows what is kept, the sub-object count
// is that of the whole line.
TEST_F(ShortLoad, MarkerNamesKeptOrCut)
{
    const std::string fits(markerbytes, 'n'), over(markerbytes + 10, 'n'), cut(markerbytes, 'n');
    struct Case {
        const char* name;
        std::string line;
        std::string trace;
    };
    const Case cases[] = {
        {"a name that fits", "# <object " + fits + ">", "Sub-object 1 <" + fits + "> merged.\n"},
        {"a name too long", "# <object " + over + ">", "Sub-object 1 <" + cut + "> merged.\n"},
        {"both, one after the other", "#<surface " + over + "> <object " + fits + ">",
         "Sub-object 1 <" + fits + "> merged.\nSurface <" + cut + "> merged.\n"},
        {"a surface inside a long object name", "# <object ab<surface " + over + ">",
         "Sub-object 1 <ab> merged.\nSurface <" + cut + "> merged.\n"},
        {"a surface inside a fitting object name", "# <object ab<surface " + fits.substr(20) + ">",
         "Sub-object 1 <ab<surface " + fits.substr(20) + "> merged.\nSurface <" + fits.substr(20) + "> merged.\n"},
        {"no end", "# <object " + over, ""},
    };
    wavefront = false;
    verbose = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string s = shortline(c.line, Rules::firstchar);
        EXPECT_LE(s.size(), 2 * (markerbytes + 12));
        Reading r = readtext(s + "\n");
        EXPECT_EQ(r.out, "0 vertices, 0 faces found.\n" + c.trace);
    }
}
