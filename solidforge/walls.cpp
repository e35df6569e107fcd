#include "walls.h"

#include "polar.h"
#include "settings.h"

#include <cmath>
#include <iostream>

namespace {

// The bore follows a circle of diameter `shaft`; inverted, it becomes an
// ellipse lying shaft / 2 beyond the outer wall on both axes.
Vertex borepoint(int r, int p, int n)
{
    double rx = inverse ? (shaft + w) / 2 : shaft / 2;
    double ry = inverse ? (shaft + d) / 2 : shaft / 2;
    double a = (360.0 / n) * p * (pi / 180);
    return {std::cos(a) * rx, std::sin(a) * ry, (facv - r) * (h / facv)};
}

void buildwall(int n, int first, OuterPoint point)
{
    int i = first;
    for (int r = 0; r <= facv; ++r) {
        for (int p = 0; p < n; ++p, ++i) {
            if (verbose)
                std::cout << "processing point " << i << "(" << p << "," << r << ")...";
            vert[i] = point(r, p, n);
            if (verbose)
                std::cout << " Done." << std::endl;
        }
        if (verbose)
            std::cout << " X Done." << std::endl;
    }
    if (verbose)
        std::cout << " Y Done." << std::endl;
}

// Quad (R, p) has its corners on column p and the next one around, on ring R
// and the next one up the solid; the ring after the last is ring 0.
void buildquads(int n)
{
    const int rings = 2 * (facv + 1);
    for (int R = 0; R < rings; ++R) {
        const int up = (R + 1) % rings;
        for (int p = 0; p < n; ++p) {
            const int next = (p + 1) % n;
            const int tl = R * n + p, tr = R * n + next;
            const int bl = up * n + p, br = up * n + next;
            const int k = 2 * (R * n + p);
            if (verbose)
                std::cout << "face " << k << " tl " << tl << " tr " << tr << " bl " << bl
                          << " br " << br << std::endl;
            if (inverse) {
                face[k] = {0, tl, br, tr};
                face[k + 1] = {0, tl, bl, br};
            } else {
                face[k] = {0, tl, tr, br};
                face[k + 1] = {0, tl, br, bl};
            }
        }
    }
}

}  // namespace

void buildwalls(int n, OuterPoint outer)
{
    buildwall(n, 0, outer);
    buildwall(n, (facv + 1) * n, borepoint);
    if (verbose)
        std::cout << " N Done." << std::endl << "processing mesh..." << std::endl;
    buildquads(n);
    if (verbose)
        std::cout << "Done!" << std::endl;
}
