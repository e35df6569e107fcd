// The text of the object file's face lines, "f a b c\n" with the index
// shift added to each corner, as the writer puts them into its staging
// buffer: each corner's text stepped from the same corner two lines back or
// taken from the index table (repeatedtext.h says why both are exact), or,
// in the plain twin, every index formatted afresh.
#pragma once

#include "mesh.h"
#include "numformat.h"
#include "plainpaths.h"
#include "repeatedtext.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace geomesh {

// The longest face line and the farthest its puts store from the line's
// start: "f ", three indices (putint's text, or a short index's word of
// 8 bytes, stored whole), each but the last followed by ' ', then '\n'. The
// last index's store may reach numformatmax bytes from its start.
constexpr int facelinereach = 2 + 2 * (inttextmax + 1) + numformatmax + 1;
static_assert(sizeof(IndexSlot::text) <= numformatmax && shortindexend <= 100000000,
              "a short index's text, at most 8 digits, is stored as one word within a number's reach");

// Whether every corner of f plus the shift (0 or 1) is still an int: with
// shift 1, an index below INT_MAX, as every 0-based position in `vert` is.
inline bool shiftfits(const Face& f, int shift)
{
    const int most = INT_MAX - shift;
    return f.a <= most && f.b <= most && f.c <= most;
}

// Every index formatted by putint: the plain twin of putfaceline().
inline char* putfaceplain(char* p, const Face& f, int shift)
{
    if (!shiftfits(f, shift))
        return nullptr;
    *p++ = 'f';
    *p++ = ' ';
    p = putint(p, f.a + shift);
    *p++ = ' ';
    p = putint(p, f.b + shift);
    *p++ = ' ';
    p = putint(p, f.c + shift);
    *p++ = '\n';
    return p;
}

inline char* putshortindex(char* p, const IndexSlot& t)
{
    std::memcpy(p, &t.text, sizeof t.text);
    return p + t.len;
}

// Any index: a short one's text from the table, others formatted (never
// kept, so never looked for).
inline char* putindex(char* p, IndexSlot* indices, int v)
{
    if (static_cast<uint32_t>(v) >= shortindexend)
        return putint(p, v);
    return putshortindex(p, slottext(indices, static_cast<uint32_t>(v)));
}

// A line with a negative index or one of 10^8 or more.
inline char* putlongface(char* p, IndexSlot* indices, const Face& f, int shift)
{
    if (!shiftfits(f, shift))
        return nullptr;
    *p++ = 'f';
    *p++ = ' ';
    p = putindex(p, indices, f.a + shift);
    *p++ = ' ';
    p = putindex(p, indices, f.b + shift);
    *p++ = ' ';
    p = putindex(p, indices, f.c + shift);
    *p++ = '\n';
    return p;
}

// A short index's text stepped from the same corner two lines back, else
// from the table; kept for the line two further on either way.
inline IndexSlot cornertext(IndexSlot& back, IndexSlot* indices, uint32_t v)
{
    IndexSlot t;
    if (!stepped(back, v, t))
        t = slottext(indices, v);
    back = t;
    return t;
}

// Line i of the faces, lines coming in order from 0, with `corners` and the
// table `indices` kept from line to line; nullptr, with nothing stored, for
// a corner that the shift takes past INT_MAX (shiftfits). The three texts
// are all worked out before any is stored, so that none is read back after
// a store through p. The shift is added without a sign, where it cannot
// overflow: a corner it takes past INT_MAX lands at 2^31 or above, with the
// negative ones, on the long route, which tells them apart.
inline char* putfaceline(char* p, CornerText& corners, IndexSlot* indices, const Face& f, int shift, int i)
{
    if constexpr (plainpaths)
        return putfaceplain(p, f, shift);
    const auto s = static_cast<uint32_t>(shift);
    const uint32_t a = static_cast<uint32_t>(f.a) + s, b = static_cast<uint32_t>(f.b) + s,
                   c = static_cast<uint32_t>(f.c) + s;
    if (a >= shortindexend || b >= shortindexend || c >= shortindexend)
        return putlongface(p, indices, f, shift);
    IndexSlot* const back = corners.back[i & 1];
    const IndexSlot ta = cornertext(back[0], indices, a), tb = cornertext(back[1], indices, b),
                    tc = cornertext(back[2], indices, c);
    *p++ = 'f';
    *p++ = ' ';
    p = putshortindex(p, ta);
    *p++ = ' ';
    p = putshortindex(p, tb);
    *p++ = ' ';
    p = putshortindex(p, tc);
    *p++ = '\n';
    return p;
}

}  // namespace geomesh
