// The text of the object file's face lines, "f a b c\n", as the writer puts them into its staging
// buffer: each corner's text stepped from the same corner two lines back or
// taken from the index table (repeatedtext.h says why both are exact), or,
// in the plain twin, every index formatted afresh.
#pragma once

#include "mesh.h"
#include "numformat.h"
#include "plainpaths.h"
#include "repeatedtext.h"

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

// Every index formatted by putint: the plain twin of putfaceline().
inline char* putfaceplain(char* p, const Face& f)
{
    *p++ = 'f';
    *p++ = ' ';
    p = putint(p, f.a);
    *p++ = ' ';
    p = putint(p, f.b);
    *p++ = ' ';
    p = putint(p, f.c);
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
inline char* putlongface(char* p, IndexSlot* indices, const Face& f)
{
    *p++ = 'f';
    *p++ = ' ';
    p = putindex(p, indices, f.a);
    *p++ = ' ';
    p = putindex(p, indices, f.b);
    *p++ = ' ';
    p = putindex(p, indices, f.c);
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
// table `indices` kept from line to line. The three texts are all worked
// out before any is stored, so that none is read back after a store
// through p. A negative corner, taken without its sign, is past every short
// index and goes the long way.
inline char* putfaceline(char* p, CornerText& corners, IndexSlot* indices, const Face& f, int i)
{
    if constexpr (plainpaths)
        return putfaceplain(p, f);
    const uint32_t a = static_cast<uint32_t>(f.a), b = static_cast<uint32_t>(f.b), c = static_cast<uint32_t>(f.c);
    if (a >= shortindexend || b >= shortindexend || c >= shortindexend)
        return putlongface(p, indices, f);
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
