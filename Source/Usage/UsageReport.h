#pragma once

#include "Usage/UsageState.h"

#include <cstdint>
#include <map>
#include <optional>

/** The anonymous usage report: versions, platform, interface language, project counts per
    format and feature counts rounded down to powers of ten, exact error counts, and a random
    identifier of the report itself. No names, paths, file contents or identifiers of the user
    or the machine. */
namespace UsageReport
{
/** Counts of available, not removed projects per stored source format. */
using ProjectCounts = std::map<juce::String, std::int64_t>;

struct About
{
    juce::String appVersion, os, arch, uiLang;
    /** The developer marker file exists. */
    bool dev = false;
};

/** This build on this system, with the interface language given. */
About thisInstallation (const juce::String& uiLang);

/** "Linux"; "macOS" or "Windows" followed by the major version found in the system name (the
    word alone without a digit); empty for other systems. */
juce::String osLabel (juce::SystemStats::OperatingSystemType type, const juce::String& systemName);

/** ".tonvik-dev" in the user's home folder. */
juce::File devMarker();

/** 0 for counts of 0 or less, otherwise the power of ten at or below the count, at most 10000. */
std::int64_t tier (std::int64_t count);

/** The report, members in the order the service expects (see the source). */
juce::var build (const UsageState& state, const std::optional<ProjectCounts>& projects, const About& about,
                 const juce::String& batchId);

/** A fresh random UUID, dashed, lower case. */
juce::String newBatchId();

/** A deep copy with "dev": true, or without "dev" when false; other values are copied. */
juce::var withDevFlag (const juce::var& report, bool dev);

/** The indented JSON text that is sent. */
juce::String toJson (const juce::var& report);
} // namespace UsageReport
