#include "wavefront.h"

#include "bytekinds.h"
#include "linewalk.h"
#include "numparse.h"
#include "plainpaths.h"

#include <climits>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace framepeek {

using namespace geomesh;

namespace {

// Moves `p` past the blanks to the next word. False at the end of the line
// and at a word that begins with "#": the rest of the line is a comment.
bool toword(const char*& p, const char* eol)
{
    while (p < eol && wordblank(*p))
        ++p;
    return p < eol && *p != '#';
}

const char* wordend(const char* p, const char* eol)
{
    while (p < eol && !wordblank(*p))
        ++p;
    return p;
}

int64_t countwords(const char* p, const char* eol)
{
    int64_t n = 0;
    for (; toword(p, eol); p = wordend(p, eol))
        ++n;
    return n;
}

// The word at `p` as atof reads it standing alone; `p` moves past it. A
// number read by the quick route that ends at a blank has taken the word
// whole; any other word is converted from the blank before it, which is
// skipped as atof skips leading white space.
double wordatof(const char*& p, const char* eol)
{
    double value;
    const char* end = quickatof(p, eol, value);
    if (end && (end == eol || wordblank(*end))) {
        p = end;
        return value;
    }
    const char* word = p;
    p = wordend(p, eol);
    return fieldatof(word - 1, p);
}

// The digits after the leading zeros are summed in an unsigned 64-bit
// value, which may wrap only past 19 of them; more than ten are too many
// for an int whatever they sum to. `p` moves past the digits.
inline int readcorner(const char*& p, const char* eol, int64_t nread)
{
    bool negative = p < eol && *p == '-';
    p += p < eol && (*p == '-' || *p == '+');
    while (p < eol && *p == '0')
        ++p;
    const char* digits = p;
    uint64_t value = 0;
    for (; p < eol && decimaldigit(*p); ++p)
        value = value * 10 + static_cast<unsigned>(*p - '0');
    if (p - digits > 10 || value == 0 || value > INT_MAX)
        return 0;
    int64_t counted = negative ? nread + 1 - static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return counted < 1 ? 0 : static_cast<int>(counted);
}

// The corner whose word starts at `p`; `p` moves past the word.
int wordcorner(const char*& p, const char* eol, int64_t nread)
{
    int index = readcorner(p, eol, nread);
    p = wordend(p, eol);
    return index;
}

}  // namespace

Statement classify(const char* line, const char* eol, const char*& rest)
{
    // The common line, "v" or "f" and a blank, without the loops below,
    // which would find the same kind and the same rest.
    if (eol - line >= 2 && wordblank(line[1]) && (line[0] == 'v' || line[0] == 'f')) {
        rest = line + 1;
        return line[0] == 'v' ? Statement::vertex : Statement::face;
    }
    const char* p = line;
    while (p < eol && wordblank(*p))
        ++p;
    rest = p;
    if (p == eol)
        return Statement::other;
    if (*p == '#')
        return Statement::comment;
    const char* keyword = p;
    while (p < eol && !wordblank(*p))
        ++p;
    rest = p;
    if (p - keyword != 1)
        return Statement::other;
    if (*keyword == 'v')
        return Statement::vertex;
    if (*keyword == 'f')
        return Statement::face;
    return Statement::other;
}

// quickatof and fieldatof read the byte before the word, which is a blank.
Vertex readvertex(const char* rest, const char* eol)
{
    double xyz[3] = {0, 0, 0};
    const char* p = rest;
    for (int i = 0; i < 3 && toword(p, eol); ++i)
        xyz[i] = wordatof(p, eol);
    return {xyz[0], xyz[1], xyz[2]};
}

int cornerindex(const char* word, const char* end, int64_t nread)
{
    return readcorner(word, end, nread);
}

int64_t readfan(const char* rest, const char* eol, int64_t nread, Face* out, int64_t room)
{
    const char* p = rest;
    int corners[2];
    for (int& c : corners) {
        if (!toword(p, eol))
            return 0;
        c = wordcorner(p, eol, nread);
    }
    int64_t n = 0;
    for (; n < room && toword(p, eol); ++n) {
        int corner = wordcorner(p, eol, nread);
        out[n] = {corners[0], corners[1], corner};
        corners[1] = corner;
    }
    return n;
}

void countline(const char* line, const char* eol, Tally& tally)
{
    const char* rest;
    switch (classify(line, eol, rest)) {
    case Statement::vertex:
        ++tally.vertices;
        break;
    case Statement::face: {
        int64_t corners = countwords(rest, eol);
        if (corners > 2)
            tally.triangles += corners - 2;
        break;
    }
    default:
        break;
    }
}

