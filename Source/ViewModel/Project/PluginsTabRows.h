#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One plugin or DAW device of the open project. */
struct PluginRowView
{
    juce::String name;
    /** The maker, or "unknown". */
    juce::String vendor;
    /** Where the maker comes from; empty for an unlisted source. */
    juce::String vendorSource;
    /** "Instrument", "Effect", "MIDI effect" or "unknown". */
    juce::String kind;
    juce::String format;
    /** Where the device sits. */
    juce::String track;
    /** The device's track as the arrangement names it, without the container; empty for a
        device on no track. */
    juce::String trackName;
    /** The install status. */
    juce::String status;
    /** The device's group number as decimal text. */
    juce::String group;
    /** The track's DAW id when stored, else its name: one key a track, named or not. */
    juce::String trackKey;
    /** 1 the stored settings can be read, 2 they cannot, 0 not known. */
    std::int32_t presetState = 0;
    juce::StringArray files;
    /** Why the install state is unknown (0 to 3). */
    std::int32_t unknownReason = 0;
    /** 0 when none is stored. */
    std::int32_t slot = 0;
    bool builtIn = false;
    bool onTrack = false;
};

/** What the Plugins tab shows. */
struct PluginsTabData
{
    /** In the stored device order. */
    std::vector<PluginRowView> rows;
    /** Plugins and DAW devices. */
    std::int32_t deviceCount = 0;
    std::int32_t missingDeviceCount = 0;
    /** Plugins of which every device is missing. */
    std::int32_t missingPluginCount = 0;
    /** Plugins with at least one device that is not a DAW device. */
    std::int32_t pluginCount = 0;
};
