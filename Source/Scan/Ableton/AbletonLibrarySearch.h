#pragma once

#include "Core/Formats/Ableton/Samples/AbletonLibraries.h"

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** The Ableton libraries of the Live version named in a set's "Creator" text, from Live's
    preferences in the user's home folder and the applications folder. Live keeps both only on
    macOS; where neither folder exists, both libraries are empty. */
tonvik::AbletonLibraries findAbletonLibraries (const std::string& creator);

/** The same search below the given folders. The User Library is the one named by the newest
    "Live <major>.*" preferences folder; the Core Library is taken only when exactly one
    installed application of that major version has one. Nothing on disk is looked at when the
    creator names no major version; nothing here fails. */
tonvik::AbletonLibraries findAbletonLibraries (const std::string& creator, const juce::File& preferencesFolder,
                                               const juce::File& applicationsFolder);
} // namespace ProjectScan
