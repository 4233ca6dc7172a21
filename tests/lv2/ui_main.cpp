/*
 * Runs all tests inside a VirtualDisplay global environment, which GoogleTest then owns.
 */
#include <gtest/gtest.h>

#include "tests/editor/VirtualDisplay.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new VirtualDisplay);
    return RUN_ALL_TESTS();
}
