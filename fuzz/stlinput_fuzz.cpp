// The STL readers alone, on inputs that are STL files by their form: the
// first byte chooses the kind (bit 0: binary, else text), the rest is the
// file. A binary one is cut to whole records and its count set to their
// number, so that every input is read as binary STL; a text one gets
// "solid x\nfacet " in front, so that every input is read as text STL.
//
// Each goes through the two passes the loader makes: readstl with no
// store, which counts and checks, and, when it found no fault, into a store
// of the room it counted, which must then find no fault and the same
// facets; every stored point finite, every face the three numbers after
// the last.
#include "mesh.h"
#include "stlinput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace geomesh;

using namespace framepeek;

namespace {

constexpr size_t maxfile = 1 << 18;

std::string stlbytes(const uint8_t* data, size_t size, bool binary)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!binary)
        return "solid x\nfacet " + bytes;
    bytes.resize(bytes.size() < 84 ? 84 : 84 + (bytes.size() - 84) / 50 * 50, '\0');
    const uint32_t count = static_cast<uint32_t>((bytes.size() - 84) / 50);
    for (int i = 0; i < 4; ++i)
        bytes[80 + i] = static_cast<char>(count >> (8 * i) & 0xff);
    return bytes;
}

void check(const StlPass& counted, const StlPass& filled, const std::vector<Vertex>& points,
           const std::vector<Face>& faces)
{
    if (filled.read != Read::ok || filled.fault.why != StlFault::Why::none || counted.facets != filled.facets)
        std::abort();
    for (int64_t i = 0; i < filled.facets; ++i) {
        const Face& f = faces[static_cast<size_t>(i)];
        if (f.a != 3 * i + 1 || f.b != 3 * i + 2 || f.c != 3 * i + 3)
            std::abort();
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = points[static_cast<size_t>(3 * i + k)];
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size - 1 > maxfile)
        return 0;
    const bool binary = data[0] & 1;
    std::string bytes = stlbytes(data + 1, size - 1, binary);
    const Told told = tellstl(bytes.data(), bytes.size(), bytes.size(), true);
    // A text one may come out of the size of a binary one, which is then
    // what it is.
    if (told != Told::binary && (binary || told != Told::text))
        std::abort();
    Input in;
    if (!keepbytes(in.piped, bytes.data(), bytes.size()))
        std::abort();
    in.stl = told == Told::binary ? StlKind::binary : StlKind::text;
    const StlPass counted = readstl(in, {});
    if (counted.read != Read::ok || faulttext(counted.fault).empty() != (counted.fault.why == StlFault::Why::none))
        std::abort();
    if (counted.fault.why != StlFault::Why::none) {
        freepieces(in.piped);
        return 0;  // the load ends here, as the loader's does
    }
    std::vector<Vertex> points(static_cast<size_t>(3 * counted.facets));
    std::vector<Face> faces(static_cast<size_t>(counted.facets));
    const StlPass filled = readstl(in, {points.data(), faces.data(), counted.facets});
    check(counted, filled, points, faces);
    freepieces(in.piped);
    return 0;
}
