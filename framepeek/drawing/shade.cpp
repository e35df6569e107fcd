#include "shade.h"

#include "faceedges.h"
#include "hugepages.h"
#include "shadebounds.h"
#include "shadecover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

namespace framepeek {

namespace {

constexpr int framepixels = framewidth * frameheight;

// The centres of the frame's columns in subpixels, as doubles: whole
// numbers far below 2^53, so a difference of two is exact.
constexpr std::array<double, framewidth> columncentres = [] {
    std::array<double, framewidth> c{};
    for (int col = 0; col < framewidth; ++col)
        c[col] = static_cast<double>(pixelcentre(col - framewidth / 2));
    return c;
}();

// The pixel (px, py) in the frame, counted as the buffer lays them out.
size_t pixelindex(int px, int py)
{
    return static_cast<size_t>((frameheight / 2 - py) * framewidth + (px + framewidth / 2));
}

// The nearest depth filled so far in each pixel, -infinity where none is;
// with the wire view's edges also the face that filled it, -1 where none did;
// and the bytes of the frame drawn in. Both buffers are filled whole at
// once, so huge pages spare most of their page faults (hugepages.h).
struct DepthFrame {
    std::vector<double, HugePages<double>> depth;
    std::vector<int, HugePages<int>> owner;
    unsigned char* pixels;
};

// The mesh's arrays and counts, taken once: the pixels are written as
// bytes, which may alias anything, so a mesh reached through a reference
// would be read anew after every write.
struct MeshView {
    const Vertex* points;
    const Face* faces;
    int npoints;
    int nfaces;
};

// A face's plane, z = z0 + gx * (X - x0) + gy * (Y - y0) in subpixels from
// its first counter-clockwise corner, and the corners' least and greatest
// z: the slopes of a sliver can make the plane overshoot at a centre, and
// clamping keeps every depth within the face's own.
struct Plane {
    double z0, gx, gy;
    double x0, y0;
    double zlow, zhigh;
};

Plane makeplane(const Cover& c, const double z[3])
{
    double dx1 = static_cast<double>(c.x[1] - c.x[0]), dy1 = static_cast<double>(c.y[1] - c.y[0]);
    double dx2 = static_cast<double>(c.x[2] - c.x[0]), dy2 = static_cast<double>(c.y[2] - c.y[0]);
    double twice = static_cast<double>((c.x[1] - c.x[0]) * (c.y[2] - c.y[0]) - (c.x[2] - c.x[0]) * (c.y[1] - c.y[0]));
    double dz1 = z[1] - z[0], dz2 = z[2] - z[0];
    Plane p;
    p.z0 = z[0];
    p.gx = (dz1 * dy2 - dz2 * dy1) / twice;
    p.gy = (dx1 * dz2 - dx2 * dz1) / twice;
    p.x0 = static_cast<double>(c.x[0]);
    p.y0 = static_cast<double>(c.y[0]);
    p.zlow = std::min({z[0], z[1], z[2]});
    p.zhigh = std::max({z[0], z[1], z[2]});
    return p;
}

bool withinreach(const Vertex& p)
{
    return std::fabs(3 * p.x) < coverreach && std::fabs(3 * p.y) < coverreach && std::fabs(p.z) < depthreach;
}

// All three corners within reach: false for NaN and infinities too.
bool withinreach(const Vertex* points, const Face& f)
{
    return withinreach(points[f.a - 1]) && withinreach(points[f.b - 1]) && withinreach(points[f.c - 1]);
}

// The covered pixels lo ... hi of row py that the face is nearest in so
// far take its tint, its depth, and with `owned` its number.
template <bool owned>
void fillrun(int py, CoverRun run, const Plane& pl, Tint tint, int n, DepthFrame& frame)
{
    const double zrow = pl.z0 + pl.gy * (static_cast<double>(pixelcentre(py)) - pl.y0);
    size_t at = pixelindex(run.lo, py);
    unsigned char* pixel = frame.pixels + at * 3;
    double* depth = frame.depth.data();
    for (int col = run.lo + framewidth / 2; col <= run.hi + framewidth / 2; ++col, ++at, pixel += 3) {
        double z = std::clamp(zrow + pl.gx * (columncentres[col] - pl.x0), pl.zlow, pl.zhigh);
        if (!(z > depth[at]))
            continue;
        depth[at] = z;
        pixel[0] = tint.r;
        pixel[1] = tint.g;
        pixel[2] = tint.b;
        if constexpr (owned)
            frame.owner[at] = n;
    }
}

// A face whose box is this narrow and this short is tested centre by
// centre (covers), a few multiplications each; any other row by row by the
// walk (walkrow), whose six divisions at the start then cost less. Both
// give the pixels of the rule.
constexpr int narrowbox = 16;
constexpr int shortbox = 2;

// The centres of the box of row py that the face covers, into `run` as the
// columns lo ... hi of its first covered stretch; false when there is none.
// A row of a triangle is one stretch, so the first is the only one.
bool narrowrun(const Cover& c, int py, CoverRun& run)
{
    int px = c.left;
    while (px <= c.right && !covers(c, px, py))
        ++px;
    if (px > c.right)
        return false;
    run.lo = px;
    while (px < c.right && covers(c, px + 1, py))
        ++px;
    run.hi = px;
    return true;
}

// Fills face n row by row from the top; returns its pixel work, or -1 when a
// corner is beyond reach (nothing filled). The plane and the tint wait for
// the first covered pixel: most faces of a dense mesh cover none.
template <bool owned>
int64_t fillface(const MeshView& mesh, int n, const Ramp& front, DepthFrame& frame)
{
    const Face f = mesh.faces[n];
    const Vertex p[3] = {mesh.points[f.a - 1], mesh.points[f.b - 1], mesh.points[f.c - 1]};
    if (!(std::fabs(p[0].z) < depthreach && std::fabs(p[1].z) < depthreach && std::fabs(p[2].z) < depthreach))
        return -1;
    Cover c;
    switch (setcover(3 * p[0].x, 3 * p[0].y, 3 * p[1].x, 3 * p[1].y, 3 * p[2].x, 3 * p[2].y, c)) {
    case Coverage::beyond:
        return -1;
    case Coverage::none:
        return 0;
    case Coverage::some:
        break;
    }
    const bool narrow = c.right - c.left < narrowbox && c.top - c.bottom < shortbox;
    int64_t work = c.top - c.bottom + 1;
    bool lit = false;
    Plane plane;
    Tint tint;
    CoverWalk walk;
    if (!narrow)
        startwalk(c, walk);
    for (int py = c.top; py >= c.bottom; --py) {
        CoverRun run;
        if (narrow ? !narrowrun(c, py, run) : (run = walkrow(walk), run.lo > run.hi))
            continue;
        if (!lit) {
            const double z[3] = {p[c.order[0]].z, p[c.order[1]].z, p[c.order[2]].z};
            plane = makeplane(c, z);
            const Ramp& ramp = turnedaway(p[0], p[1], p[2]) ? backramp : front;
            tint = rampcolour(ramp, facelevel(p[0], p[1], p[2]));
            lit = true;
        }
        work += run.hi - run.lo + 1;
        fillrun<owned>(py, run, plane, tint, n, frame);
    }
    return work;
}

// The faces that won at least one pixel, of the first `count`.
std::vector<bool> shownfaces(const DepthFrame& frame, int count)
{
    std::vector<bool> shown(static_cast<size_t>(count), false);
    for (int n : frame.owner)
        if (n >= 0)
            shown[static_cast<size_t>(n)] = true;
    return shown;
}

bool samepoint(const Vertex& p, const Vertex& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

bool hascorner(const Vertex* points, const Face& f, const Vertex& p)
{
    return samepoint(points[f.a - 1], p) || samepoint(points[f.b - 1], p) || samepoint(points[f.c - 1], p);
}

// Whether the face that fills the pixel (n, or -1 for none) has a corner at
// both ends of the edge u-v, by position, so that a seam of doubled vertices
// counts as the edge it is: the face itself, or its neighbour across that
// edge.
bool liesalong(const MeshView& mesh, int n, const Vertex& u, const Vertex& v)
{
    return n >= 0 && hascorner(mesh.points, mesh.faces[n], u) && hascorner(mesh.points, mesh.faces[n], v);
}

// Narrows [tlow, thigh] to the t at which start + delta * t lies in
// (low, high): false when none is left. Only where to look; each step's
// pixel is tested against the frame all the same.
bool stepwindow(double start, double delta, double low, double high, double& tlow, double& thigh)
{
    if (delta == 0)
        return start > low && start < high;
    double t1 = (low - start) / delta, t2 = (high - start) / delta;
    tlow = std::max(tlow, std::min(t1, t2));
    thigh = std::min(thigh, std::max(t1, t2));
    return tlow <= thigh;
}

// An edge of a filled face that shows, u to v (view coordinates, within
// reach), stepped in count = ceil(the longer of its pixel extents) equal
// steps from u, step k at t = k * (1 / count), each pixel the truncation of
// its point, as the outline takes points to pixels. The steps within the
// frame are found first, widened by one at each end against rounding. A
// pixel is set where the edge, its depth taken along it at the step, is not
// behind what fills the pixel, or where the face that fills it lies along
// the edge: so the edges of the near side show, and those that pass behind
// nearer faces do not.
void visibleedge(const MeshView& mesh, const Vertex& u, const Vertex& v, int n, Tint tint, const DepthFrame& frame)
{
    const double X = 3 * u.x, Y = 3 * u.y, dx = 3 * v.x - X, dy = 3 * v.y - Y, dz = v.z - u.z;
    const double longer = std::max(std::fabs(dx), std::fabs(dy));  // below 2^23: within reach
    const int64_t last = static_cast<int64_t>(longer) + (static_cast<double>(static_cast<int64_t>(longer)) < longer);
    const double count = static_cast<double>(last);
    double tlow = 0, thigh = 1;
    if (!stepwindow(X, dx, coverleftcolumn - 1, coverrightcolumn + 1, tlow, thigh) ||
        !stepwindow(Y, dy, coverbottomrow - 1, covertoprow + 1, tlow, thigh))
        return;
    const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(tlow * count) - 1);
    const int64_t to = std::min<int64_t>(last, static_cast<int64_t>(thigh * count) + 1);
    const double stride = last == 0 ? 0 : 1 / count;
    for (int64_t k = from; k <= to; ++k) {
        const double t = static_cast<double>(k) * stride;
        const int px = static_cast<int>(X + dx * t), py = static_cast<int>(Y + dy * t);
        if (px < coverleftcolumn || px > coverrightcolumn || py < coverbottomrow || py > covertoprow)
            continue;
        const size_t at = pixelindex(px, py);
        const int owner = frame.owner[at];
        if (owner != n && !(u.z + dz * t >= frame.depth[at]) && !liesalong(mesh, owner, u, v))
            continue;
        unsigned char* pixel = frame.pixels + at * 3;
        pixel[0] = tint.r;
        pixel[1] = tint.g;
        pixel[2] = tint.b;
    }
}

Tint tintof(const Colour& c)
{
    return {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)};
}

void visibleedges(const MeshView& mesh, int n, const Colour& front, const Colour& back, const DepthFrame& frame)
{
    const Face& f = mesh.faces[n];
    const Vertex p1 = mesh.points[f.a - 1], p2 = mesh.points[f.b - 1], p3 = mesh.points[f.c - 1];
    const Tint tint = tintof(turnedaway(p1, p2, p3) ? back : front);
    visibleedge(mesh, p1, p2, n, tint, frame);
    visibleedge(mesh, p2, p3, n, tint, frame);
    visibleedge(mesh, p3, p1, n, tint, frame);
}

// The outline work of the edge u-v (shadebounds.h): one unit, and one for
// every pixel of its longer extent within the frame widened by a pixel each
// side; an edge that is not finite or longer than 2^40 pixels counts as one
// across the whole frame. A count of work alone, which draws nothing.
int64_t edgework(const Vertex& u, const Vertex& v)
{
    constexpr int64_t widest = coverrightcolumn - coverleftcolumn + 3;
    const double X = 3 * u.x, Y = 3 * u.y, dx = 3 * v.x - X, dy = 3 * v.y - Y;
    const double longer = std::max(std::fabs(dx), std::fabs(dy));
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(dx) || !std::isfinite(dy) || longer > 0x1p40)
        return 1 + widest;
    double tlow = 0, thigh = 1;
    if (!stepwindow(X, dx, coverleftcolumn - 1, coverrightcolumn + 1, tlow, thigh) ||
        !stepwindow(Y, dy, coverbottomrow - 1, covertoprow + 1, tlow, thigh))
        return 1;
    return 3 + std::min(widest, static_cast<int64_t>((thigh - tlow) * longer));
}

