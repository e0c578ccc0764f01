/*
 * Installs itself as the current logger, gathers messages under a lock and searches a copy of
 * them.
 */
#include "Support/LogCapture.h"

namespace tonvik::test
{
LogCapture::LogCapture() : previous (juce::Logger::getCurrentLogger())
{
    juce::Logger::setCurrentLogger (this);
}

LogCapture::~LogCapture()
{
    juce::Logger::setCurrentLogger (previous);
}

void LogCapture::logMessage (const juce::String& message)
{
    const juce::ScopedLock sl (lock);
    collected.add (message);
}

juce::StringArray LogCapture::lines() const
{
    const juce::ScopedLock sl (lock);
    return collected;
}

bool LogCapture::contains (const juce::String& part) const
{
    return count (part) > 0;
}

int LogCapture::count (const juce::String& part) const
{
    int found = 0;
    // lines() returns a copy, so the search runs without the lock and sees only messages logged
    // before the call.
    for (const auto& line : lines())
        if (line.contains (part))
            ++found;
    return found;
}
} // namespace tonvik::test
