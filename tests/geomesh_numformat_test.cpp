// The object writer's number formatter: the stream's default notation, the
// longest texts, and the C library's %.6g byte for byte on doubles of every
// magnitude and on the values that sit right at a rounding boundary of the
// sixth digit.
#include "numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

using namespace geomesh;

namespace {

std::string ours(double v)
{
    char buf[numformatmax];
    return std::string(buf, putdouble(buf, v));
}

std::string libc(double v)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(buf, static_cast<size_t>(n));
}

// Stops at the first difference, so that one fault does not flood the log.
void expectsame(double v)
{
    std::string a = ours(v), b = libc(v);
    if (a != b || a.size() > doubletextmax) {
        char bits[32];
        std::snprintf(bits, sizeof bits, "%a", v);
        FAIL() << "value " << bits << ": ours " << a << ", snprintf " << b << ", longest " << doubletextmax;
    }
}

}  // namespace

TEST(NumFormat, StreamDefaultNotation)
{
    struct Case {
        double v;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.5, "0.5"},
        {10, "10"},
        {1.0 / 3, "0.333333"},
        {100000, "100000"},
        {1000000, "1e+06"},
        {0.0001, "0.0001"},
        {-0.0000025, "-2.5e-06"},
        {-0.0, "-0"},
        {0, "0"},
        {12.3456789, "12.3457"},
        {1234567, "1.23457e+06"},
        {0.00001, "1e-05"},
        {999999.5, "1e+06"},
        {999999.7, "1e+06"},
        {-999999.7, "-1e+06"},
        {99999.95, "99999.9"},
        {-1e308, "-1e+308"},
        {5e-324, "4.94066e-324"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "nan"},
        {-std::nan(""), "-nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ours(c.v), c.text) << "value " << c.text;
}

// The longest texts of each form, which the writer's room for a line is
// counted from.
TEST(NumFormat, LongestTexts)
{
    struct Case {
        const char* name;
        double v;
        const char* text;
    };
    const Case cases[] = {
        {"exponent form with three exponent digits", -2.2250738585072014e-308, "-2.22507e-308"},
        {"plain notation below 1e-3", -0.000123456789, "-0.000123457"},
        {"plain notation with a point", -12345.6789, "-12345.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ours(c.v), c.text);
    }
    EXPECT_EQ(std::strlen(cases[0].text), static_cast<size_t>(doubletextmax));
    char buf[numformatmax];
    EXPECT_EQ(std::string(buf, putint(buf, std::numeric_limits<int>::min())), "-2147483648");
    EXPECT_EQ(std::strlen("-2147483648"), static_cast<size_t>(inttextmax));
}

TEST(NumFormatAgainstPrintf, RandomBitPatterns)
{
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 1000000; ++i) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_NO_FATAL_FAILURE(expectsame(v));
    }
}

TEST(NumFormatAgainstPrintf, PlainRangeMagnitudes)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(-6, 8);
    for (int i = 0; i < 1000000; ++i) {
        double v = std::pow(10.0, exponent(rng));
        ASSERT_NO_FATAL_FAILURE(expectsame(i % 2 ? v : -v));
    }
}

// x.xxxxx5 and its neighbours: the decisions the fast path must hand over.
TEST(NumFormatAgainstPrintf, RoundingBoundaries)
{
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> digits(100000, 999999);
    for (int i = 0; i < 300000; ++i) {
        const int e = i % 12 - 5;
        double v = (digits(rng) + 0.5) * std::pow(10.0, e - 5);
        for (double u : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)})
            ASSERT_NO_FATAL_FAILURE(expectsame(u));
    }
    for (double v : {999999.5, 99999.95, 9.999995, 0.000999995, 0.0001, 0.00009999995, 123456.5,
                     123457.5, 0.5, 1.5, 2.5, 1e6, 999999.4999999999})
        ASSERT_NO_FATAL_FAILURE(expectsame(v));
}

TEST(NumFormatAgainstPrintf, SpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, inf, -inf, std::nan(""), -std::nan(""),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                             2.2250738585072009e-308, 1e-5, 1e-4, 1e5, 1e6, 1e308, -1e308};
    for (double v : values)
        ASSERT_NO_FATAL_FAILURE(expectsame(v));
}

