// Big arrays in huge pages: every byte asked for can be used, whichever way
// the array was had, and a size no memory can hold is refused.
#include "hugepages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

using namespace geomesh;

TEST(HugePages, EveryByteUsableAroundTheThresholds)
{
    struct Case {
        const char* name;
        size_t bytes;
        size_t from;
        bool aligned;  // the array starts on a huge page
    };
    const Case cases[] = {
        {"nothing", 0, framehugepages, false},
        {"just below the frame's threshold", framehugepages - 1, framehugepages, false},
        {"at the frame's threshold", framehugepages, framehugepages, true},
        {"the frame", 800 * 600 * 3, framehugepages, true},
        {"one byte past a huge page", hugepage + 1, framehugepages, true},
        {"a mesh array just below its threshold", meshhugepages - 1, meshhugepages, false},
        {"a mesh array at its threshold", meshhugepages, meshhugepages, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<unsigned char[], FreeDeleter> p(static_cast<unsigned char*>(hugepagealloc(c.bytes, c.from)));
        ASSERT_NE(p, nullptr);
        std::memset(p.get(), 0xa5, c.bytes);
        if (c.bytes > 0) {
            EXPECT_EQ(p[c.bytes - 1], 0xa5);
        }
        // Where the alignment could not be had the array is an ordinary one,
        // which this machine's memory makes unlikely for these sizes.
        if (c.aligned) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p.get()) % hugepage, 0u);
        }
    }
}

TEST(HugePages, SizesPastMemoryRefused)
{
    EXPECT_EQ(hugepagealloc(SIZE_MAX - hugepage / 2, framehugepages), nullptr);
    HugePages<double> pages;
    EXPECT_THROW(static_cast<void>(pages.allocate(SIZE_MAX / 4)), std::bad_alloc);
}
