// A fixture that puts the program's settings and store back to their values
// at start-up before and after every case, so that the cases of a test
// program pass alone, in any order and repeated, not only one per process.
#pragma once

#include <gtest/gtest.h>

template <void (*restart)()>
struct FreshRun : ::testing::Test {
    void SetUp() override { restart(); }
    void TearDown() override { restart(); }
};
