#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** Tells unreadable files apart in the usage report without naming them. */
namespace UsageFingerprint
{
/** A hash of the file's full path in lower case, its size, its modification time and the
    program version, as lower-case hex digits without leading zeros. The same file read by
    another program version, or changed since, gets another fingerprint. */
juce::String of (const juce::File& file, const juce::String& version);

/** The 64-bit text hash behind it: h = 101 h + c over the text's code points, from 0. */
std::uint64_t hashOf (const juce::String& text);
} // namespace UsageFingerprint