int64_t faceedgework(const Vertex* points, const Face& f)
{
    const Vertex p1 = points[f.a - 1], p2 = points[f.b - 1], p3 = points[f.c - 1];
    return edgework(p1, p2) + edgework(p2, p3) + edgework(p3, p1);
}

// Adds `more` to the outline work spent: false, and nothing added, when
// that would take it past the bound.
bool spendoutline(ShadeWork& work, int64_t more, int64_t budget)
{
    if (more > budget - work.outlined)
        return false;
    work.outlined += more;
    return true;
}

// In file order, over the filled picture: the outlines of the faces the
// budget cut and of those beyond reach, and with `edges` the visible edges
// of the filled faces that show (which name their vertices and are within
// reach). Without a face beyond reach, the faces before the cut need no
// look at their corners. Stops, the work marked overrun, at the first face
// whose drawing would take the outline work past its bound.
void drawoutlines(Frame& picture, const MeshView& mesh, ShadeWork& work, const DepthFrame& frame, const Colour& front,
                  const Colour& back, bool edges, int64_t budget)
{
    const std::vector<bool> shown = edges ? shownfaces(frame, work.cutat) : std::vector<bool>();
    for (int n = 0; n < mesh.nfaces; ++n) {
        const Face& f = mesh.faces[n];
        const bool filled = n < work.cutat;
        if (filled && edges && shown[static_cast<size_t>(n)]) {
            work.overrun = !spendoutline(work, faceedgework(mesh.points, f), budget);
            if (work.overrun)
                return;
            visibleedges(mesh, n, front, back, frame);
        } else if ((!filled || work.beyond > 0) && cornersinstore(f, mesh.npoints) &&
                   (!filled || !withinreach(mesh.points, f))) {
            work.overrun = !spendoutline(work, shadebounds::outlinefacecost + faceedgework(mesh.points, f), budget);
            if (work.overrun)
                return;
            drawedges(picture, mesh.points, f, front, back);
        }
    }
}

}  // namespace

