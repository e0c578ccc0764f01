#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace tonvik::test
{
/** The small library of the view tests, stored by the fixture script with tonvik-scan. */
struct ViewLibrary
{
    juce::File database;
    /** By the project's folder and name ("Dub/Dub Techno 2"). */
    std::map<juce::String, juce::String> uids;
    /** Empty when the library was made. */
    juce::String error;
};

/** Runs the fixture script into a fresh folder. */
ViewLibrary makeViewLibrary (const char* scanTool, const char* script);
} // namespace tonvik::test
