#pragma once

#include <juce_core/juce_core.h>

class AppConfig;

/** The user's answer to whether usage reports may be sent, kept in the setting
    "usage_consent". */
namespace UsageConsent
{
inline constexpr const char* settingKey = "usage_consent";

enum class State
{
    notAsked = 0,
    granted = 1,
    denied = 2
};

enum class Decision
{
    askNow = 0,
    dontAsk = 1,
    askLater = 2
};

/** "granted" and "denied"; anything else was never answered. */
State parse (const juce::String& text);

/** The stored text: "granted", "denied", or empty for notAsked. */
juce::String name (State state);

State read (AppConfig& config);
void write (AppConfig& config, State state);

/** Only an unanswered question in a library with projects is asked, and later while the
    program is busy. */
Decision ask (State current, bool hasProjects, bool busy);
} // namespace UsageConsent
