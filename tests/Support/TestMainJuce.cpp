#include "Support/TestSupport.h"
#include "UI/Look/QuietXErrors.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The test process is the message thread: completions posted by background threads
// arrive when a test pumps the message loop (see MessagePump.h).
int main (int argc, char** argv)
{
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
