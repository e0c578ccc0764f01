/*
 * Builds Plugins tab rows and table data in which a test names only the values it cares about. A
 * DAW device starts as an ordinary plugin row and then has its differing fields overwritten, so a
 * change to the plugin defaults reaches both kinds.
 */
#pragma once

#include "ViewModel/Project/PluginsTabRows.h"

namespace tonvik::test
{
/** A device row of the Plugins tab with what a case needs; the rest as the view model's defaults. */
inline PluginRowView pluginRow (const juce::String& name, const juce::String& status, const juce::String& group,
                                const juce::String& track = "Lead", bool onTrack = true)
{
    PluginRowView row;
    row.name = name;
    row.vendor = "Maker " + name;
    row.vendorSource = "The project file names the maker.";
    row.kind = "Effect";
    row.format = "VST3";
    row.track = track;
    // Off a track only this name is blank; track and trackKey keep the text.
    row.trackName = onTrack ? track : juce::String();
    row.status = status;
    row.group = group;
    row.trackKey = track;
    row.onTrack = onTrack;
    return row;
}

inline PluginRowView dawDevice (const juce::String& name, const juce::String& format, const juce::String& group,
                                const juce::String& track = "Lead")
{
    auto row = pluginRow (name, "DAW device", group, track);
    row.format = format;
    row.builtIn = true;
    row.vendor = "Ableton";
    return row;
}

inline PluginsTabData tabDataOf (std::vector<PluginRowView> rows)
{
    PluginsTabData data;
    // The count must be taken before the move below, which leaves rows without dependable
    // contents.
    data.deviceCount = (std::int32_t) rows.size();
    data.rows = std::move (rows);
    return data;
}
} // namespace tonvik::test
