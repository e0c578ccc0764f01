#pragma once

#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik
{
/** What writing one clip as a MIDI file gave: the file, or why not, and what did not fit. */
struct ClipMidiResult
{
    /** Empty when nothing was written. */
    juce::File file;
    /** Empty on success; plain English, never translated. */
    juce::String error;
    /** The file could not be written because the disk (or the user's share of it) is full. */
    bool diskFull = false;
    std::int32_t notesSkipped = 0;
    /** Written with velocity 64. */
    std::int32_t notesWithoutVelocity = 0;
    /** Curve points outside the clip plus curve values that could not be converted. */
    std::int32_t curveValuesLeftOut = 0;
    /** Curves left out whole. */
    std::int32_t curvesLeftOut = 0;
    /** Notes whose per-note expressions the file cannot carry. */
    std::int32_t expressionNotesLeftOut = 0;
    /** 1 when no usable expressions were given, so the clip's curves are unknown. */
    std::int32_t unknownChannelCurves = 0;
};

/** The clip's ticks per quarter note, which the file keeps unchanged. */
inline constexpr int clipMidiTicksPerQuarter = 960;

/** Writes what one clip plays as a type 1 Standard MIDI File with one track: its used notes
    (ticks from the clip start), a tempo event when `tempo` is above 0, and the clip's curves
    when `expressions` hold one entry per note. The file is `target` when given (a name that
    does not exist yet), else the title's safe name with ".mid" in `folder`, replacing an
    earlier file. No state; any thread. */
ClipMidiResult exportClipMidi (const juce::File& folder, const juce::String& title,
                               const std::vector<UsedNote>& notes, std::int64_t lengthTicks,
                               std::optional<double> tempo, const juce::File& target,
                               const std::optional<UsedExpressions>& expressions);

/** The file name a clip title gives: only letters, digits, blank, "_", "-" and "." kept,
    made safe for every system, "clip" when nothing is left, then ".mid". */
juce::String clipMidiFileName (const juce::String& title);
} // namespace tonvik