TEST(NumFormatAgainstPrintf, Integers)
{
    std::mt19937_64 rng(3);
    auto check = [](int v) {
        char ours[numformatmax], libc[16];
        int n = std::snprintf(libc, sizeof libc, "%d", v);
        ASSERT_EQ(std::string(ours, putint(ours, v)), std::string(libc, static_cast<size_t>(n)));
        ASSERT_LE(n, inttextmax);
    };
    for (int v : {0, 1, -1, 9, 10, 99, 100, 999999999, 1000000000, -1000000000,
                  std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        ASSERT_NO_FATAL_FAILURE(check(v));
    for (int i = 0; i < 1000000; ++i) {
        int bits = static_cast<int>(rng());
        ASSERT_NO_FATAL_FAILURE(check(bits >> (i % 32)));
    }
}

// shortint against the C library: every value below two million, every
// four-digit half in both halves, each side of every power of ten.
TEST(NumFormatAgainstPrintf, ShortIntegers)
{
    auto check = [](uint32_t u) {
        char libc[16];
        int n = std::snprintf(libc, sizeof libc, "%u", u);
        const ShortInt s = shortint(u);
        char ours[sizeof s.text];
        std::memcpy(ours, &s.text, sizeof ours);
        ASSERT_EQ(std::string(ours, static_cast<size_t>(s.len)), std::string(libc, static_cast<size_t>(n)));
    };
    for (uint32_t u = 0; u < 2000000; ++u)
        ASSERT_NO_FATAL_FAILURE(check(u));
    for (uint32_t half = 0; half < 10000; ++half) {
        for (uint32_t other : {0, 1, 909, 9999}) {
            ASSERT_NO_FATAL_FAILURE(check(half * 10000 + other));
            ASSERT_NO_FATAL_FAILURE(check(other * 10000 + half));
        }
    }
    for (uint32_t power = 10; power < 100000000; power *= 10)
        for (uint32_t u : {power - 1, power, power + 1})
            ASSERT_NO_FATAL_FAILURE(check(u));
    ASSERT_NO_FATAL_FAILURE(check(99999999));
}

namespace {

std::string oursthree(double x, double y, double z)
{
    char buf[3 * numformatmax];
    return std::string(buf, putdouble3(buf, x, y, z));
}

std::string libcthree(double x, double y, double z)
{
    char buf[3 * 64];
    int n = std::snprintf(buf, sizeof buf, "%.6g %.6g %.6g", x, y, z);
    return std::string(buf, static_cast<size_t>(n));
}

double lograndom(std::mt19937_64& rng, double low, double high)
{
    std::uniform_real_distribution<double> exponent(std::log10(low), std::log10(high));
    return std::pow(10.0, exponent(rng));
}

}  // namespace

// The binade table against the plain count of thresholds: on each side of
// every power of ten and every power of two in the range, a few ulps out,
// and at random over the whole range.
TEST(NumFormatDecade, TableCountsAsThePlainComparisons)
{
    std::vector<double> edges;
    for (double t = 1e-4; t < 2e6; t *= 10)
        edges.push_back(t);
    for (int b = -14; b <= 20; ++b)
        edges.push_back(std::ldexp(1.0, b));
    for (double edge : edges) {
        double below = edge, above = edge;
        for (int step = 0; step < 8; ++step) {
            for (double a : {below, above}) {
                if (a >= 1e-4 && a < 1e6) {
                    ASSERT_EQ(binadedecade(a), plaindecade(a)) << "value " << a;
                }
            }
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
        }
    }
    std::mt19937_64 rng(5);
    for (int i = 0; i < 1000000; ++i) {
        const double a = lograndom(rng, 1e-4, 1e6);
        if (a < 1e6) {
            ASSERT_EQ(binadedecade(a), plaindecade(a)) << "value " << a;
        }
    }
}

// Whole lines of three: every value fast, and one value of the three that the
// fast path hands over (in each place), so both routes of a line are taken.
TEST(NumFormatAgainstPrintf, LinesOfThree)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double odd;
    };
    const Case cases[] = {
        {"all in the plain range", 0.125},
        {"a tie of the sixth digit", 123456.5},
        {"exponent form, small", 1e-5},
        {"exponent form, large", 1e6},
        {"negative zero", -0.0},
        {"infinity", -inf},
        {"nan", std::nan("")},
        {"subnormal", 5e-324},
        {"rounds up to the next decade", 999999.5},
    };
    std::mt19937_64 rng(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 30000; ++i) {
            double v[3];
            for (double& u : v)
                u = (rng() & 1 ? -1 : 1) * lograndom(rng, 1e-5, 1e7);
            v[i % 3] = c.odd;
            ASSERT_EQ(oursthree(v[0], v[1], v[2]), libcthree(v[0], v[1], v[2]));
        }
    }
}
