// The field conversions against the C library on the field's own text.
#include "framepeek_loadcase.h"
#include "loader.h"
#include "mesh.h"
#include "numparse.h"
#include "settings.h"
#include "view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace framepeek;

namespace {

using namespace std::string_literals;

// What atof and atoi make of the field as a C string: cut at its first NUL.
double catof(const std::string& field)
{
    return std::atof(field.c_str());
}

int catoi(const std::string& field)
{
    return std::atoi(field.c_str());
}

double quickatof(const std::string& field)
{
    return fieldatof(field.data(), field.data() + field.size());
}

int quickatoi(const std::string& field)
{
    return fieldatoi(field.data(), field.data() + field.size());
}

void expectsamedouble(const std::string& field)
{
    EXPECT_EQ(std::bit_cast<uint64_t>(quickatof(field)), std::bit_cast<uint64_t>(catof(field)))
        << "field [" << field << "]: " << quickatof(field) << " against " << catof(field);
}

const std::string realfields[] = {
    " 1.5",
    " -2.25",
    " 0",
    " -0",
    " 12.3456789",
    " 1e5",
    " 1E-5",
    " 1e",
    " 1e+",
    " 1e+5x",
    " .5",
    " -.5",
    " .",
    " -",
    " -.",
    " ",
    "",
    "7",
    " +3",
    "  7",
    " \t8",
    " \r9",
    " \v1",
    " \f2",
    " 0x1p3",
    " -0x10",
    " 0X1A",
    " 0x",
    " 00x1",
    " inf",
    " -infinity",
    " nan",
    " NAN(123)",
    " -nan",
    " 1e400",
    " -1e400",
    " 1e-400",
    " 4.9e-324",
    " 2.4e-324",
    " 2.2250738585072011e-308",
    " 1.7976931348623157e308",
    " 1.7976931348623159e308",
    " 9007199254740993",
    " 123456789012345678901234567890",
    " 0.000000000000000000000000000000000001234",
    " 1.00000000000000011102230246251565404236316680908203125",
    " 1.5\r",
    " 3 4 5",
    " 1/4/7",
    " 12abc",
    " 1,5",
    " 00012.50",
    " 1_0",
    " \xd9\xa1",
    " 5\0 7"s,
    " \0 9"s,
    "\0"s,
    " -\0"
    "1"s,
    " 9.66508",
    " -5.28259",
    " 1e-05",
    " 1.22465e-15",
    " 1.23457e+06",
    " 123456789012345",
    " 1234567890123456",
    " 0.000000000000000000001",
    " 1e22",
    " 1e23",
    " 1e-22",
    " 1e-23",
    " 12e-23",
    " 0e400",
    " 0.0e-999",
    " 1.e5",
    " .1e1",
    " 5e",
    " 5e-",
    " 5e+x",
    " 1e00000000000000000000000001",
    " 000000000000000000001.5",
    " 1.5e+1 ",
    " 1.5E+01",
    " 3.",
};

// Zeros after the point far beyond any exact power, brought back by the
// largest exponent read: to 10^-22, the last power read exactly, then one
// zero more, then a million more. Too long to mix into random lines.
const std::string longfields[] = {
    " 0." + std::string(100020, '0') + "1e99999",
    " 0." + std::string(100021, '0') + "1e99999",
    " 0." + std::string(1 << 20, '0') + "1e99999",
};

const std::string wholefields[] = {
    " 12",
    " -12",
    " +12",
    " 0",
    " -0",
    " 2147483647",
    " -2147483648",
    " 2147483648",
    " 4294967297",
    " -2147483649",
    " 9223372036854775807",
    " 9223372036854775808",
    " 99999999999999999999",
    " -99999999999999999999",
    " 1/4/7",
    " 3.9",
    " -3.9",
    " 0x1A",
    "  5",
    " \t5",
    " \r5",
    " abc",
    " -",
    " +",
    " ",
    "",
    "5",
    " 5\r",
    " 5 6",
    " 5\0 7"s,
    " \0 7"s,
    " 0000000000000000000000000000000000042",
};

}  // namespace

// A case's settings and mesh.
struct Numparse : LoadCase {
};

TEST_F(Numparse, RealFieldsAsAtofReadsThem)
{
    for (const std::string& field : realfields)
        expectsamedouble(field);
    for (const std::string& field : longfields)
        expectsamedouble(field);
}

TEST_F(Numparse, WholeFieldsAsAtoiReadsThem)
{
    for (const std::string& field : wholefields)
        EXPECT_EQ(quickatoi(field), catoi(field)) << "field [" << field << "]";
}

