/*
 * Runs the JUCE message loop from a test, either in 5 ms slices with a condition tested between
 * them or for one fixed time.
 */
#include "Support/MessagePump.h"

#include <juce_events/juce_events.h>

namespace tonvik::test
{
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        // Tests once more at the deadline, since the condition may have come true just after the
        // loop's test.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace tonvik::test
