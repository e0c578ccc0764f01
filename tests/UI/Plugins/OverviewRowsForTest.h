#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <TonvikBinaryData.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace tonvik::test
{
/** Milliseconds since 1970 of local noon on a day, as an installation time. */
inline std::int64_t localNoon (int year, int month = 6, int day = 15)
{
    return juce::Time (year, month - 1, day, 12, 0).toMilliseconds();
}

/** An overview row with what a case needs; formats default to VST3. */
inline PluginOverviewRow overviewRow (const juce::String& key, const juce::String& maker = {},
                                      PluginOverviewStatus status = PluginOverviewStatus::installed, int projects = 1)
{
    PluginOverviewRow row;
    row.key = key;
    row.name = key;
    row.maker = maker;
    row.status = status;
    row.projectCount = projects;
    row.formats = { "VST3" };
    return row;
}

inline PluginOverviewState stateOf (std::vector<PluginOverviewRow> rows, int libraryProjects = 10, bool counting = false)
{
    PluginOverviewState state;
    state.counting = counting;
    state.libraryProjectCount = libraryProjects;
    state.rows = std::move (rows);
    return state;
}

/** The interface in German while it lives, from the translation the program ships. */
struct ScopedGerman
{
    ScopedGerman()
    {
        int size = 0;
        const char* data = TonvikBinary::getNamedResource ("de_txt", size);
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 (data, size), false));
    }
    ~ScopedGerman() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
} // namespace tonvik::test
