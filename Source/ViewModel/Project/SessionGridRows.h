#pragma once

#include "Core/Music/NotePictureView.h"
#include "ViewModel/CellView.h"
#include "ViewModel/Pictures/WavePicture.h"
#include "ViewModel/Pictures/WaveWindows.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** One column of the session grid: a track that holds scene clips. */
struct SessionTrackView
{
    juce::String name;
    juce::Colour colour { 0xFF7A8494 };
    std::int64_t trackId = 0;
    /** The track's identifier in its DAW project, as stored. */
    std::string dawId;
};

/** One clip in a slot of the session grid. */
struct SessionCellView
{
    /** The grid column, an index into the tracks. */
    std::int32_t trackIndex = 0;
    /** The grid row, an index into the scenes. */
    std::int32_t sceneIndex = 0;
    /** The clip name with its source line as tooltip. */
    CellView clip;
    juce::Colour colour { 0xFF7A8494 };
    /** The slot holds more than one clip. */
    bool sharesSlot = false;
    std::int64_t clipId = 0;
    /** The single sample the clip plays, 0 for none. */
    std::int64_t sampleId = 0;
    bool canPlay = false;
    juce::String playTooltip;
    bool canDrag = false;
    juce::String dragTooltip;
    /** Of MIDI and pattern clips; empty otherwise. */
    NotePictureView notes;
    /** Filled when the sample's waveform arrives. */
    SharedWavePicture wave;
    bool sampleMissing = false;
    std::optional<WaveWindow> window;
};

/** The session view of the open project: scenes by tracks. */
struct SessionData
{
    /** One per scene, in scene order. */
    std::vector<juce::String> sceneNames;
    std::vector<std::int64_t> sceneIds;
    /** The scene has at least one playable, enabled clip. */
    std::vector<bool> sceneCanPlay;
    /** In order of their first clip. */
    std::vector<SessionTrackView> tracks;
    std::vector<SessionCellView> cells;
    /** Scenes at the end that hold no clip; the grid leaves them out. */
    std::int32_t trailingEmptyScenes = 0;
    /** Empty, or the text shown instead of an empty grid. */
    juce::String message;
};
