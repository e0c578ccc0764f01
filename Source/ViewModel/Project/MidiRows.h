#pragma once

#include "Core/Music/NotePictureView.h"
#include "ViewModel/CellView.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** One row of the MIDI tab: a MIDI clip of the project, clips with the same notes counted
    together. */
struct ClipRowView
{
    /** Columns of `cells`. */
    enum Column
    {
        pictureColumn = 0,
        nameColumn,
        trackColumn,
        instrumentColumn,
        keyColumn,
        lengthColumn,
        usesColumn,
        columnCount
    };

    /** The stored clip name, else the name made from its track and bars. */
    juce::String name;
    std::array<CellView, columnCount> cells;
    /** The clip's note picture; empty when there is none. */
    NotePictureView notes;
    std::int64_t clipId = 0;
    std::int64_t trackId = 0;
    /** The clip can be played with its track's instrument plugin. */
    bool pluginPlayable = false;
    /** A plugin preview of this clip is running. */
    bool pluginPreviewing = false;
    /** The track's instrument, or all its instruments joined by ", ". */
    juce::String instrumentName;
    /** Short plugin status such as "Not installed", or the bars the preview plays. */
    juce::String pluginPlayLabel;
    juce::String pluginPlayTooltip;
    /** Empty when no preview runs. */
    juce::String pluginProgress;
    bool canPlay = false;
    juce::String playTooltip;
    bool canDrag = false;
    juce::String dragTooltip;
};
