#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** One project in the list of the projects that use a plugin. */
struct PluginProjectListRow
{
    juce::String projectName;
    /** The project's source format key. */
    juce::String dawKey;
    /** Where the project file was when it was read. */
    juce::String path;
    std::optional<std::int32_t> year;
    juce::StringArray trackNames;
};
