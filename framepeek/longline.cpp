#include "longline.h"

#include "bytekinds.h"
#include "plainpaths.h"

#include <cstring>
#ifndef PLAIN_PATHS
#include <emmintrin.h>
#endif

namespace framepeek {

namespace {

enum Phase : int {
    linestart,  // no byte read yet
    ignored,    // nothing after this changes the reading
    comment,    // a comment line: looking for its markers
    // by the first character
    tospace,  // before the first space of a vertex or face line
    infield,  // in one of the three fields
    tofield,  // the field's number has ended: on to the next space
    // by the ordinary rules
    leadblanks,  // before the first word
    keyword,     // in the first word
    betweenwords,
    inword,
    towordend,  // the word's number has ended: on to the next blank
};

// The first blank at or after i, or len; byte by byte, the plain twin of
// blankfrom().
size_t blankfromplain(const char* data, size_t len, size_t i)
{
    while (i < len && !wordblank(data[i]))
        ++i;
    return i;
}

#ifndef PLAIN_PATHS
// Sixteen bytes at a time, since a word may run on for gigabytes.
size_t blankfrom(const char* data, size_t len, size_t i)
{
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), creturn = _mm_set1_epi8('\r');
    for (; len - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
                                     _mm_cmpeq_epi8(v, creturn));
        if (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(blank)))
            return i + static_cast<size_t>(__builtin_ctz(bits));
    }
    return blankfromplain(data, len, i);
}
#else
size_t blankfrom(const char* data, size_t len, size_t i)
{
    return blankfromplain(data, len, i);
}
#endif

size_t wordfrom(const char* data, size_t len, size_t i)
{
    while (i < len && wordblank(data[i]))
        ++i;
    return i;
}

size_t spacefrom(const char* data, size_t len, size_t i)
{
    const void* sp = std::memchr(data + i, ' ', len - i);
    return sp ? static_cast<size_t>(static_cast<const char*>(sp) - data) : len;
}

// The keyword, the byte after it and markerbytes of the name are kept.
bool full(const Marker& m)
{
    return m.piece.size() == m.keyword.size() + 1 + markerbytes;
}

// The bytes a marker still waits for: any byte while it matches its keyword
// or keeps its name, "<" while it looks for the keyword's first byte, ">"
// once its name is full, and none once it is closed.
int awaited(const Marker& m)
{
    constexpr int anybyte = 256;
    if (m.closed)
        return -1;
    if (!m.found)
        return m.matched > 0 ? anybyte : '<';
    return full(m) ? '>' : anybyte;
}

void markerbyte(Marker& m, char c, int64_t at)
{
    if (m.closed)
        return;
    if (!m.found) {
        // The keyword has no "<" but its first, so a byte that breaks the
        // match can only begin a new one if it is "<".
        if (c == m.keyword[m.matched]) {
            if (++m.matched == m.keyword.size()) {
                m.found = true;
                m.at = at - static_cast<int64_t>(m.keyword.size()) + 1;
                m.piece = m.keyword;
            }
        } else {
            m.matched = c == '<' ? 1 : 0;
        }
        return;
    }
    if (c == '>') {
        m.closed = true;
        m.cut = at - m.at > static_cast<int64_t>(m.piece.size());
        return;
    }
    if (!full(m))
        m.piece += c;
}

// Where the next byte either marker waits for stands, from `i` on.
size_t nextawaited(const LongLine& l, const char* data, size_t len, size_t i)
{
    int a = awaited(l.markers[0]), b = awaited(l.markers[1]);
    if (a > 255 || b > 255)
        return i;
    size_t next = len;
    for (int c : {a, b}) {
        if (c < 0)
            continue;
        const void* at = std::memchr(data + i, c, next - i);
        if (at)
            next = static_cast<size_t>(static_cast<const char*>(at) - data);
    }
    return next;
}

void commentbytes(LongLine& l, const char* data, size_t len)
{
    for (size_t i = nextawaited(l, data, len, 0); i < len; i = nextawaited(l, data, len, i + 1)) {
        int64_t at = l.taken + static_cast<int64_t>(i);
        markerbyte(l.markers[0], data[i], at);
        markerbyte(l.markers[1], data[i], at);
    }
}

// "#" and the closed markers in the order of the line. When the second
// begins inside the first one's name and that name was cut, the first is
// cut again before the second's keyword, so that the second is found where
// its own piece stands, with its own name.
void commenttext(const LongLine& l, std::string& out)
{
    const Marker* m[2] = {&l.markers[0], &l.markers[1]};
    if (m[1]->at < m[0]->at)
        std::swap(m[0], m[1]);
    out += '#';
    std::string firstpiece = m[0]->piece;
    if (m[0]->closed && m[1]->closed && m[0]->cut && m[1]->at - m[0]->at < static_cast<int64_t>(firstpiece.size()))
        firstpiece.resize(static_cast<size_t>(m[1]->at - m[0]->at));
    for (int k = 0; k < 2; ++k) {
        if (!m[k]->closed)
            continue;
        out += k == 0 ? firstpiece : m[k]->piece;
        out += '>';
    }
}

void startnumberof(LongLine& l)
{
    NumberKind kind = l.kind == 'v'                 ? NumberKind::real
                      : l.rules == Rules::firstchar ? NumberKind::integer
                                                    : NumberKind::corner;
    startnumber(l.number, kind);
    l.innumber = true;
}

