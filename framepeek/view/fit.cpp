#include "fit.h"

#include "extremes.h"
#include "stagetimes.h"

#include <cmath>
#include <iostream>
#include <sstream>

namespace framepeek {

namespace {

bool isfinite(const Vertex& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct Box {
    Vertex low;
    Vertex high;
};

// False when no point is finite.
bool finitebox(const Vertex* points, int count, Box& box)
{
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const Vertex& p = points[i];
        if (!isfinite(p))
            continue;
        if (!found)
            box = {p, p};
        found = true;
        box.low = {least(box.low.x, p.x), least(box.low.y, p.y), least(box.low.z, p.z)};
        box.high = {greatest(box.high.x, p.x), greatest(box.high.y, p.y), greatest(box.high.z, p.z)};
    }
    return found;
}

// Halves first, so that neither the centre nor the extent of a box spanning
// most of the doubles' range overflows; halving is exact but for the
// smallest subnormals. A box from -0 to 0 may have either zero for a bound
// (the first seen), so a middle of -0 is made 0, by adding +0, which
// changes no other value: the fitted points are then the same whichever
// zero a bound holds.
double middle(double low, double high)
{
    return low / 2 + high / 2 + 0.0;
}

double halfextent(double low, double high)
{
    return high / 2 - low / 2;
}

}  // namespace

// The half-diagonal is taken as the largest half-extent times the hypot of
// the three in its units, so that neither squares nor the diagonal of a box
// spanning most of the doubles' range overflow: 90 / h is then
// (90 / largest) / hypot(hx / largest, hy / largest, hz / largest).
Fit findfit(const Vertex* points, int count)
{
    const Fit unchanged = {1, {0, 0, 0}};
    Box box;
    if (!finitebox(points, count, box))
        return unchanged;
    const Vertex& l = box.low;
    const Vertex& h = box.high;
    double hx = halfextent(l.x, h.x), hy = halfextent(l.y, h.y), hz = halfextent(l.z, h.z);
    double largest = std::fmax(hx, std::fmax(hy, hz));
    if (largest == 0)
        return unchanged;
    double scale = (fitdiagonal / 2 / largest) / std::hypot(hx / largest, hy / largest, hz / largest);
    if (!std::isfinite(scale))
        return unchanged;
    return {scale, {middle(l.x, h.x), middle(l.y, h.y), middle(l.z, h.z)}};
}

void applyfit(const Fit& fit, Vertex* points, int count)
{
    const Vertex& c = fit.centre;
    for (int i = 0; i < count; ++i) {
        Vertex& p = points[i];
        p = {(p.x - c.x) * fit.scale, (p.y - c.y) * fit.scale, (p.z - c.z) * fit.scale};
    }
}

// A centre of -0, which findfit does not give but a caller may, is
// printed as 0 like the centres of findfit.
std::string fitline(const Fit& fit)
{
    const Vertex& c = fit.centre;
    std::ostringstream line;
    line << "Fit: scale " << fit.scale << " about " << c.x + 0.0 << "," << c.y + 0.0 << "," << c.z + 0.0;
    return line.str();
}

void fitmodel(Mesh& mesh, bool quiet)
{
    stagestart();
    const Fit fit = findfit(mesh.vertices, mesh.vertexcount);
    applyfit(fit, mesh.vertices, mesh.vertexcount);
    stagestop("fit");
    if (!quiet)
        std::cout << fitline(fit) << std::endl;
}

}  // namespace framepeek
