#pragma once

#include "Core/Music/NotePictureView.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "ViewModel/Pictures/WavePicture.h"
#include "ViewModel/Pictures/WaveSlice.h"
#include "ViewModel/Pictures/WaveWindows.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

/** What a lane holds. */
enum class TrackLaneKind : std::int32_t
{
    /** A track with notes clips. */
    Midi = 0,
    /** A track with audio clips. */
    Audio = 1,
    /** A group or folder track without clips of its own. */
    Folder = 2
};

/** One track of the arrangement. Fields marked as view state are only given their first
    values here; the track column changes them in its own copy. */
struct TrackLaneView
{
    juce::String name;
    /** 0 for a top-level track. */
    std::int32_t depth = 0;
    juce::Colour colour { 0xFF7A8494 };
    /** View state: the current mute, at first the project's. */
    bool muted = false;
    TrackLaneKind kind = TrackLaneKind::Midi;
    /** The nearest earlier lane of smaller depth; -1 for none. */
    std::int32_t parentLane = -1;
    /** The track or one of its ancestors is muted in the project file. */
    bool mutedInProject = false;
    /** View state. */
    bool solo = false;
    /** View state, 0 to 1. */
    float volume = 1.0f;
    /** View state. */
    bool shared = false;
    /** A MIDI lane none of whose clips can sound. */
    bool silent = false;
    /** View state. */
    juce::String instrumentLabel { "Auto" };
    /** View state. */
    juce::String instrumentTooltip;
};

/** One clip placed on a lane. */
struct ClipBarView
{
    std::int64_t clipId = 0;
    /** Index into the lanes. */
    std::int32_t lane = 0;
    std::int64_t startTicks = 0;
    /** 0 or more. */
    std::int64_t lengthTicks = 0;
    /** The stored clip name, else the name made from its track and bars. */
    juce::String name;
    bool nameFromTrack = false;
    juce::Colour colour { 0xFF7A8494 };
    /** The one sample an audio bar plays; 0 for a MIDI bar. */
    std::int64_t sampleId = 0;
    bool canPlay = false;
    juce::String playTooltip;
    bool canDrag = false;
    juce::String dragTooltip;
    NotePictureView notes;
    /** Empty until the sample's waveform arrives. */
    SharedWavePicture wave;
    /** Empty until the wave slices are loaded. */
    std::vector<WaveSlice> slices;
    /** The clip's enable text is "0" or "false". */
    bool disabled = false;
    /** The clip uses a sample whose file is missing. */
    bool sampleMissing = false;
    /** The part of the sample the clip plays, when known. */
    std::optional<WaveWindow> window;
};

/** A clip that cannot be placed, with the reasons. */
struct SkippedClipView
{
    juce::String track;
    juce::String clip;
    juce::String reason;
};

/** One mark of the ruler: a bar start or a whole second. */
struct BarMarkView
{
    std::int64_t ticks = 0;
    juce::String label;
    juce::String tooltip;
    /** Whether the label is drawn; the view decides again for its zoom. */
    bool labelled = false;
};

/** The stretch from one marker to the next (the last to the arrangement's end). */
struct SectionMarkView
{
    std::int64_t startTicks = 0;
    std::int64_t endTicks = 0;
    juce::String name;
    juce::Colour colour { 0xFFA85C00 };
};

/** The arrangement of the open project as its tab shows it; ticks run at 960 per beat. */
struct ArrangementData
{
    /** In display order. */
    std::vector<TrackLaneView> lanes;
    /** By lane, then start. */
    std::vector<ClipBarView> bars;
    /** In clip row order. */
    std::vector<SkippedClipView> skipped;
    /** The ruler: bar starts, or whole seconds. */
    std::vector<BarMarkView> marks;
    /** In time order. */
    std::vector<SectionMarkView> sections;
    /** The largest bar end; 0 without bars. */
    std::int64_t endTicks = 0;
    /** At least one bar exists. */
    bool endKnown = false;
    /** The marks are whole seconds (and there are some). */
    bool secondsRuler = false;
    /** Seconds of the arrangement are exact. */
    bool timeCertain = false;
    /** Ticks of one beat of the time signature when there is a bar grid, else 0. */
    std::int64_t beatTicks = 0;
    /** Why there is no ruler; empty when the ruler has marks. */
    juce::String gridReason;
    /** Why there can be no sections; empty otherwise. */
    juce::String sectionsReason;
    /** Why there is no timeline when the project's content was not read, as its import notes
        say; empty otherwise. */
    juce::String emptyReason;
};

/** One track in display order. */
struct FlattenedTrack
{
    const TonvikQueries::TrackRow* row = nullptr;
    std::int32_t depth = 0;
    /** The track or an ancestor is muted. */
    bool muted = false;
};

/** The tracks in display order: roots and the children of each track sorted by position,
    then id, each child after its parent. A track with no clip in it or below it is left
    out with everything below it, as is a track whose parent chain does not reach a root.
    The pointers point into `tracks`. */
std::vector<FlattenedTrack> flattenTracks (const std::vector<TonvikQueries::TrackRow>& tracks,
                                           const std::unordered_set<std::int64_t>& tracksWithClips);

/** Each flattened track as a lane (kind Midi when it has clips, else Folder), with its
    parent lane. Sets `unreadableColour` when a track's colour text cannot be read. */
std::vector<TrackLaneView> lanesOf (const std::vector<FlattenedTrack>& tracks,
                                    const std::unordered_set<std::int64_t>& tracksWithClips, bool& unreadableColour);

/** The play tooltip of a sample bar or cell: what the sample player plays of it. */
juce::String samplePlayTooltip (bool hasWindow);
