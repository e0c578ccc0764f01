#include "App/FileOpening.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// "touch" as the opener makes a file of exactly the argument it was given.
TEST (FileOpening, ThePathIsOneArgumentThatNoShellSees)
{
    const juce::File folder (freshFolder ("open").string());
    const auto file = folder.getChildFile ("Song \"$(touch ran)\" `touch ran2`; x.als");
    FileOpening::open (file, "Open in DAW | not opened | ", "touch");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return file.existsAsFile(); }));
    EXPECT_FALSE (folder.getChildFile ("ran").exists());
    EXPECT_FALSE (folder.getChildFile ("ran2").exists());

    // The folder that holds a file is what a reveal opens.
    const auto inside = folder.getChildFile ("Mixes $(x)").getChildFile ("Song.als");
    FileOpening::reveal (inside, "touch");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return folder.getChildFile ("Mixes $(x)").existsAsFile(); }));
}

TEST (FileOpening, AFailedOpenIsLogged)
{
    const juce::File folder (freshFolder ("fail").string());
    const auto file = folder.getChildFile ("Song.als");
    LogCapture log;
    FileOpening::open (file, "Open in DAW | not opened | ", "false");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Open in DAW | not opened | " + file.getFullPathName()); }));
}
} // namespace
} // namespace tonvik::test
