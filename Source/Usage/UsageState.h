#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/** What the usage report keeps between runs (the file "usage.json"): the counts since the last
    report was frozen, the counting period, the run mark and the report waiting for delivery. */
struct UsageState
{
    /** Error keys and their counts, in key order. */
    std::map<juce::String, std::int32_t> errors;
    /** Feature keys and their counts, in key order. */
    std::map<juce::String, std::int32_t> features;
    /** Start of the counting period: the last final send outcome, ms since 1970; 0 for none. */
    std::int64_t lastSendMs = 0;
    /** True while a session runs; left true by a run that did not end cleanly. */
    bool running = false;
    /** The frozen report waiting for delivery; void for none. */
    juce::var pending;
    /** Failed delivery attempts of pending. */
    std::int32_t attempts = 0;
    /** Fingerprints of unreadable files already counted, oldest first. */
    juce::StringArray countedFiles;

    bool hasPending() const { return ! pending.isVoid(); }
};
