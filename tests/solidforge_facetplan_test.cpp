// The STL file's plan on small meshes made by hand: which faces are left
// out, which are turned round, and that parts, open meshes and points
// stored twice are taken as the plan's contract says.
#include "facetplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace geomesh;

namespace {

constexpr Facet out = Facet::leftout, kept = Facet::kept, turned = Facet::turned;

// A face by its corners' 0-based positions among the points.
struct Tri {
    int a, b, c;
};

Mesh meshof(const std::vector<Vertex>& points, const std::vector<Tri>& faces)
{
    Mesh mesh;
    EXPECT_TRUE(allocmesh(mesh, static_cast<int64_t>(points.size()), static_cast<int64_t>(faces.size())));
    std::copy(points.begin(), points.end(), mesh.vertices);
    for (size_t i = 0; i < faces.size(); ++i)
        mesh.faces[i] = {faces[i].a + 1, faces[i].b + 1, faces[i].c + 1};
    return mesh;
}

// The faces of the corner tetrahedron, its points numbered from `first`
// on: outwards, or every face turned in.
std::vector<Tri> tetrahedron(int first, bool outwards)
{
    std::vector<Tri> faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (Tri& f : faces) {
        f.a += first, f.b += first, f.c += first;
        if (!outwards)
            std::swap(f.b, f.c);
    }
    return faces;
}

// Its points (0,0,0), (1,0,0), (0,1,0), (0,0,1), moved by `shift` along x.
std::vector<Vertex> tetrahedronpoints(double shift)
{
    return {{shift, 0, 0}, {shift + 1, 0, 0}, {shift, 1, 0}, {shift, 0, 1}};
}

template <class T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* name;
    std::vector<Vertex> points;
    std::vector<Tri> faces;
    std::vector<Facet> want;
};

std::string shown(const std::vector<Facet>& facets)
{
    std::string text;
    for (Facet f : facets)
        text += f == out ? 'o' : f == kept ? 'k'
                                           : 't';
    return text;
}

}  // namespace

TEST(FacetPlan, SmallMeshes)
{
    const std::vector<Vertex> tetra = tetrahedronpoints(0);
    std::vector<Tri> onewrong = tetrahedron(0, true);
    std::swap(onewrong[2].b, onewrong[2].c);
    std::vector<Tri> open = tetrahedron(0, false);
    open.pop_back();
    std::swap(open[0].b, open[0].c);
    // Point 3 stored again as point 4, the second time with x = -0.
    std::vector<Tri> twice = tetrahedron(0, false);
    twice[2].c = 4;
    const Case cases[] = {
        {"outwards", tetra, tetrahedron(0, true), {kept, kept, kept, kept}},
        {"inwards", tetra, tetrahedron(0, false), {turned, turned, turned, turned}},
        {"one face against the others", tetra, onewrong, {kept, kept, turned, kept}},
        {"two parts, the second inwards", joined(tetra, tetrahedronpoints(10)), joined(tetrahedron(0, true), tetrahedron(4, false)), {kept, kept, kept, kept, turned, turned, turned, turned}},
        {"open: the winding kept", tetra, open, {kept, kept, kept}},
        {"a point stored twice", joined(tetra, {{-0.0, 0, 1}}), twice, {turned, turned, turned, turned}},
        {"faces of no area", joined(tetra, {{2, 0, 0}}), joined(tetrahedron(0, false), {{1, 1, 2}, {0, 1, 4}, {3, 3, 3}}), {turned, turned, turned, turned, out, out, out}},
        {"points one place as floats", {{0, 0, 0}, {1, 0, 0}, {1e-300, 0, 0}, {0, 1, 0}}, {{0, 1, 3}, {0, 2, 3}}, {kept, out}},
        {"no faces", tetra, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const solidforge::FacetPlan plan = solidforge::planfacets(meshof(c.points, c.faces));
        EXPECT_EQ(shown(plan.facets), shown(c.want));
        int64_t written = 0;
        for (Facet f : c.want)
            written += f != out;
        EXPECT_EQ(plan.written, written);
    }
}
