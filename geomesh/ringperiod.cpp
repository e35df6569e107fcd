#include "ringperiod.h"

namespace geomesh {

int findperiod(const Vertex* v, int n)
{
    for (int j = 2; j < n && j - 1 <= maxperiod; ++j)
        if (sameplane(v[j], v[1]))
            return j - 1;
    return 0;
}

}  // namespace geomesh
