#include "upright.h"

#include "stagetimes.h"

#include <cmath>
#include <iostream>

namespace framepeek {

namespace {

// A plate is at least this many times as wide along each other axis as it
// is thick; a stand's lowest plane holds more flat area than its highest by
// at least this share of the cross-section.
constexpr double platewidth = 3;
constexpr double leaststand = 1.0 / 10;
// The least share of the cross-section that each end of a prism covers.
constexpr double leastend = 1.0 / 4;
// A model more than this many times as long along an axis as along either
// other one does not stand on an end of it that covers less than
// fullbase of its cross-section: a boat's flat stern, a truck's back.
constexpr double longwise = 2;
constexpr double fullbase = 9.0 / 10;

// The axes in the order that breaks ties: the modelling tools' y, the
// printers' z, then x. Index 0, 1, 2 is the coordinate x, y, z.
constexpr int tieorder[3] = {1, 2, 0};
constexpr Up axisup[3] = {Up::x, Up::y, Up::z};

double coordinate(const Vertex& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y
                                       : p.z;
}

bool isfinite(const Vertex& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The box of the finite points, as -fit takes it.
struct Box {
    double low[3];
    double high[3];
};

// False when no point is finite.
bool finitebox(const Vertex* v, int n, Box& box)
{
    bool found = false;
    for (int i = 0; i < n; ++i) {
        if (!isfinite(v[i]))
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            const double c = coordinate(v[i], axis);
            if (!found || c < box.low[axis])
                box.low[axis] = c;
            if (!found || c > box.high[axis])
                box.high[axis] = c;
        }
        found = true;
    }
    return found;
}

// Twice the area of the flat faces on each axis's lowest and highest plane
// of the box.
struct Flats {
    double bottom[3] = {0, 0, 0};
    double top[3] = {0, 0, 0};
};

// Twice the area of the triangle a, b, c seen along `axis`: the length of
// the cross product's component on it.
double doublearea(const Vertex& a, const Vertex& b, const Vertex& c, int axis)
{
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    const double bu = coordinate(b, u) - coordinate(a, u), bw = coordinate(b, w) - coordinate(a, w);
    const double cu = coordinate(c, u) - coordinate(a, u), cw = coordinate(c, w) - coordinate(a, w);
    return std::fabs(bu * cw - bw * cu);
}

bool on(double plane, double a, double b, double c)
{
    return a == plane && b == plane && c == plane;
}

// Only a face with all three corners on one of the box's planes has its
// corners' other coordinates looked at: most faces cost six comparisons.
void addface(Flats& flats, const Box& box, const Vertex& a, const Vertex& b, const Vertex& c)
{
    for (int axis = 0; axis < 3; ++axis) {
        const double ca = coordinate(a, axis), cb = coordinate(b, axis), cc = coordinate(c, axis);
        const bool bottom = on(box.low[axis], ca, cb, cc), top = on(box.high[axis], ca, cb, cc);
        if (!(bottom || top) || !isfinite(a) || !isfinite(b) || !isfinite(c))
            continue;
        const double area = doublearea(a, b, c, axis);
        if (bottom)
            flats.bottom[axis] += area;
        if (top)
            flats.top[axis] += area;
    }
}

Flats measure(const Box& box, const Vertex* v, int nverts, const Face* f, int nfaces)
{
    Flats flats;
    for (int i = 0; i < nfaces; ++i)
        if (cornersinstore(f[i], nverts))
            addface(flats, box, v[f[i].a - 1], v[f[i].b - 1], v[f[i].c - 1]);
    return flats;
}

// The axis, in tie order, along which the box is thin beside both others;
// -1 for none.
int plateaxis(const double extent[3])
{
    for (int axis : tieorder) {
        const double across1 = extent[(axis + 1) % 3], across2 = extent[(axis + 2) % 3];
        if (extent[axis] * platewidth <= across1 && extent[axis] * platewidth <= across2)
            return axis;
    }
    return -1;
}

// Whether the model is long along `axis` beside both others.
bool longalong(const double extent[3], int axis)
{
    return extent[axis] > longwise * extent[(axis + 1) % 3] && extent[axis] > longwise * extent[(axis + 2) % 3];
}

// The axis, in tie order, whose lowest plane holds the most more flat area
// than its highest, by at least leaststand of the cross-section, and which
// the model could stand along; -1 for none.
int standaxis(const Flats& flats, const double extent[3])
{
    int best = -1;
    double widest = leaststand;
    for (int axis : tieorder) {
        const double cross = extent[(axis + 1) % 3] * extent[(axis + 2) % 3];
        const double share = (flats.bottom[axis] - flats.top[axis]) / 2 / cross;
        if (longalong(extent, axis) && flats.bottom[axis] / 2 / cross < fullbase)
            continue;
        if (share >= widest && (best < 0 || share > widest)) {
            best = axis;
            widest = share;
        }
    }
    return best;
}

// The one axis whose lowest and highest planes both hold flat faces over at
// least leastend of the cross-section (a prism, a cylinder closed at both
// ends, a gear: flat ends, sides that are not); -1 when no axis or more than
// one has such ends.
int prismaxis(const Flats& flats, const double extent[3])
{
    int found = -1, count = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double cross = extent[(axis + 1) % 3] * extent[(axis + 2) % 3];
        if (flats.bottom[axis] / 2 / cross >= leastend && flats.top[axis] / 2 / cross >= leastend) {
            found = axis;
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

}  // namespace

std::optional<Up> readup(std::string_view text)
{
    if (text == "z")
        return Up::z;
    if (text == "y")
        return Up::y;
    if (text == "x")
        return Up::x;
    if (text == "auto")
        return Up::fromshape;
    return std::nullopt;
}

Up upsetting(const std::optional<std::string>& given)
{
    if (!given)
        return Up::z;
    return readup(*given).value_or(Up::z);
}

const char* upname(Up up)
{
    switch (up) {
    case Up::y:
        return "y";
    case Up::x:
        return "x";
    default:
        return "z";
    }
}

void standall(Up up, Vertex* v, int n)
{
    if (up == Up::z)
        return;
    for (int i = 0; i < n; ++i)
        v[i] = standup(up, v[i]);
}

Up chooseup(const Vertex* v, int nverts, const Face* f, int nfaces, Origin origin)
{
    Box box;
    if (origin == Origin::stl || !finitebox(v, nverts, box))
        return Up::z;
    const double extent[3] = {box.high[0] - box.low[0], box.high[1] - box.low[1], box.high[2] - box.low[2]};
    if (extent[0] == 0 && extent[1] == 0 && extent[2] == 0)
        return Up::z;
    if (const int plate = plateaxis(extent); plate >= 0)
        return axisup[plate];
    const Flats flats = measure(box, v, nverts, f, nfaces);
    if (const int stand = standaxis(flats, extent); stand >= 0)
        return axisup[stand];
    if (const int prism = prismaxis(flats, extent); prism >= 0)
        return axisup[prism];
    return Up::y;
}

void standmodel(Mesh& mesh, Up up, bool quiet, Origin origin)
{
    if (up == Up::fromshape) {
        stagestart();
        up = chooseup(mesh.vertices, mesh.vertexcount, mesh.faces, mesh.facecount, origin);
        stagestop("up");
        if (!quiet)
            std::cout << "Up: " << upname(up) << std::endl;
    }
    standall(up, mesh.vertices, mesh.vertexcount);
}

}  // namespace framepeek