Ramp frontramp(const Colour& front)
{
    auto quarter = [](int v) { return static_cast<unsigned char>(v / 4); };
    auto towhite = [](int v) { return static_cast<unsigned char>(v + (255 - v) / 2); };
    return {{quarter(front.r), quarter(front.g), quarter(front.b)},
            {towhite(front.r), towhite(front.g), towhite(front.b)}};
}

Tint rampcolour(const Ramp& ramp, int level)
{
    auto channel = [level](unsigned char dark, unsigned char bright) {
        return static_cast<unsigned char>(dark + (bright - dark) * level / 255);
    };
    return {channel(ramp.dark.r, ramp.bright.r), channel(ramp.dark.g, ramp.bright.g),
            channel(ramp.dark.b, ramp.bright.b)};
}

int facelevel(const Vertex& p1, const Vertex& p2, const Vertex& p3)
{
    const double ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
    const double vx = p3.x - p1.x, vy = p3.y - p1.y, vz = p3.z - p1.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    const double squares = nx * nx + ny * ny + nz * nz;
    if (!(squares > 0 && squares <= std::numeric_limits<double>::max()))
        return 0;
    const double facing = std::fabs(nz) / std::sqrt(squares);
    return std::min(255, static_cast<int>(facing * 256));
}

ShadeWork drawshaded(Frame& picture, const Mesh& mesh, const Colour& front, const Colour& back, bool edges,
                     int64_t inputbytes, bool trace)
{
    DepthFrame frame;
    frame.pixels = picture.bytes();
    frame.depth.assign(framepixels, -std::numeric_limits<double>::infinity());
    if (edges)
        frame.owner.assign(framepixels, -1);
    const Ramp fronts = frontramp(front);
    const MeshView view{mesh.vertices, mesh.faces, mesh.vertexcount, mesh.facecount};
    ShadeWork work{0, view.nfaces, 0, 0, false};
    for (int n = 0; n < view.nfaces; ++n) {
        const Face f = view.faces[n];
        if (trace)
            std::cout << f.a << std::endl;
        if (!cornersinstore(f, view.npoints))
            continue;
        if (work.spent >= shadebudget) {
            work.cutat = std::min(work.cutat, n);
            continue;
        }
        int64_t spent = edges ? fillface<true>(view, n, fronts, frame) : fillface<false>(view, n, fronts, frame);
        if (spent < 0)
            ++work.beyond;
        else
            work.spent += spent;
    }
    if (work.cutat < view.nfaces || work.beyond > 0 || edges)
        drawoutlines(picture, view, work, frame, front, back, edges, shadebounds::outlinebudget(inputbytes));
    return work;
}

}  // namespace framepeek
