// Helpers of the shaded view's tests: solids of solidforge loaded in-process
// as framepeek loads them under a view, and the pixels their faces cover,
// counted by the coverage rule itself.
#pragma once

#include "driver.h"
#include "faceedges.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"
#include "shadecover.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A view: the three turns and the perspective distance.
struct ShadeView {
    double z, x, y, p;
};

inline std::vector<ShadeView> manyviews()
{
    std::vector<ShadeView> views;
    const double turns[][3] = {{45, 33, 0}, {0, 0, 0}, {90, 90, 90}, {17, -23, 5}, {200, 71, -40}, {-30, 12, 0}, {30, 150, 0}, {0, 90, 0}, {123, 45, 67}, {-77, -111, 13}, {10, 200, 80}, {45, -60, 180}};
    for (const auto& t : turns)
        for (double p : {1500.0, 0.0, 90.0})
            views.push_back({t[0], t[1], t[2], p});
    return views;
}

// The file that `solidforge` writes from `forge` (its shape first), made in
// `dir`, and its path.
inline std::string forgesolid(const TempDir& dir, const std::vector<std::string>& forge)
{
    RunResult r = run(SOLIDFORGE_BIN, forge, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    return dir / (forge[0] + ".obj");
}

// Loads `path` into `mesh` under `view`, from fresh settings.
inline void loadinview(const std::string& path, const ShadeView& view, geomesh::Mesh& mesh, bool yup = false)
{
    framepeek::Settings settings;
    settings.filename = path;
    settings.quiet = true;
    settings.view = {view.z, view.x, view.y, view.p};
    if (yup)
        settings.upaxis = "y";
    framepeek::Model model;
    ASSERT_EQ(framepeek::loadmodel(settings, model), framepeek::Load::done);
    mesh = std::move(model.mesh);
}

inline size_t coverindex(int px, int py)
{
    return static_cast<size_t>((300 - py) * 800 + (px + 400));
}

// How many faces of the mesh cover each pixel, by the winding of their
// corners in the picture (counter-clockwise ones in `front`), and faces the
// rule could not take.
struct Layers {
    std::vector<int> front = std::vector<int>(800 * 600, 0);
    std::vector<int> back = std::vector<int>(800 * 600, 0);
    int beyond = 0;
};

inline Layers countlayers(const geomesh::Mesh& mesh)
{
    using namespace framepeek;
    Layers layers;
    for (int n = 0; n < mesh.facecount; ++n) {
        const Face& f = mesh.faces[n];
        if (!cornersinstore(f, mesh.vertexcount))
            continue;
        const Vertex &p1 = mesh.vertices[f.a - 1], &p2 = mesh.vertices[f.b - 1], &p3 = mesh.vertices[f.c - 1];
        Cover c;
        Coverage got = setcover(3 * p1.x, 3 * p1.y, 3 * p2.x, 3 * p2.y, 3 * p3.x, 3 * p3.y, c);
        layers.beyond += got == Coverage::beyond;
        if (got != Coverage::some)
            continue;
        std::vector<int>& layer = c.winding > 0 ? layers.front : layers.back;
        for (int py = c.top; py >= c.bottom; --py) {
            CoverRun run = coveredrun(c, py);
            for (int px = run.lo; px <= run.hi; ++px)
                ++layer[coverindex(px, py)];
        }
    }
    return layers;
}
