/*
 * Puts files on the X clipboard with copyPngFileToClipboard, reads them back through the xclip
 * program and compares the bytes. The reader is a process of its own, so the bytes take the way
 * they take to another program. Without a display or xclip the test is skipped, not failed.
 */
#include "Plugins/Hosting/ImageClipboard.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace tonvik
{
namespace
{
/** What another program pastes from the clipboard as `type`. */
juce::MemoryBlock pasted (const char* type)
{
    juce::ChildProcess xclip;
    if (! xclip.start (juce::StringArray { "xclip", "-o", "-selection", "clipboard", "-t", type }, juce::ChildProcess::wantStdOut))
        return {};
    juce::MemoryBlock out;
    char buffer[65536];
    for (;;)
    {
        // Emptying the pipe comes before the wait below: with 1500000 bytes to write, a child
        // whose pipe is full could not finish.
        const auto got = xclip.readProcessOutput (buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append (buffer, static_cast<std::size_t> (got));
    }
    xclip.waitForProcessToFinish (10000);
    return out;
}

bool xclipAvailable()
{
    juce::ChildProcess probe;
    return probe.start (juce::StringArray { "xclip", "-version" }, 0) && probe.waitForProcessToFinish (5000);
}

TEST (ImageClipboard, OtherProgramsPasteThePngBytesSmallAndLarge)
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0 || ! xclipAvailable())
        GTEST_SKIP() << "needs an X display and xclip";

    const auto folder = juce::File (test::freshFolder ("clipboard").string());
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random (7);
    // Bytes are placed as they are, image or not; the large one goes over in pieces.
    for (const std::size_t size : { std::size_t { 300 }, std::size_t { 1500000 } })
    {
        juce::MemoryBlock bytes (size);
        for (std::size_t i = 0; i < size; ++i)
            static_cast<std::uint8_t*> (bytes.getData())[i] = static_cast<std::uint8_t> (random());
        const auto file = folder.getChildFile ("picture" + juce::String (static_cast<int> (size)) + ".png");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (copyPngFileToClipboard (file, nullptr));
        EXPECT_TRUE (pasted ("image/png") == bytes) << size << " bytes";
    }
    EXPECT_TRUE (pasted ("TARGETS").toString().contains ("image/png"));
    // Standard output alone is captured, so an error message that xclip writes elsewhere does not
    // count as pasted bytes.
    EXPECT_EQ (pasted ("text/plain").getSize(), 0u) << "nothing else is offered";

    EXPECT_FALSE (copyPngFileToClipboard (folder.getChildFile ("missing.png"), nullptr));
}
} // namespace
} // namespace tonvik
