/*
 * Collects counts in a UsageState and marks it dirty when it changes, so the holder knows to store
 * it. Counting is off until begin() or setCounting() turns it on. freeze() swaps the counts for a
 * pending report, and takeOutcome() keeps that report for another attempt or drops it and starts a
 * new period.
 */
#include "Usage/UsageCounter.h"

#include <limits>

namespace
{
void raise (std::map<juce::String, std::int32_t>& counts, const juce::String& key, std::int64_t by)
{
    auto& count = counts[key];
    // Added in 64 bits, so 2147483647 plus 1 does not overflow and is then capped at 2147483647.
    const auto sum = (std::int64_t) count + by;
    count = (std::int32_t) std::min<std::int64_t> (sum, std::numeric_limits<std::int32_t>::max());
}
} // namespace

void UsageCounter::begin (UsageState stored, std::int64_t now, bool countingOn)
{
    current = std::move (stored);
    counting = countingOn;
    // A time in the future, as after the clock was set back, would keep due() false until the
    // clock caught up.
    if (current.lastSendMs > now)
        current.lastSendMs = now;
    // Reads the mark left by the previous run, so it must come before running is set for this one.
    if (counting && current.running)
        raise (current.errors, uncleanExitKey, 1);
    if (! counting)
        clearCounts();
    current.running = true;
    dirty = true;
}

void UsageCounter::end()
{
    current.running = false;
    dirty = true;
}

void UsageCounter::countError (const juce::String& key)
{
    if (! counting)
        return;
    raise (current.errors, key, 1);
    dirty = true;
}

void UsageCounter::countUnreadableFile (const juce::String& fingerprint, const juce::StringArray& keys)
{
    if (! counting || current.countedFiles.contains (fingerprint))
        return;
    current.countedFiles.add (fingerprint);
    // Each call adds one fingerprint, so dropping one stops the growth; a dropped file would count
    // again.
    if (current.countedFiles.size() > maxCountedFiles)
        current.countedFiles.remove (0);
    for (const auto& key : keys)
        raise (current.errors, key, 1);
    dirty = true;
}

void UsageCounter::countFeature (const juce::String& key, int n)
{
    if (n <= 0 || ! counting)
        return;
    raise (current.features, key, n);
    dirty = true;
}

void UsageCounter::setCounting (bool on)
{
    counting = on;
    if (! on)
        clearCounts();
    dirty = true;
}

void UsageCounter::clearCounts()
{
    current.errors.clear();
    current.features.clear();
    current.pending = juce::var();
    current.attempts = 0;
    current.countedFiles.clear();
}

bool UsageCounter::due (std::int64_t now) const
{
    return current.hasPending() || now - current.lastSendMs >= periodMs;
}

void UsageCounter::freeze (juce::var report)
{
    current.pending = std::move (report);
    current.attempts = 0;
    // countedFiles stays, so a file already counted is not counted again in the next period.
    current.errors.clear();
    current.features.clear();
    dirty = true;
}

void UsageCounter::takeOutcome (UsageSendRules::Outcome outcome, std::int64_t now)
{
    if (outcome == UsageSendRules::Outcome::retry)
    {
        // The report and lastSendMs stay as they are, so due() remains true.
        ++current.attempts;
    }
    else
    {
        current.pending = juce::var();
        current.attempts = 0;
        current.lastSendMs = now;
    }
    dirty = true;
}