namespace {

bool islineend(char c)
{
    return c == '\n' || c == '\r';
}

// Byte by byte: the plain twin of statementend().
const char* statementendplain(const char* p, const char* end)
{
    while (p < end && !islineend(*p))
        ++p;
    return p;
}

}  // namespace

Tally countstatementsplain(const char* data, size_t len)
{
    Tally tally;
    walklines(data, len, [&tally](const char* p, const char* end) {
        const char* eol = statementendplain(p, end);
        countline(p, eol, tally);
        return eol;
    });
    return tally;
}

#ifdef __SSE2__
namespace {

// The bits of the blanks, line ends and "#" among the 16 bytes at `p`.
struct ByteMasks {
    unsigned blank, newline, hash;
};

ByteMasks bytemasks(const char* p)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto eq = [v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    __m128i blank = _mm_or_si128(eq(' '), eq('\t'));
    __m128i ends = _mm_or_si128(eq('\n'), eq('\r'));
    return {static_cast<unsigned>(_mm_movemask_epi8(blank)), static_cast<unsigned>(_mm_movemask_epi8(ends)),
            static_cast<unsigned>(_mm_movemask_epi8(eq('#')))};
}

// Without the POPCNT instruction, which the baseline x86-64 lacks.
int bitcount16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555);
    x = (x & 0x3333) + ((x >> 2) & 0x3333);
    x = (x + (x >> 4)) & 0x0f0f;
    return static_cast<int>((x + (x >> 8)) & 0x1f);
}

// The corners of the face line whose keyword ends at `p`, counted as the
// starts of its words, 16 bytes at a time while 16 remain before `end`:
// a word starts at a byte that is no blank and follows a blank. Returns the
// line's end (its '\n' or '\r', or `end`), or nullptr at a word that
// begins with "#", whose line is then counted by countline.
const char* quickcorners(const char* p, const char* end, int64_t& corners)
{
    unsigned afterblank = 1;
    int64_t n = 0;
    for (; end - p >= 16; p += 16) {
        ByteMasks m = bytemasks(p);
        unsigned online = m.newline ? (m.newline & (0u - m.newline)) - 1 : 0xffff;
        unsigned starts = ~m.blank & ((m.blank << 1) | afterblank) & online;
        if (starts & m.hash)
            return nullptr;
        n += bitcount16(starts);
        if (m.newline) {
            corners = n;
            return p + __builtin_ctz(m.newline);
        }
        afterblank = m.blank >> 15;
    }
    for (; p < end && !islineend(*p); ++p) {
        bool blank = wordblank(*p);
        if (afterblank && !blank) {
            if (*p == '#')
                return nullptr;
            ++n;
        }
        afterblank = blank;
    }
    corners = n;
    return p;
}

// The common lines, "v" or "f" and a space, counted as countline counts
// them; the face line's corners without looking for its end first, since
// quickcorners finds it while counting and takes a word to start and a
// line's count to stop where countwords does. Returns the line's end, or
// nullptr for any other line.
const char* countcommon(const char* p, const char* end, Tally& tally)
{
    if (end - p < 2 || p[1] != ' ')
        return nullptr;
    if (p[0] == 'v') {
        ++tally.vertices;
        return statementend(p, end);
    }
    int64_t corners;
    const char* eol = p[0] == 'f' ? quickcorners(p + 1, end, corners) : nullptr;
    if (eol)
        tally.triangles += corners > 2 ? corners - 2 : 0;
    return eol;
}

}  // namespace

// Sixteen bytes at a time while they last, as quickcorners looks.
const char* statementendsse2(const char* p, const char* end)
{
    const __m128i newline = _mm_set1_epi8('\n'), creturn = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, newline), _mm_cmpeq_epi8(v, creturn))));
        if (ends)
            return p + __builtin_ctz(ends);
    }
    return statementendplain(p, end);
}

Tally countstatementssse2(const char* data, size_t len)
{
    Tally tally;
    walklines(data, len, [&tally](const char* p, const char* end) {
        const char* eol = countcommon(p, end, tally);
        if (!eol) {
            eol = statementendsse2(p, end);
            countline(p, eol, tally);
        }
        return eol;
    });
    return tally;
}
#endif

const char* statementend(const char* p, const char* end)
{
    if constexpr (plainpaths)
        return statementendplain(p, end);
    else
        return statementendsse2(p, end);
}

Tally countstatements(const char* data, size_t len)
{
    if constexpr (plainpaths)
        return countstatementsplain(data, len);
    else
        return countstatementssse2(data, len);
}

}  // namespace framepeek
