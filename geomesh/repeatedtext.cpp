/*
 * The slow side of the text caches: formats a number on a miss and keeps its text for the header's
 * inline lookups to copy, and sets up the tables they read.
 */
#include "repeatedtext.h"

#include <cstring>
#include <new>

namespace geomesh {

char* keepdouble(char* p, double v, uint64_t bits, LastDouble& last)
{
    last.bits = bits;
    last.len = static_cast<int>(putdouble(last.text, v) - last.text);
    // Copies the whole buffer, so p needs numformatmax bytes of room even for a short number.
    std::memcpy(p, last.text, numformatmax);
    return p + last.len;
}

char* keepplane(char* p, const Vertex& v, PlaneSlot& slot)
{
    char* end = putdouble(p, v.x);
    *end++ = ' ';
    end = putdouble(end, v.y);
    *end++ = ' ';
    std::memcpy(slot.text.text, p, sizeof slot.text.text);
    slot.text.len = static_cast<uint8_t>(end - p);
    // Takes x and y in one copy, which relies on y following x directly in Vertex.
    std::memcpy(slot.xy, &v.x, sizeof slot.xy);
    return end;
}

void startperiod(PeriodText& t, int period)
{
    t.period = period;
    t.at = 0;
    t.slots.reset(t.period > 0 ? new (std::nothrow) PlaneSlot[static_cast<size_t>(t.period)] : nullptr);
    if (!t.slots)
        t.period = 0;
}

IndexText::IndexText()
{
    const ShortInt zero = shortint(0);
    // Any other index differs from value 0, so its first lookup misses and replaces the entry.
    for (IndexSlot& slot : slots)
        slot = {zero.text, 0, zero.len};
}

// Every corner starts as a valid text (of 0), so that stepping needs no flag.
CornerText::CornerText()
{
    const ShortInt zero = shortint(0);
    for (auto& line : back)
        for (IndexSlot& corner : line)
            corner = {zero.text, 0, zero.len};
}

}  // namespace geomesh
