// The two files solidforge writes, read back for the tests: the binary STL
// file decoded little-endian whatever the host, the object file's points
// and faces, and what both tell of the solid (areas, enclosed volume).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

using Point = std::array<double, 3>;

struct StlFace {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> corners;
    uint16_t attribute;
};

struct StlFile {
    std::string header;  // all 80 bytes
    uint32_t count = 0;
    std::vector<StlFace> faces;
};

inline uint32_t stlword(const std::string& bytes, size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float stlreal(const std::string& bytes, size_t at)
{
    return std::bit_cast<float>(stlword(bytes, at));
}

// A size that does not match the count fails the test.
inline StlFile decodestl(const std::string& bytes)
{
    StlFile stl;
    EXPECT_GE(bytes.size(), 84u);
    if (bytes.size() < 84)
        return stl;
    stl.header = bytes.substr(0, 80);
    stl.count = stlword(bytes, 80);
    EXPECT_EQ(bytes.size(), 84 + 50 * size_t{stl.count});
    for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        StlFace f;
        for (int k = 0; k < 3; ++k)
            f.normal[k] = stlreal(bytes, at + 4 * k);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                f.corners[c][k] = stlreal(bytes, at + 12 + 12 * c + 4 * k);
        f.attribute = uint16_t(uint8_t(bytes[at + 48]) | uint8_t(bytes[at + 49]) << 8);
        stl.faces.push_back(f);
    }
    return stl;
}

struct ObjMesh {
    std::vector<Point> points;
    std::vector<std::array<int, 3>> faces;  // 1-based, as in the file
};

inline ObjMesh readobj(const std::string& text)
{
    ObjMesh mesh;
    std::istringstream in(text);
    std::string kind;
    while (in >> kind) {
        if (kind == "v") {
            std::string x, y, z;
            in >> x >> y >> z;
            mesh.points.push_back({std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr),
                                   std::strtod(z.c_str(), nullptr)});
        } else {
            int a, b, c;
            in >> a >> b >> c;
            mesh.faces.push_back({a, b, c});
        }
    }
    return mesh;
}

inline Point cross(const Point& a, const Point& b, const Point& c)
{
    const Point u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

inline double length(const Point& p)
{
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// Six times the signed volume of the tetrahedron from the origin to a, b, c.
inline double sixvolume(const Point& a, const Point& b, const Point& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Face i's corners as the object file gives them.
inline std::array<Point, 3> cornersof(const ObjMesh& mesh, size_t i)
{
    return {mesh.points.at(mesh.faces[i][0] - 1), mesh.points.at(mesh.faces[i][1] - 1),
            mesh.points.at(mesh.faces[i][2] - 1)};
}

// The volume the object file's mesh encloses, whatever the winding of its
// faces: the faces of some area wound alike across their shared edges (by
// the points as printed, one point for each place), starting from the
// first, then the size of the volume they enclose. The plain way: maps by
// value and a walk from face to face.
inline double objvolume(const ObjMesh& mesh)
{
    std::map<Point, int> places;
    std::vector<std::array<int, 3>> faces;
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
        const std::array<Point, 3> c = cornersof(mesh, i);
        if (length(cross(c[0], c[1], c[2])) == 0)
            continue;
        std::array<int, 3> f;
        for (int k = 0; k < 3; ++k)
            f[k] = places.emplace(Point{c[k][0] + 0.0, c[k][1] + 0.0, c[k][2] + 0.0}, static_cast<int>(places.size()))
                       .first->second;
        faces.push_back(f);
    }
    std::map<std::pair<int, int>, std::vector<size_t>> byedge;
    for (size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            byedge[std::minmax(faces[i][k], faces[i][(k + 1) % 3])].push_back(i);
    std::vector<int> way(faces.size(), 0);  // 1 as printed, -1 turned round
    std::vector<Point> points(places.size());
    for (const auto& [place, id] : places)
        points[id] = place;
    double six = 0;
    for (size_t seed = 0; seed < faces.size(); ++seed) {
        if (way[seed] != 0)
            continue;
        way[seed] = 1;
        double part = 0;
        std::vector<size_t> todo = {seed};
        while (!todo.empty()) {
            const size_t i = todo.back();
            todo.pop_back();
            std::array<int, 3> f = faces[i];
            if (way[i] < 0)
                std::swap(f[1], f[2]);
            part += sixvolume(points[f[0]], points[f[1]], points[f[2]]);
            for (int k = 0; k < 3; ++k)
                for (size_t j : byedge[std::minmax(f[k], f[(k + 1) % 3])]) {
                    if (way[j] != 0)
                        continue;
                    // j must run the edge from f[k + 1] to f[k].
                    const std::array<int, 3>& g = faces[j];
                    bool sameway = false;
                    for (int m = 0; m < 3; ++m)
                        sameway = sameway || (g[m] == f[k] && g[(m + 1) % 3] == f[(k + 1) % 3]);
                    way[j] = sameway ? -1 : 1;
                    todo.push_back(j);
                }
        }
        six += std::abs(part);
    }
    return six / 6;
}

inline Point pointof(const std::array<float, 3>& p)
{
    return {p[0], p[1], p[2]};
}

// The volume the STL file's facets enclose, signed by their winding.
inline double stlvolume(const StlFile& stl)
{
    double six = 0;
    for (const StlFace& f : stl.faces)
        six += sixvolume(pointof(f.corners[0]), pointof(f.corners[1]), pointof(f.corners[2]));
    return six / 6;
}
