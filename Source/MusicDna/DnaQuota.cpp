/*
 * Keeps the last usable count and reset time from the service's answers, and withholds the count
 * once that reset time has come.
 */
#include "MusicDna/DnaQuota.h"

#include <cmath>

void DnaQuota::take (const juce::var& answer)
{
    const auto count = answer.getProperty ("left_today", {});
    const auto resets = juce::Time::fromISO8601 (answer.getProperty ("resets_at", {}).toString());
    // Both values are checked before a field is written, so a malformed answer leaves the earlier
    // ones in force.
    if (! (count.isInt() || count.isInt64() || count.isDouble()) || resets.toMilliseconds() <= 0)
        return;
    const auto value = (double) count;
    // Capped before the cast, as a double outside the 32-bit range has no defined conversion; 2.7
    // gives 2, negative or non-finite counts give 0.
    leftToday = std::isfinite (value) && value > 0 ? (std::int32_t) std::min (value, 1.0e9) : 0;
    known = true;
    resetsAt = resets;
}

void DnaQuota::takeLeft (const juce::var& answer, std::int32_t sendsAtQuery)
{
    // A request started since the query makes its count stale: asked at 3 sends, now 4, the answer
    // is dropped.
    if (sendsAtQuery == sends)
        take (answer);
}

std::optional<std::int32_t> DnaQuota::left (juce::Time now) const
{
    if (! known || now >= resetsAt)
        return std::nullopt;
    return leftToday;
}

juce::String DnaQuota::resetTime() const
{
    if (! known)
        return {};
    return clockText (resetsAt);
}

juce::String DnaQuota::clockText (juce::Time time)
{
    return juce::String (time.getHours()) + ":" + juce::String (time.getMinutes()).paddedLeft ('0', 2);
}
