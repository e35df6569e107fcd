#include "wavefront.h"

#include "numparse.h"

#include <climits>
#include <cstring>

namespace framepeek {

namespace {

bool isblank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool isdigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Word {
    const char* begin;
    const char* end;
};

// The next word at or after `p`, which then stands just after it. False at
// the end of the line and at a word that begins with "#": the rest of the
// line is a comment.
bool nextword(const char*& p, const char* eol, Word& w)
{
    while (p < eol && isblank(*p))
        ++p;
    if (p == eol || *p == '#')
        return false;
    w.begin = p;
    while (p < eol && !isblank(*p))
        ++p;
    w.end = p;
    return true;
}

int64_t countwords(const char* p, const char* eol)
{
    int64_t n = 0;
    for (Word w; nextword(p, eol, w);)
        ++n;
    return n;
}

}  // namespace

Statement classify(const char* line, const char* eol, const char*& rest)
{
    const char* p = line;
    while (p < eol && isblank(*p))
        ++p;
    rest = p;
    if (p == eol)
        return Statement::other;
    if (*p == '#')
        return Statement::comment;
    Word w;
    nextword(p, eol, w);
    rest = p;
    if (w.end - w.begin != 1)
        return Statement::other;
    if (*w.begin == 'v')
        return Statement::vertex;
    if (*w.begin == 'f')
        return Statement::face;
    return Statement::other;
}

// Each word is converted from the blank before it: a space there lets the
// conversion take its quick route; any other blank is skipped by atof.
Vertex readvertex(const char* rest, const char* eol)
{
    double xyz[3] = {0, 0, 0};
    const char* p = rest;
    Word w;
    for (int i = 0; i < 3 && nextword(p, eol, w); ++i)
        xyz[i] = fieldatof(w.begin - 1, w.end);
    return {xyz[0], xyz[1], xyz[2]};
}

// The digits stop adding once the value has passed INT_MAX, so the int64
// never overflows however long the word is.
int cornerindex(const char* word, const char* end, int64_t nread)
{
    const char* p = word;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    int64_t value = 0;
    for (; p < end && isdigit(*p); ++p)
        if (value <= INT_MAX)
            value = value * 10 + (*p - '0');
    if (value == 0 || value > INT_MAX)
        return 0;
    if (!negative)
        return static_cast<int>(value);
    int64_t counted = nread + 1 - value;
    return counted >= 1 ? static_cast<int>(counted) : 0;
}

Fan startfan(const char* rest, const char* eol, int64_t nread)
{
    Fan fan = {rest, eol, nread, 0, 0, false};
    Word w;
    if (!nextword(fan.next, eol, w))
        return fan;
    fan.first = cornerindex(w.begin, w.end, nread);
    if (!nextword(fan.next, eol, w))
        return fan;
    fan.last = cornerindex(w.begin, w.end, nread);
    fan.open = true;
    return fan;
}

bool nexttriangle(Fan& fan, Triangle& t)
{
    Word w;
    if (!fan.open || !nextword(fan.next, fan.eol, w))
        return false;
    int corner = cornerindex(w.begin, w.end, fan.nread);
    t = {fan.first, fan.last, corner};
    fan.last = corner;
    return true;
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

Tally countstatements(const char* data, size_t len)
{
    Tally tally;
    const char* end = data + len;
    for (const char* p = data; p < end;) {
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* eol = nl ? static_cast<const char*>(nl) : end;
        countline(p, eol, tally);
        if (!nl)
            break;
        p = eol + 1;
    }
    return tally;
}

}  // namespace framepeek