// A field ends where the line's next field begins: white space after it
// must not let the C library read on.
TEST_F(Numparse, NoReadPastTheField)
{
    const std::string line = " \n 42 17";
    const char* f = line.data();
    EXPECT_EQ(fieldatof(f, f + 2), 0.0);
    EXPECT_EQ(fieldatoi(f, f + 2), 0);
    EXPECT_EQ(fieldatof(f + 2, f + 4), 4.0);
    EXPECT_EQ(fieldatoi(f + 2, f + 4), 4);
}

TEST_F(Numparse, RandomDecimalsAsAtofReadsThem)
{
    std::mt19937_64 gen(11);
    std::uniform_int_distribution<int> ndigits(1, 40), shortdigits(1, 17), digit(0, 9), shape(0, 3);
    std::uniform_int_distribution<int> exponent(-330, 330), shortexponent(-26, 26);
    for (int i = 0; i < 100000; ++i) {
        bool plain = i % 2 == 0;  // the kind a writer of six digits produces
        std::string field = shape(gen) == 0 ? " -" : " ";
        int n = plain ? shortdigits(gen) : ndigits(gen), point = std::uniform_int_distribution<int>(0, n)(gen);
        for (int k = 0; k < n; ++k) {
            if (k == point)
                field += '.';
            field += static_cast<char>('0' + digit(gen));
        }
        if (shape(gen) != 0) {
            field += 'e';
            field += std::to_string(plain ? shortexponent(gen) : exponent(gen));
        }
        expectsamedouble(field);
    }
}

TEST_F(Numparse, RandomIntegersAsAtoiReadsThem)
{
    std::mt19937_64 gen(5);
    std::uniform_int_distribution<int> ndigits(1, 22), digit(0, 9), sign(0, 1);
    for (int i = 0; i < 50000; ++i) {
        std::string field = sign(gen) ? " -" : " ";
        for (int k = ndigits(gen); k > 0; --k)
            field += static_cast<char>('0' + digit(gen));
        EXPECT_EQ(quickatoi(field), catoi(field)) << "field [" << field << "]";
    }
}

namespace {

// The line as the loader's rule splits it: fields from the first, second and
// third space, the last to the end of the line; converted as C strings.
bool referencesplit(const std::string& line, std::string fields[3])
{
    size_t p1 = line.find(' ');
    size_t p2 = p1 == std::string::npos ? p1 : line.find(' ', p1 + 1);
    size_t p3 = p2 == std::string::npos ? p2 : line.find(' ', p2 + 1);
    if (p3 == std::string::npos)
        return false;
    fields[0] = line.substr(p1, p2 - p1);
    fields[1] = line.substr(p2, p3 - p2);
    fields[2] = line.substr(p3);
    return true;
}

// A coordinate after the turn: a NaN must stay a NaN, but its sign comes
// from whichever operand of a sum or product the compiler puts first, which
// the build type may change; every other value is compared bit for bit.
void expectsameturned(double got, double want)
{
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << got << " against " << want;
    else
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << got << " against " << want;
}

}  // namespace

// Whole lines through the parsing pass, which reads the common lines in the
// same pass that finds their spaces, against splitting first and converting
// each field with the C library.
TEST_F(Numparse, LinesAsTheSplitAndTheCLibraryReadThem)
{
    std::mt19937_64 gen(17);
    std::uniform_int_distribution<size_t> real(0, std::size(realfields) - 1), whole(0, std::size(wholefields) - 1);
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        std::string line = i % 2 ? "v" : "f";
        for (int k = 0; k < 3; ++k)
            line += i % 2 ? realfields[real(gen)] : wholefields[whole(gen)];
        if (line.find('\n') != std::string::npos)
            continue;
        lines.push_back(line);
        text += line + "\n";
    }
    LineCounts counts = countlines(text.data(), text.size());
    ASSERT_TRUE(allocstore(counts.verts, counts.faces));
    parselines(text.data(), text.size());
    int v = 0, f = 0;
    for (const std::string& line : lines) {
        std::string fields[3];
        if (!referencesplit(line, fields))
            continue;
        SCOPED_TRACE("line [" + line + "]");
        if (line[0] == 'v') {
            ASSERT_LT(v, store.vertexcount);
            Vertex want = viewpoint(settings.view, catof(fields[0]), catof(fields[1]), catof(fields[2]));
            expectsameturned(store.vertices[v].x, want.x);
            expectsameturned(store.vertices[v].y, want.y);
            expectsameturned(store.vertices[v].z, want.z);
            ++v;
        } else {
            ASSERT_LT(f, store.facecount);
            EXPECT_EQ(store.faces[f].a, catoi(fields[0]));
            EXPECT_EQ(store.faces[f].b, catoi(fields[1]));
            EXPECT_EQ(store.faces[f].c, catoi(fields[2]));
            ++f;
        }
    }
    EXPECT_EQ(v, store.vertexcount);
    EXPECT_EQ(f, store.facecount);
}
