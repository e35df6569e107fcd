// The parsing pass in-process, over bytes handed to it as the load hands
// them: it reads no byte past the last one it is given, and fills no record
// past the store's counts, whatever follows those bytes in memory and
// however many lines have come in since they were counted.
#include "framepeek_loadcase.h"
#include "loader.h"
#include "mesh.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <string>

using namespace geomesh;

using namespace framepeek;

namespace {

// The routes a line can take through the pass: the one-pass reading of the
// common lines, the traced reading of each line on its own, and -std's.
struct Route {
    const char* name;
    bool verbose;
    bool standard;
};

const Route routes[] = {
    {"one pass", false, false},
    {"traced", true, false},
    {"-std", false, true},
};

}  // namespace

// A case's settings and mesh, and the passes through them.
struct ParseBounds : LoadCase {
    // The route, under a view that leaves every point where it was read but
    // for rounding.
    void takeroute(const Route& r)
    {
        settings.verbose = r.verbose;
        settings.wavefront = r.standard;
        settings.view.rotz = settings.view.rotx = settings.view.roty = 0;
        settings.view.perspective = 0;
    }

    // The pass over `given`, which lies in memory right before `after`, into a
    // store counted over `given` alone, as the load counts and then parses.
    void parsegiven(const std::string& given, const std::string& after)
    {
        const std::string bytes = given + after;
        const LineCounts n = countpass(bytes.data(), given.size());
        ASSERT_TRUE(allocstore(n.verts, n.faces));
        testing::internal::CaptureStdout();
        parselines(bytes.data(), given.size());
        testing::internal::GetCapturedStdout();
    }
};

// A last line with no line end whose fields run out at the end of the
// bytes: the bytes after it in memory are no part of it, so a line of two
// numbers followed there by a space and a third stays a line of two, which
// fills no record, and a last number ends with the bytes.
TEST_F(ParseBounds, LastLineEndsWithTheBytesGiven)
{
    struct Case {
        const char* name;
        std::string given, after;
        int verts, faces;
        double lastz;  // of the last vertex stored
    };
    const Case cases[] = {
        {"two numbers, then a space and a third", "v 1 2 3\nv 4 5", " 6\n", 1, 0, 3},
        {"two numbers, then a space and two more", "v 1 2 3\nv 4 5", " 6 7\n", 1, 0, 3},
        {"two numbers, then a digit", "v 1 2 3\nv 4 5", "6\n", 1, 0, 3},
        {"two numbers and a space, then a third", "v 1 2 3\nv 4 5 ", "6\n", 2, 0, 0},
        {"two indices, then a space and a third", "v 1 2 3\nf 1 1", " 1\n", 1, 0, 3},
        {"three numbers, then more digits", "v 1 2 3\nv 4 5 6", "7 8\n", 2, 0, 6},
    };
    for (const Route& route : routes) {
        if (route.standard)
            continue;  // -std reads a vertex of two numbers; its own tests hold its fields
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.name) + ": " + c.name);
            reset();
            takeroute(route);
            parsegiven(c.given, c.after);
            EXPECT_EQ(store.vertexcount, c.verts);
            EXPECT_EQ(store.facecount, c.faces);
            if (store.vertexcount > 0) {
                EXPECT_NEAR(store.vertices[store.vertexcount - 1].z, c.lastz, 1e-9);
            }
        }
    }
}

// A file that has gained lines between the counting pass and the parsing
// pass: the store keeps the records it was allocated for, and the lines
// beyond them fill nothing. (Run under the sanitizers, a record written past
// the end fails at once.)
TEST_F(ParseBounds, LinesGainedSinceTheCountFillNothing)
{
    struct Case {
        const char* name;
        int counted_verts, counted_faces;
        std::string text;
        int verts, faces;        // by the first-character reading
        int stdverts, stdfaces;  // by -std's, which leaves out triangles naming no vertex
    };
    const Case cases[] = {
        {"three face lines for one face", 0, 1, "f 1 2 3\nf 4 5 6\nf 7 8 9\n", 0, 1, 0, 0},
        {"three face lines of the slash form for one face", 0, 1, "f 1/1 2/2 3/3\nf 4/4 5/5 6/6\nf 7 8 9\n", 0, 1,
         0, 0},
        {"three face lines for no face", 0, 0, "f 1 2 3\nf 4 5 6\nf 7 8 9\n", 0, 0, 0, 0},
        {"three vertex lines for one vertex", 1, 0, "v 1 2 3\nv 4 5 6\nv 7 8 9\n", 1, 0, 1, 0},
        {"three vertex lines for no vertex", 0, 0, "v 1 2 3\nv 4 5 6\nv 7 8 9\n", 0, 0, 0, 0},
        {"one vertex and one face counted, three of each read", 1, 1,
         "v 1 2 3\nf 1 1 1\nv 4 5 6\nf 1 1 1\nv 7 8 9\nf 1 1 1\n", 1, 1, 1, 1},
    };
    for (const Route& route : routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.name) + ": " + c.name);
            reset();
            takeroute(route);
            ASSERT_TRUE(allocstore(c.counted_verts, c.counted_faces));
            testing::internal::CaptureStdout();
            parselines(c.text.data(), c.text.size());
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(store.vertexcount, route.standard ? c.stdverts : c.verts);
            EXPECT_EQ(store.facecount, route.standard ? c.stdfaces : c.faces);
            if (store.facecount == 1) {
                EXPECT_EQ(store.faces[0].a, 1) << "the first line's face";
            }
        }
    }
}
