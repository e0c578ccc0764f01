#pragma once

#include "Usage/UsageSendRules.h"
#include "Usage/UsageState.h"

/** The counts between two usage reports and the report waiting for delivery, with whether
    counts are taken and whether the state changed since it was stored. No network, no timers;
    message thread only. */
class UsageCounter
{
public:
    /** Fingerprints of counted unreadable files kept at most; the oldest goes first. */
    static constexpr int maxCountedFiles = 5000;
    /** A counting period. */
    static constexpr std::int64_t periodMs = 86'400'000;
    inline static const char* const uncleanExitKey = "app.unclean_exit";

    /** Takes over the stored state: a period that starts in the future starts now, and a
        stored run mark still set counts one unclean exit. Without counting, everything but
        the period is emptied. */
    void begin (UsageState stored, std::int64_t now, bool counting);
    /** The run ended cleanly. */
    void end();

    void countError (const juce::String& key);
    /** Counts the keys once per fingerprint of an unreadable file. */
    void countUnreadableFile (const juce::String& fingerprint, const juce::StringArray& keys);
    void countFeature (const juce::String& key, int n);

    /** Off also empties counts, pending report, attempts and counted files. */
    void setCounting (bool on);
    void clearCounts();

    /** A report is pending, or a whole period has passed since the last final outcome. */
    bool due (std::int64_t now) const;
    /** Makes the report pending; the counts start again from empty. */
    void freeze (juce::var report);
    void takeOutcome (UsageSendRules::Outcome outcome, std::int64_t now);

    const UsageState& state() const noexcept { return current; }
    bool isCounting() const noexcept { return counting; }
    bool isDirty() const noexcept { return dirty; }
    void clearDirty() noexcept { dirty = false; }

private:
    UsageState current;
    bool counting = false, dirty = false;
};
