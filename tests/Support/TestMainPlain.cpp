/*
 * Runs the GoogleTest suite inside a temporary home folder, without starting JUCE.
 */
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    tonvik::test::prepareTestHome();
    const int result = RUN_ALL_TESTS();
    tonvik::test::removeTestHome();
    return result;
}
