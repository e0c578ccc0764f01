#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tonvik
{
/** All arguments as texts decoded from UTF-8, the program path first. */
juce::StringArray lookArguments (int argc, const char* const* argv);

/** What the plugin argument names. */
enum class LookPluginKind
{
    audioUnit,
    vst3,
    clap,
    /** No file of that path exists. */
    missing,
    /** A file that is neither a VST3 nor a CLAP bundle. */
    unknown
};

/** An Audio Unit identifier begins with "AudioUnit:" (in this letter case); anything else is a
    path, whose ending counts in any letter case. */
LookPluginKind lookPluginKind (const juce::String& argument);

/** The settings file of the second argument: none for "-". */
std::optional<juce::File> lookSettingsFile (const juce::String& argument);

/** Keeps the helper out of the task bar and menus. On X11 its windows already have no task bar
    entry, so there is nothing to do. */
void prepareLookProcess();
} // namespace tonvik
