// The frame buffer belongs to the composition: allocated by it, released
// when it ends on every path, running out of memory included, and left
// alone by restart().
#include "addressspace.h"
#include "forkedchild.h"
#include "freshrun.h"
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

using FrameBuffer = FreshRun<framepeek::restart>;

namespace {

// A small mesh in the store, as a load leaves it.
void smallmesh()
{
    ASSERT_TRUE(allocstore(3, 1));
    store.vertices[0] = {0, 0, 0};
    store.vertices[1] = {10, 0, 0};
    store.vertices[2] = {0, 10, 0};
    store.faces[0] = {0, 1, 2, 3};
}

}  // namespace

TEST_F(FrameBuffer, ReleasedWhenTheCompositionEnds)
{
    quiet = true;
    smallmesh();
    EXPECT_EQ(compose(false), Scene::done);
    EXPECT_EQ(outbuff, nullptr);
}

TEST_F(FrameBuffer, RestartLeavesItAlone)
{
    unsigned char* mine = new unsigned char[buflen];
    outbuff = mine;
    restart();
    EXPECT_EQ(outbuff, mine);
    delete[] mine;
    outbuff = nullptr;
}

#if !defined(__SANITIZE_ADDRESS__)
// Room for the frame buffer and no more: the copy writer's buffer cannot be
// had. The run then ends as running out of memory does (std::bad_alloc,
// runend.h), and the frame buffer is released on the way out. The address
// sanitizer reserves far more address space than these limits leave.
TEST_F(FrameBuffer, ReleasedWhenTheCopyRunsOutOfMemory)
{
    const int status = inchild([] {
        quiet = true;
        outfiledryrun = true;
        filename = "gear.obj";
        smallmesh();
        growstack();
        struct rlimit rl = {static_cast<rlim_t>(mappedbytes() + (256 << 10)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            return 2;
        // Whatever the heap still holds free, and the room left, is taken,
        // each block kept (in a volatile, so that the calls cannot be left
        // out) until the end; then room for the frame buffer alone.
        void* volatile taken = std::malloc(16 << 10);
        while (taken)
            taken = std::malloc(16 << 10);
        rl.rlim_cur += buflen + (64 << 10);
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            return 2;
        try {
            compose(true);
        } catch (const std::bad_alloc&) {
            return outbuff == nullptr ? 0 : 1;
        }
        return 3;  // the copy was written after all
    });
    EXPECT_EQ(status, 0);
}
#endif
