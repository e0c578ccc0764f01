#include "Library/Places/TonvikPaths.h"

TonvikPaths::TonvikPaths() : dataFolder (defaultDataFolder()) {}

TonvikPaths::TonvikPaths (const juce::File& folder) : dataFolder (folder) {}

juce::File TonvikPaths::defaultDataFolder()
{
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and must be ignored.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    if (fromEnvironment.startsWithChar ('/'))
        return juce::File (fromEnvironment).getChildFile ("Tonvik");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".local/share/Tonvik");
}
