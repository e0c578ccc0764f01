/*
 * Tests the two cheap checks made before a module is loaded: whether a file extension belongs to a
 * tracker format, and whether a file's first bytes could be a module's.
 */
#include "Core/Formats/Tracker/TrackerProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST (TrackerProbe, ExtensionsAreTheFourteenLowerCaseOnes)
{
    for (const auto* extension : { "mod", "stk", "nst", "m15", "s3m", "xm", "it", "mtm", "med", "mmd0", "mmd1", "mmd2", "mmd3", "mt2" })
        EXPECT_TRUE (tonvik::isTrackerExtension (extension)) << extension;
    for (const auto* extension : { "MOD", ".mod", "mptm", "669", "mmd4", "" })
        EXPECT_FALSE (tonvik::isTrackerExtension (extension)) << extension;
}

TEST (TrackerProbe, AModuleHeaderPassesTextDoesNotAndTooFewBytesStillMayBeOne)
{
    EXPECT_EQ (tonvik::trackerHeadBytes(), 2048u);

    // A four-channel module: title, 31 empty sample headers, one order, the "M.K." tag.
    std::vector<unsigned char> module (2108, 0);
    // The 2108 bytes are the 1084 up to the end of the tag plus one pattern: 64 rows * 4 channels
    // * 4 bytes = 1024.
    std::memcpy (module.data(), "probe", 5);
    module[950] = 1;
    std::memcpy (module.data() + 1080, "M.K.", 4);
    EXPECT_TRUE (tonvik::mayBeTrackerSong (module.data(), tonvik::trackerHeadBytes(), module.size()));

    const std::string text (3000, 'x');
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    EXPECT_FALSE (tonvik::mayBeTrackerSong (bytes, tonvik::trackerHeadBytes(), text.size()));
    // Ten bytes stop far short of the tag at 1080, so they cannot rule a module out.
    EXPECT_TRUE (tonvik::mayBeTrackerSong (module.data(), 10, module.size()));
}
