// Text of numbers the object writer has formatted before, copied instead of
// formatted again when the same number comes back. Generated solids are ring
// after ring of the same plane points at one height after another, and a
// face names the corners its neighbours named just before, or the vertices
// just after them.
//
// Why a copy is exact: every kept text is what putdouble, or shortint (which
// gives putint's text), made of the very bits it is kept for, and those
// functions depend on nothing but the bits. A copy is made only after the
// bits are compared equal (doubles as bit patterns, so -0 is not 0 and every
// NaN is its own), so it is byte for byte what formatting again would give.
// An index may also be stepped from a kept one a few below it: adding d to
// the last digit of a decimal text, when that digit stays a digit, gives
// the text of the number d greater, of the same length.
//
// Every put* function below writes at most numformatmax * 2 bytes from `p`
// (scratch included) and returns the end of the text.
#pragma once

#include "mesh.h"
#include "numformat.h"
#include "ringperiod.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace geomesh {

// The last double written in one column: a vertex's z is mostly the z of
// the vertex before it.
struct LastDouble {
    uint64_t bits = 0;
    int len = -1;  // none kept yet
    char text[numformatmax];
};

// Formats v into `last` and copies it to p: putrepeated's first sight of v.
char* keepdouble(char* p, double v, uint64_t bits, LastDouble& last);

// A repeat is copied as the whole kept text, numformatmax bytes.
static_assert(sizeof(LastDouble::text) == numformatmax, "the copy of a repeated number is its room");

inline char* putrepeated(char* p, double v, LastDouble& last)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (last.len < 0 || bits != last.bits)
        return keepdouble(p, v, bits, last);
    std::memcpy(p, last.text, numformatmax);
    return p + last.len;
}

// "x y " of the vertices of the last period: vertex i takes the text of
// vertex i - period when its x and y have the same bits.
struct PlaneText {
    char text[31];
    uint8_t len;
};

// "x y " holds two numbers and a space after each, and a repeat is copied
// as the whole slot, one 32-byte move; keepplane's formatting reaches past
// its text only by y's scratch bytes.
static_assert(2 * (doubletextmax + 1) <= sizeof(PlaneText::text), "a slot holds the longest \"x y \"");
static_assert(sizeof(PlaneText) == 32, "a slot is copied as one 32-byte move");
static_assert(sizeof(PlaneText) <= 2 * numformatmax && doubletextmax + 1 + numformatmax <= 2 * numformatmax,
              "putplane stores at most numformatmax * 2 bytes");

// A slot keeps the bits of the x and y its text is of, so that the vertices
// of the period before need not be at hand: they may have been made a batch
// at a time and gone (VertexRule, objectfile.h).
struct PlaneSlot {
    PlaneText text;
    double xy[2];
};
static_assert(sizeof(PlaneSlot) == 48, "a period's slots take 48 bytes a vertex");

struct PeriodText {
    std::unique_ptr<PlaneSlot[]> slots;  // `period` of them; none: no period
    int period = 0;
    int at = 0;  // slot of the next vertex: its number modulo `period`
};

// Prepares `t` for vertices from 0 on whose rings repeat every `period`
// (findperiod, ringperiod.h; 0: none). Leaves it without slots when there
// is no period or the slots cannot be had: every x and y is then formatted,
// without putplane.
void startperiod(PeriodText& t, int period);

// Formats "x y " of v to p and keeps the text, and v's x and y, in `slot`.
char* keepplane(char* p, const Vertex& v, PlaneSlot& slot);

// "x y " of vertex i, v, for a `t` with slots; vertices must come in order
// from 0.
inline char* putplane(char* p, PeriodText& t, const Vertex& v, int i)
{
    PlaneSlot& slot = t.slots[t.at];
    if (++t.at == t.period)
        t.at = 0;
    // The slot holds vertex i - period's text and bits: every vertex leaves
    // its own in its slot, copied or formatted. Compared as bits, as
    // sameplane compares: -0 is not 0, and a NaN matches only its own bits.
    if (i >= t.period && std::memcmp(slot.xy, &v.x, sizeof slot.xy) == 0) {
        std::memcpy(p, &slot.text, sizeof slot.text);
        return p + slot.text.len;
    }
    return keepplane(p, v, slot);
}

// Index text by value in a small table; an index mostly comes back within
// a few faces. Indices from 0 to 10^8 - 1 are kept, others formatted.
struct IndexSlot {
    uint64_t text;  // shortint's word
    int value;
    int len;
};

constexpr int indexbits = 12;

// Every slot starts as a valid entry (for 0), so that a lookup needs no flag.
struct IndexText {
    IndexSlot slots[1 << indexbits];
    IndexText();
};

// Fibonacci hashing: consecutive indices and indices a ring apart land in
// different slots whatever the ring's size.
inline uint32_t slotof(int v)
{
    return (static_cast<uint32_t>(v) * 0x9e3779b1u) >> (32 - indexbits);
}

// Indices below this are short: shortint gives their text in one word.
constexpr uint32_t shortindexend = 100000000;

// The text of a short index (0 to 10^8 - 1) from the table, put there
// first if missing. The word goes from the register to both the slot and
// the caller: text stored byte by byte and read back as a word would stall
// the load.
inline IndexSlot slottext(IndexSlot* slots, uint32_t v)
{
    IndexSlot& slot = slots[slotof(static_cast<int>(v))];
    IndexSlot kept = slot;
    if (kept.value != static_cast<int>(v)) {
        const ShortInt s = shortint(v);
        kept = {s.text, static_cast<int>(v), s.len};
        slot = kept;
    }
    return kept;
}

// The text of `v` from a short index's text `from`, when v lies 0 to 9
// above it and its last digit does not carry past 9: then only that digit
// changes, by the difference. False otherwise. One test covers every other
// case: a difference above 9, or a v below from (whose difference wraps to
// above 2^31), takes any digit past '9'.
inline bool stepped(const IndexSlot& from, uint32_t v, IndexSlot& to)
{
    const uint32_t d = v - static_cast<uint32_t>(from.value);
    const int at = 8 * (from.len - 1);
    const uint64_t last = (from.text >> at) & 0xff;
    if (last + d > '9')
        return false;
    to = {from.text + (uint64_t{d} << at), static_cast<int>(v), from.len};
    return true;
}

// Each corner's text on the last two face lines. A mesh of quads writes its
// two triangles in pairs, and the next pair names, corner by corner, the
// vertices after those of this one: a corner's index is mostly one more
// than the same corner's two lines back.
struct CornerText {
    IndexSlot back[2][3];
    CornerText();
};

}  // namespace geomesh
