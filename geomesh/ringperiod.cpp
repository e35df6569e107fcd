/*
 * Remembers vertex 1 and scans onward for its x and y bits, in one batch or several.
 */
#include "ringperiod.h"

namespace geomesh {

int findperiod(const Vertex* v, int n)
{
    PeriodSearch search;
    searchperiod(search, v, n);
    return search.period;
}

void searchperiod(PeriodSearch& search, const Vertex* v, int count)
{
    for (int k = 0; k < count && !search.done; ++k) {
        // With next 4, k 2 is vertex 6; a match gives period 5.
        const int j = search.next + k;
        if (j == 1)
            search.second = v[k];
        else if (j - 1 > maxperiod)
            search.done = true;
        else if (j >= 2 && sameplane(v[k], search.second))
            search.period = j - 1, search.done = true;
    }
    search.next += count;
}

}  // namespace geomesh
