/*
 * Turns the helper's command line into the values that main works with: decoded texts, a plugin
 * kind and an optional settings file.
 */
#include "Look/LookArguments.h"

namespace tonvik
{
juce::StringArray lookArguments (int argc, const char* const* argv)
{
    juce::StringArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return arguments;
}

LookPluginKind lookPluginKind (const juce::String& argument)
{
    // Tested before the path check, because such an identifier is no absolute path and would come
    // out as missing.
    if (argument.startsWith ("AudioUnit:"))
        return LookPluginKind::audioUnit;
    // A relative path would name a file beside wherever the helper was started: only full paths.
    if (! juce::File::isAbsolutePath (argument))
        return LookPluginKind::missing;
    const juce::File file (argument);
    if (! file.exists())
        return LookPluginKind::missing;
    if (file.hasFileExtension (".clap"))
        return LookPluginKind::clap;
    if (file.hasFileExtension (".vst3"))
        return LookPluginKind::vst3;
    return LookPluginKind::unknown;
}

std::optional<juce::File> lookSettingsFile (const juce::String& argument)
{
    if (argument == "-")
        return std::nullopt;
    // A relative path gives an empty File, not nullopt, so the caller still sees that settings
    // were asked for.
    return juce::File::isAbsolutePath (argument) ? juce::File (argument) : juce::File();
}

void prepareLookProcess() {}
} // namespace tonvik
