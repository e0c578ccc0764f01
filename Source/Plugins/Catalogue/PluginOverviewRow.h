#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** Whether a plugin of the Plugins main tab is installed on this computer. The names are also
    the words under which the status filter is stored. */
enum class PluginOverviewStatus : std::int32_t
{
    unknown = 0,
    installed = 1,
    /** Installed, but only in a format the projects do not use. */
    otherFormat = 2,
    missing = 3,
    /** Installed in its own format for some uses, missing for others. */
    partly = 4
};

/** One project that uses a plugin of the overview. */
struct PluginOverviewProject
{
    /** The project's source format key. */
    juce::String format;
    juce::String name;
    /** Absent when the project has no usable date. */
    std::optional<std::int32_t> year;
    /** Empty when not known. */
    juce::String uid;
    /** The application version that wrote the project; may be empty. */
    juce::String version;
    std::int64_t projectId = 0;
};

/** One plugin of the Plugins main tab: a plain value, copied freely. */
struct PluginOverviewRow
{
    /** Unique per plugin: the row's identity. */
    juce::String key;
    juce::String name;
    /** Empty when unknown. */
    juce::String maker;
    /** A subtype key ("reverb", "synthesizer", ...), empty when not known. */
    juce::String subtype;
    /** The formats the projects use ("VST3", "AU", ...). */
    juce::StringArray formats;
    std::int32_t projectCount = 0;
    std::int32_t trackCount = 0;
    /** Projects whose use of the plugin could not be checked. */
    std::int32_t uncheckedProjectCount = 0;
    /** Year of the newest project that uses the plugin. */
    std::optional<std::int32_t> newestYear;
    PluginOverviewStatus status = PluginOverviewStatus::unknown;
    /** The formats installed on this computer. */
    juce::StringArray installedFormats;
    /** When the installed plugin file was made, milliseconds since 1970. */
    std::optional<std::int64_t> installedAt;
    bool isInstrument = false;
    bool isEffect = false;
    /** No other plugin identity carries this name. */
    bool uniqueName = true;
    /** Names of installed plugins with a similar name. */
    juce::StringArray similarInstalled;
    /** Paths of the installed plugin files. */
    juce::StringArray pluginFiles;
    std::vector<PluginOverviewProject> projects;
};

/** What the controller hands the Plugins main tab after counting. */
struct PluginOverviewState
{
    /** Counting still runs. */
    bool counting = false;
    /** Shown in the empty table when not empty, e.g. why counting failed. */
    juce::String message;
    /** Library projects the rows were counted over. */
    std::int32_t libraryProjectCount = 0;
    std::vector<PluginOverviewRow> rows;
};
