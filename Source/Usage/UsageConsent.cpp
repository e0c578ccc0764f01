/*
 * Translates the consent answer to and from its stored text and decides when the question is put.
 */
#include "Usage/UsageConsent.h"

#include "Library/Places/AppConfig.h"

namespace UsageConsent
{
State parse (const juce::String& text)
{
    if (text == "granted")
        return State::granted;
    if (text == "denied")
        return State::denied;
    return State::notAsked;
}

juce::String name (State state)
{
    switch (state)
    {
        case State::granted: return "granted";
        case State::denied: return "denied";
        case State::notAsked: break;
    }
    // The empty text parses back to notAsked, so writing and reading a state returns the same
    // state.
    return {};
}

State read (AppConfig& config)
{
    return parse (config.readText (settingKey));
}

void write (AppConfig& config, State state)
{
    config.writeText (settingKey, name (state));
}

Decision ask (State current, bool hasProjects, bool busy)
{
    // Tested before busy, so askLater comes up only for a question that is really open.
    if (current != State::notAsked || ! hasProjects)
        return Decision::dontAsk;
    return busy ? Decision::askLater : Decision::askNow;
}
} // namespace UsageConsent
