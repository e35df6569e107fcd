// The one-pass reading of the common vertex and face lines against the
// field conversions of the split line: whatever line it takes, it reads as
// they read it, and it ends the line where the line ends. The loader takes
// the same route under -std, so a line taken must also be one vertex or one
// triangle that the ordinary reading gives the same numbers.
#include "numparse.h"
#include "commonline.h"
#include "wavefront.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

using namespace framepeek;

namespace {

using namespace std::string_literals;

// The line in an allocation of exactly its size (the sanitizer catches a
// read past it), read the one-pass way; the returned end as an offset.
struct Quick {
    bool taken;
    size_t eol;
    double xyz[3];
    int abc[3];
};

Quick readquick(const std::string& text)
{
    std::unique_ptr<char[]> bytes(new char[text.size()]);
    text.copy(bytes.get(), text.size());
    const char* line = bytes.get();
    const char* end = line + text.size();
    Quick q = {};
    const char* eol = text[0] == 'v' ? commonvertex(line, end, q.xyz) : commonface(line, end, q.abc);
    q.taken = eol != nullptr;
    q.eol = eol ? static_cast<size_t>(eol - line) : 0;
    return q;
}

// The line's three fields as the loader splits them (from the first three
// spaces of its first line, the last field to the line's end).
bool splitfields(const std::string& text, size_t eol, std::string fields[3])
{
    size_t p1 = text.find(' ');
    size_t p2 = p1 < eol ? text.find(' ', p1 + 1) : std::string::npos;
    size_t p3 = p2 < eol ? text.find(' ', p2 + 1) : std::string::npos;
    if (p3 >= eol)
        return false;
    fields[0] = text.substr(p1, p2 - p1);
    fields[1] = text.substr(p2, p3 - p2);
    fields[2] = text.substr(p3, eol - p3);
    return true;
}

double plainatof(const std::string& field)
{
    return fieldatof(field.data(), field.data() + field.size());
}

int plainatoi(const std::string& field)
{
    return fieldatoi(field.data(), field.data() + field.size());
}

// The line up to `eol` by the ordinary reading: the three numbers of its
// one vertex or one triangle.
void readstandard(const std::string& text, size_t eol, Quick& std)
{
    const char* line = text.data();
    const char* rest;
    Statement kind = classify(line, line + eol, rest);
    if (text[0] == 'v') {
        ASSERT_EQ(kind, Statement::vertex);
        Vertex p = readvertex(rest, line + eol);
        std.xyz[0] = p.x, std.xyz[1] = p.y, std.xyz[2] = p.z;
        return;
    }
    ASSERT_EQ(kind, Statement::face);
    Face f[2];
    ASSERT_EQ(readfan(rest, line + eol, 1 << 30, f, 2), 1);
    std.abc[0] = f[0].a, std.abc[1] = f[0].b, std.abc[2] = f[0].c;
}

// A line taken must end at its first newline (or the text's end) and hold
// the numbers the field conversions give, bit for bit, and those of the
// ordinary reading.
void expectasplain(const std::string& text, const Quick& q)
{
    if (!q.taken)
        return;
    SCOPED_TRACE("line [" + text + "]");
    ASSERT_EQ(q.eol, std::min(text.find('\n'), text.size()));
    std::string fields[3];
    ASSERT_TRUE(splitfields(text, q.eol, fields));
    Quick std = {};
    readstandard(text, q.eol, std);
    for (int k = 0; k < 3; ++k) {
        if (text[0] == 'v') {
            EXPECT_EQ(std::bit_cast<uint64_t>(q.xyz[k]), std::bit_cast<uint64_t>(plainatof(fields[k]))) << "field " << k;
            EXPECT_EQ(std::bit_cast<uint64_t>(q.xyz[k]), std::bit_cast<uint64_t>(std.xyz[k])) << "-std, field " << k;
        } else {
            EXPECT_EQ(q.abc[k], plainatoi(fields[k])) << "field " << k;
            EXPECT_EQ(q.abc[k], std.abc[k]) << "-std, field " << k;
        }
    }
}

}  // namespace