// One more corner of a -std face: a line that holds fancorners of them is
// complete, and the next one begins with the first corner and the last.
void addcorner(LongLine& l, const std::string& text, std::string& out)
{
    if (l.corners == fancorners) {
        out += 'f';
        out += l.kept;
        out += '\n';
        l.kept = " " + l.firstcorner + " " + l.lastcorner;
        l.corners = 2;
    }
    if (l.fields == 0)
        l.firstcorner = text;
    l.lastcorner = text;
    l.kept += ' ';
    l.kept += text;
    ++l.corners;
}

void endnumberof(LongLine& l, std::string& out)
{
    l.innumber = false;
    if (l.rules == Rules::standard && l.kind == 'f') {
        std::string text;
        endnumber(l.number, text);
        addcorner(l, text, out);
        ++l.fields;
        return;
    }
    l.kept += ' ';
    endnumber(l.number, l.kept);
    if (l.rules == Rules::standard && ++l.fields == 3)
        l.phase = ignored;
}

// By the first character: the three fields begin at the first three spaces;
// the first two end at the next space, the third at the line's end.
size_t firstcharbytes(LongLine& l, const char* data, size_t len, size_t i, std::string& out)
{
    switch (l.phase) {
    case linestart:
        l.first = data[i];
        l.kind = l.first == 'v' || l.first == 'f' || l.first == '#' ? l.first : 0;
        l.phase = l.kind == '#' ? comment : l.kind ? tospace
                                                   : ignored;
        return l.kind == '#' ? i : i + 1;
    case tospace:
    case tofield: {
        size_t sp = spacefrom(data, len, i);
        if (sp == len)
            return len;
        if (l.innumber)
            endnumberof(l, out);
        ++l.fields;
        startnumberof(l);
        l.phase = infield;
        return sp + 1;
    }
    case infield: {
        size_t stop = l.fields < 3 ? spacefrom(data, len, i) : len;
        size_t took = morenumber(l.number, data + i, stop - i);
        if (i + took < stop) {
            endnumberof(l, out);
            l.phase = l.fields < 3 ? tofield : ignored;
            return i + took;
        }
        if (stop == len)
            return len;
        l.phase = tofield;
        return stop;
    }
    default:
        return len;
    }
}

size_t standardbytes(LongLine& l, const char* data, size_t len, size_t i, std::string& out)
{
    switch (l.phase) {
    case leadblanks:
        i = wordfrom(data, len, i);
        if (i == len)
            return len;
        if (data[i] == '#') {
            l.kind = '#';
            l.phase = comment;
            return i;
        }
        l.first = data[i];
        l.phase = keyword;
        return i + 1;
    case keyword:
        l.kind = wordblank(data[i]) && (l.first == 'v' || l.first == 'f') ? l.first : 0;
        l.phase = l.kind ? betweenwords : ignored;
        return i;
    case betweenwords:
        i = wordfrom(data, len, i);
        if (i == len)
            return len;
        if (data[i] == '#') {
            l.phase = ignored;
            return len;
        }
        startnumberof(l);
        l.phase = inword;
        return i;
    case inword: {
        size_t stop = blankfrom(data, len, i);
        size_t took = morenumber(l.number, data + i, stop - i);
        if (i + took < stop) {
            endnumberof(l, out);
            if (l.phase != ignored)
                l.phase = towordend;
            return i + took;
        }
        if (stop == len)
            return len;
        endnumberof(l, out);
        if (l.phase != ignored)
            l.phase = betweenwords;
        return stop;
    }
    case towordend: {
        size_t stop = blankfrom(data, len, i);
        if (stop < len)
            l.phase = betweenwords;
        return stop;
    }
    default:
        return len;
    }
}

}  // namespace

void startlong(LongLine& l, Rules rules)
{
    l = LongLine();
    l.rules = rules;
    l.phase = rules == Rules::firstchar ? linestart : leadblanks;
    l.markers[0].keyword = "<object";
    l.markers[1].keyword = "<surface";
}

void morelong(LongLine& l, const char* data, size_t len, std::string& out)
{
    const int64_t start = l.taken;
    for (size_t i = 0; i < len && l.phase != ignored;) {
        if (l.phase == comment) {
            commentbytes(l, data + i, len - i);
            break;
        }
        size_t next = l.rules == Rules::firstchar ? firstcharbytes(l, data, len, i, out)
                                                  : standardbytes(l, data, len, i, out);
        l.taken += static_cast<int64_t>(next - i);
        i = next;
    }
    l.taken = start + static_cast<int64_t>(len);
}

void endlong(LongLine& l, std::string& out)
{
    if (l.phase == keyword)
        l.kind = l.first == 'v' || l.first == 'f' ? l.first : 0;
    if (l.innumber)
        endnumberof(l, out);
    switch (l.kind) {
    case '#':
        commenttext(l, out);
        return;
    case 'v':
    case 'f':
        if (l.rules == Rules::standard || l.fields == 3) {
            out += l.kind;
            out += l.kept;
        } else {
            out += l.first;
        }
        return;
    default:
        if (l.rules == Rules::firstchar && l.phase != linestart)
            out += l.first;
        return;
    }
}

std::string shortline(std::string_view line, Rules rules)
{
    LongLine l;
    std::string out;
    startlong(l, rules);
    morelong(l, line.data(), line.size(), out);
    endlong(l, out);
    return out;
}

}  // namespace framepeek
