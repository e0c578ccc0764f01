#pragma once

#include <juce_core/juce_core.h>

/** Where the program keeps its library, log, caches and markers.

    The data folder is $XDG_DATA_HOME/Tonvik, or ~/.local/share/Tonvik when that variable
    is unset, empty or not an absolute path. Nothing is created on disk here; the users of
    the folder create what they need.
*/
struct TonvikPaths
{
    /** The data folder of the current user. */
    TonvikPaths();

    /** Any folder, taken unchanged (tests and tools use their own). */
    explicit TonvikPaths (const juce::File& folder);

    /** The user's data folder as the desktop's base-directory rules give it. */
    static juce::File defaultDataFolder();

    juce::File dataFolder;
};
