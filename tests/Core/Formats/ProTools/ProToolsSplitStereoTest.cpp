#include "Core/Formats/ProTools/ProToolsSplitStereo.h"

#include <gtest/gtest.h>

// A clip named as a stereo region, edited or renamed, that plays a left file is one; a clip of
// one channel's region, of an interleaved or a right file, or of a name that only looks alike,
// is not.
TEST (ProToolsSplitStereo, AClipIsToldByItsNameAndItsFile)
{
    struct Case
    {
        const char* clip;
        const char* file;
        bool leftFileOnly;
    };
    const Case cases[] {
        { "Take", "Take.L.wav", true },
        { "Take-01", "Take.L.aif", true },
        { "Chorus", "Audio 1_03.L.wav", true },
        { "Take", "Take.L", true },
        { "Take.L", "Take.L.wav", false },
        { "Take.L", "Take.L", false },
        { "Take", "Take.wav", false },
        { "Take", "Take.R.wav", false },
        { "Take", "Take.L.R.wav", false },
        { "Take", "Take.Left.wav", false },
        { "Take", "Take.l.wav", false },
        { "Take", ".L.wav", false },
        { "Take", "Take.L.", false },
        { "", "Take.L.wav", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::isLeftFileOfSplitStereoClip (c.clip, c.file), c.leftFileOnly) << c.clip << " / " << c.file;
}
