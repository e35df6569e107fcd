// The frame belongs to the composition: allocated by it, released when it
// ends on every path, running out of memory included; the mesh is emptied
// once the picture is done.
#include "addressspace.h"
#include "forkedchild.h"
#include "driver.h"
#include "loader.h"
#include "mesh.h"
#include "outfile.h"
#include "raster.h"
#include "scene.h"
#include "settings.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sys/resource.h>

using namespace framepeek;

namespace {

// A small mesh, as a load leaves it.
void smallmesh(Mesh& mesh)
{
    ASSERT_TRUE(allocmesh(mesh, 3, 1));
    mesh.vertices[0] = {0, 0, 0};
    mesh.vertices[1] = {10, 0, 0};
    mesh.vertices[2] = {0, 10, 0};
    mesh.faces[0] = {1, 2, 3};
}

}  // namespace

TEST(FrameBuffer, TheMeshEmptiedWhenTheCompositionEnds)
{
    Settings settings;
    settings.quiet = true;
    Model model;
    smallmesh(model.mesh);
    EXPECT_EQ(compose(model, settings, false), Scene::done);
    EXPECT_EQ(model.mesh.vertices, nullptr);
    EXPECT_EQ(model.mesh.vertexcount, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// Room for the frame and no more: the copy writer's buffer cannot be
// had. The run then ends as running out of memory does (std::bad_alloc,
// runend.h), and the frame is released on the way out: its room can be had
// again. The address sanitizer reserves far more address space than these
// limits leave.
TEST(FrameBuffer, ReleasedWhenTheCopyRunsOutOfMemory)
{
    const int status = inchild([] {
        Settings settings;
        settings.quiet = true;
        settings.filename = "gear.obj";
        OutFileOptions dryrun;
        dryrun.dryrun = true;
        Model model;
        smallmesh(model.mesh);
        growstack();
        struct rlimit rl = {static_cast<rlim_t>(mappedbytes() + (256 << 10)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            return 2;
        // Whatever the heap still holds free, and the room left, is taken,
        // each block kept (in a volatile, so that the calls cannot be left
        // out) until the end; then room for the frame alone.
        void* volatile taken = std::malloc(16 << 10);
        while (taken)
            taken = std::malloc(16 << 10);
        rl.rlim_cur += buflen + (64 << 10);
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            return 2;
        try {
            compose(model, settings, true, dryrun);
        } catch (const std::bad_alloc&) {
            return newframe().bytes() != nullptr ? 0 : 1;
        }
        return 3;  // the copy was written after all
    });
    EXPECT_EQ(status, 0);
}
#endif
