/*
 * Declares a logger that makes itself current when built and puts the former one back when
 * destroyed, so captures that overlap must end in reverse order.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace tonvik::test
{
/** Collects the framework logger's lines while it lives. */
class LogCapture final : public juce::Logger
{
public:
    LogCapture();
    ~LogCapture() override;

    void logMessage (const juce::String& message) override;

    juce::StringArray lines() const;
    bool contains (const juce::String& part) const;
    int count (const juce::String& part) const;

private:
    juce::Logger* previous = nullptr;
    juce::CriticalSection lock;
    juce::StringArray collected;
};
} // namespace tonvik::test
