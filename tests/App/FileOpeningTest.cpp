/*
 * Puts simple commands in the place of the program that opens files and judges the opener by their
 * effects. "touch" leaves a file named like its argument, "true" and "false" give a known exit,
 * and a path that does not exist cannot start. The results arrive later, so the tests pump
 * messages until the file, the log line or the callback is there.
 */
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
    // A shell would act on the quotes, "$(...)", the backticks and ";". A file of exactly this
    // name can only appear when the path arrives unchanged.
    const auto file = folder.getChildFile ("Song \"$(touch ran)\" `touch ran2`; x.als");
    FileOpening::open (file, "Open in DAW | not opened | ", "touch");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return file.existsAsFile(); }));
    EXPECT_FALSE (folder.getChildFile ("ran").exists());
    EXPECT_FALSE (folder.getChildFile ("ran2").exists());

    // The folder that holds a file is what a reveal opens.
    const auto inside = folder.getChildFile ("Mixes $(x)").getChildFile ("Song.als");
    // "Mixes $(x)" does not exist yet, so "touch" makes it as a plain file, which is why
    // existsAsFile() is the check for a folder's path.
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

namespace tonvik::test
{
namespace
{
TEST (FileOpening, TryOpenTellsWhetherTheOpenerWorked)
{
    const juce::File file (freshFolder ("try").string() + "/Report.html");
    struct Case
    {
        const char* opener;
        bool opened;
    };
    const Case cases[] { { "true", true }, { "false", false }, { "/no/such/opener", false } };
    for (const auto& c : cases)
    {
        // Empty means not heard yet, which a plain bool could not tell from a reported failure.
        std::optional<bool> heard;
        FileOpening::tryOpen (file, [&] (bool opened) { heard = opened; }, c.opener);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return heard.has_value(); })) << c.opener;
        EXPECT_EQ (*heard, c.opened) << c.opener;
    }
}
} // namespace
} // namespace tonvik::test
