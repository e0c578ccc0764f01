#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** What the description service last said about the day's descriptions. Message thread. */
struct DnaQuota
{
    std::int32_t leftToday = 0;
    bool known = false;
    juce::Time resetsAt;

    /** Description requests started in this run. */
    std::int32_t sends = 0;

    /** From "left_today" and "resets_at" of any answer; a malformed pair changes nothing. */
    void take (const juce::var& answer);

    /** Only when no description request was started after the query. */
    void takeLeft (const juce::var& answer, std::int32_t sendsAtQuery);

    /** Nothing when unknown or once the reset time has come. */
    std::optional<std::int32_t> left (juce::Time now) const;

    /** "17:30" in local time; empty when unknown. */
    juce::String resetTime() const;

    /** The time on the local 24-hour clock, hours without a leading zero: "1:00", "17:30". */
    static juce::String clockText (juce::Time time);
};
