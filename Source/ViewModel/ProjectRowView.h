#pragma once

#include "ViewModel/Pictures/MiniArrangementView.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One project as the library table, tree, version groups and other list-shaped screens show
    it: every cell text formatted once per load. A plain value; the preview picture is shared,
    never copied. */
struct ProjectRowView
{
    /** Stable across re-reads: the key of favourites, selection, versions and previews. */
    juce::String uid;
    /** The DAW format key as stored ("ableton", "logic", ...). */
    juce::String sourceFormat;
    juce::String nameText;
    /** The user's own name for the project; empty when none. */
    juce::String displayName;
    /** Parent folders that tell equally named projects apart, outermost first, joined by "/";
        empty for a unique name. */
    juce::String folderHint;
    /** The path as the Name cell's tooltip shows it. */
    juce::String pathText;
    /** The path for file work, folder hints and version order. */
    juce::String path;
    juce::String masterText;
    juce::String tempoText;
    juce::String timeSignatureText;
    juce::String dateText;
    juce::String dateTooltip;
    juce::String dawText;
    juce::String versionText;
    juce::String keyText;
    juce::String keyTooltip;
    /** The Content cell's two lines. */
    juce::String contentText;
    juce::String contentDetail;
    juce::String pluginsText;
    /** Follows pluginsText for missing plugins; empty when none. */
    juce::String pluginsMissingText;
    juce::String pluginsTooltip;
    bool pluginCountKnown = false;
    juce::String samplesText;
    juce::String midiText;
    bool hasMissingSamples = false;
    /** The project file exists. */
    bool available = true;
    bool removed = false;
    bool favorite = false;
    bool tempoUnknown = false;
    bool tempoAutomated = false;
    /** Milliseconds since 1970; 0 = never opened here. */
    std::int64_t lastOpenedAt = 0;

    // The master fields are filled on copies by the master file look-up.
    bool masterFound = false;
    bool masterMissing = false;
    /** The Master cell shows the arrangement preview instead of a master file. */
    bool previewShown = false;
    juce::String previewText;
    /** Empty on the model's rows; the table puts the playback status of a playing preview
        into the copy it paints. */
    juce::String previewDetail;
    /** Null when none. */
    SharedMiniArrangement previewPicture;
    std::vector<WavePoint> masterWave;
    juce::String masterWaveReason;

    /** The project file's modification time, milliseconds since 1970. */
    std::int64_t sourceModified = 0;

    // Version groups, set on copies by the version grouping.
    /** On a lead row: the number of older versions. */
    std::int32_t olderVersionCount = 0;
    /** An older version shown under its lead row. */
    bool isOlderVersion = false;
    /** On a lead row: its older versions are shown. */
    bool versionGroupOpen = false;
    /** 0 outside a group. */
    std::int64_t versionGroupId = 0;
};
