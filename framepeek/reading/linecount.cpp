#include "linecount.h"

#include "linewalk.h"
#include "plainpaths.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace framepeek {

using namespace geomesh;

#ifdef __SSE2__
namespace {

// A byte of a lane counter wraps after 255 additions.
constexpr size_t lanerounds = 255;

int64_t lanesum(__m128i counts)
{
    __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}

}  // namespace

// Byte i (i >= 1) begins a line exactly when byte i - 1 is '\n', so the
// bytes of a block compared with '\n' one place back mark the block's line
// starts; those that are "v" or "f" add 1 to a lane counter of their own.
// That is the plain count's rule with every line start looked at at once.
LineCounts countlinessse2(const char* data, size_t len)
{
    if (len == 0)
        return {0, 0};
    LineCounts n = {data[0] == 'v', data[0] == 'f'};
    const __m128i newline = _mm_set1_epi8('\n'), v = _mm_set1_epi8('v'), f = _mm_set1_epi8('f');
    size_t i = 1;
    while (len - i >= 16) {
        __m128i vs = _mm_setzero_si128(), fs = _mm_setzero_si128();
        for (size_t end = i + 16 * std::min((len - i) / 16, lanerounds); i < end; i += 16) {
            __m128i starts = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i - 1)), newline);
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            vs = _mm_sub_epi8(vs, _mm_and_si128(starts, _mm_cmpeq_epi8(bytes, v)));
            fs = _mm_sub_epi8(fs, _mm_and_si128(starts, _mm_cmpeq_epi8(bytes, f)));
        }
        n.verts += lanesum(vs);
        n.faces += lanesum(fs);
    }
    for (; i < len; ++i) {
        n.verts += data[i - 1] == '\n' && data[i] == 'v';
        n.faces += data[i - 1] == '\n' && data[i] == 'f';
    }
    return n;
}
#endif

LineCounts countlines(const char* data, size_t len)
{
    if constexpr (plainpaths)
        return countlinesplain(data, len);
    else
        return countlinessse2(data, len);
}

LineCounts countlinesplain(const char* data, size_t len)
{
    LineCounts n = {0, 0};
    walklines(data, len, [&n](const char* p, const char* end) {
        n.verts += *p == 'v';
        n.faces += *p == 'f';
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        return nl ? static_cast<const char*>(nl) : end;
    });
    return n;
}

}  // namespace framepeek
