#include "Support/TestSupport.h"
#include "UI/Theme/QuietXErrors.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <string_view>

// The test process is the message thread: completions posted by background threads
// arrive when a test pumps the message loop (see MessagePump.h).
int main (int argc, char** argv)
{
    // Code under test starts its own program again in one of the application's child modes
    // (to describe a plugin, say). A test program has none of them, and must not run its whole
    // suite as that child: it fails at once, as a child that cannot do the job does.
    if (argc > 1 && std::string_view (argv[1]).rfind ("--", 0) == 0 && std::string_view (argv[1]).rfind ("--gtest", 0) != 0)
        return 2;
    testing::InitGoogleTest (&argc, argv);
    tonvik::test::prepareTestHome();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ignoreXErrorsLikeTheApplication();
        result = RUN_ALL_TESTS();
    }
    tonvik::test::removeTestHome();
    return result;
}