// Lines this system's writer produces are taken; lines in other forms are
// left to the field conversions.
TEST(CommonLine, WhichLinesAreTaken)
{
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"v 99.9843 0 0\nv 1 2 3\n", true},
        {"v -173.02 -190.272 6.7096\nv 1 2 3\n", true},
        {"v 1e-05 1.23457e+06 -0\n", false},  // exponents go the slower way
        {"v 0.5 -0 -.5\n1234567", true},
        {"v 5. .5 12345678\n12345678", true},
        {"v 12345678.1234567 1 2\n        ", true},
        {"v 1.234567 1234567. .1234567\n", true},  // digits and point fill a word
        {"v 0.0001234 -1234567 1234567\n", true},
        {"v 0.00012345 0.1.2 3\n        ", false},  // a second point
        {"v 1/5 2 3\n        ", false},             // the bytes either side of the point
        {"v 1-5 2 3\n        ", false},
        {"v 12345678.12345678 1 2\n        ", false},  // sixteen digits
        {"v 123456789 1 2\n        ", false},          // a run past one word
        {"v 1 2 3 4\n        ", false},                // more after the third number
        {"v 1 2 3\r\n        ", false},
        {"v 1 2 3", false},  // too near the end for a whole word
        {"v 1 2 3        ", false},
        {"v  1 2 3\n        ", false},
        {"v 1\t2 3\n        ", false},
        {"v 0x10 2 3\n        ", false},
        {"v 1\0"
         "9 2 3\n        "s,
         false},
        {"v +1 2 3\n        ", false},
        {"v 1:5 2 3\n        ", false},
        {"f 1 2 3/\n        ", false},
        {"v - 2 3\n        ", false},
        {"v . 2 3\n        ", false},
        {"vn 1 2 3\n        ", false},
        {"f 1 2 3\nf 4 5 6\n", true},
        {"f 5040000 12345678 0\n        ", true},
        {"f 007 0 00000001\n        ", true},
        {"f 123456789 2 3\n        ", false},
        {"f -1 2 3\n        ", false},
        {"f 1/4/7 2/5/8 3/6/9\n        ", false},
        {"f 1 2 3 4\n        ", false},
        {"f 1 2\n        ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line [" + c.text + "]");
        Quick q = readquick(c.text);
        EXPECT_EQ(q.taken, c.taken);
        expectasplain(c.text, q);
    }
}

namespace {

std::string digits(std::mt19937_64& gen, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('0' + gen() % 10);
    return s;
}

// A number of the kinds that come near the quick route's edges: up to
// nine digits on either side of the point, signs, exponents, bare points.
std::string randomnumber(std::mt19937_64& gen, bool fraction)
{
    std::string s = gen() % 5 == 0 ? "-" : "";
    s += digits(gen, static_cast<int>(gen() % 10));
    if (fraction && gen() % 3 != 0) {
        s += '.';
        s += digits(gen, static_cast<int>(gen() % 10));
    }
    if (fraction && gen() % 20 == 0) {
        s += 'e';
        s += std::to_string(static_cast<int>(gen() % 40) - 20);
    }
    return s;
}

// What may follow a number: mostly the right separator, now and then a
// byte that ends it too early or too late.
std::string randomstop(std::mt19937_64& gen, const char* right)
{
    // "/" and ":" stand on either side of the digits.
    static const std::string wrong[] = {"\r", "\t", "x", "/", ":", "\0"s, "  "};
    return gen() % 8 == 0 ? wrong[gen() % std::size(wrong)] : right;
}

}  // namespace

TEST(CommonLine, RandomLinesAsTheFieldConversions)
{
    std::mt19937_64 gen(41);
    int taken[2] = {0, 0};
    for (int i = 0; i < 300000; ++i) {
        bool vertex = i % 2 == 0;
        std::string text = vertex ? "v " : "f ";
        for (int k = 0; k < 3; ++k) {
            // Two statements, so that the draws come in the order written.
            text += randomnumber(gen, vertex);
            text += randomstop(gen, k < 2 ? " " : "\n");
        }
        text += std::string(gen() % 12, '7');  // the next line's start, or the text's end
        Quick q = readquick(text);
        taken[vertex] += q.taken;
        expectasplain(text, q);
        if (testing::Test::HasFailure())
            break;
    }
    // The route must take a good share of each kind, or it proves nothing.
    EXPECT_GT(taken[0], 10000);
    EXPECT_GT(taken[1], 10000);
}

// Every run length in every place of the eight-byte word, against the
// integers they spell.
TEST(CommonLine, EveryRunOfDigits)
{
    std::mt19937_64 gen(43);
    for (int n = 1; n <= 8; ++n)
        for (int round = 0; round < 2000; ++round) {
            std::string number = digits(gen, n);
            std::string text = "f " + number + " " + number + " " + number + "\n" + digits(gen, 8);
            Quick q = readquick(text);
            ASSERT_TRUE(q.taken) << text;
            EXPECT_EQ(q.abc[0], std::stoi(number)) << text;
            EXPECT_EQ(q.abc[2], std::stoi(number)) << text;
        }
}
