/*
 * Checks that a path's bytes become a key by decoding UTF-8 alone, with letter case and separators
 * left as they are.
 */
#include "Scan/ProjectScan.h"

#include <gtest/gtest.h>

namespace
{
TEST (ProjectScanPathKey, DecodesTheBytesAndNothingElse)
{
    // The literal is split because the hex escape would otherwise swallow the c of "che".
    EXPECT_EQ (ProjectScan::pathKey ("/Music/K\xC3\xBC" "che/Song.als"), juce::String (juce::CharPointer_UTF8 ("/Music/K\xC3\xBC" "che/Song.als")));
    EXPECT_NE (ProjectScan::pathKey ("/Music/Song.als"), ProjectScan::pathKey ("/music/song.als"));
    EXPECT_NE (ProjectScan::pathKey ("C:\\Music\\a.wav"), ProjectScan::pathKey ("C:/Music/a.wav"));
    EXPECT_TRUE (ProjectScan::pathKey ("").isEmpty());

    // Broken UTF-8 still gives a key, without asserting.
    const auto broken = ProjectScan::pathKey ("/Music/\xC3");
    EXPECT_TRUE (broken.startsWith ("/Music/"));
}
} // namespace
