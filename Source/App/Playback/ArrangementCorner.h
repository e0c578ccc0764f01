#pragma once

#include "Audio/Midi/InstrumentGuess.h"
#include "Audio/Players/PlayProgramme.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>

/** The texts of the Arrangement tab's corner: the clock, the note under the play button on
    what cannot sound, the tempo the arrangement plays at, and the names of what each lane
    left on Auto plays with. Pure; every text is translated. */
namespace ArrangementCorner
{
/** "M:SS" below an hour, else "H:MM:SS", of whole seconds; a negative or unusable time
    reads "0:00". */
juce::String clockText (double seconds);

/** The one line on the tempo the arrangement plays at, or empty when it plays at the
    project's own tempo. `tempoDefaulted` says the prepared programme fell back to 120 BPM. */
juce::String tempoLine (bool tempoAutomated, bool tempoMapValid, bool tempoDefaulted);

/** The master strip's tooltip while it stands in with the arrangement preview: the preview's
    line, then the tempo line when there is one. */
juce::String previewTooltip (const juce::String& tempoLine);

/** What the user reads for a failure code of the playback: "Arrangement cannot play" and,
    for a known code, the reason on a second line. */
juce::String failureNote (const juce::String& code);

/** What went into the note of a playback that did not fail. */
struct Silence
{
    /** The prepared programme's counters. */
    tonvikAudio::ArrangementCounters counters;
    /** Audio files the mix could not read. */
    std::int32_t audioFailures = 0;
    /** Stretched clips that did not fit the stretcher's budget. */
    std::int32_t tooManyStretched = 0;
};

/** How many clips are not heard; a guessed position still sounds and is not counted. */
std::int32_t silentClips (const Silence& silence);

/** The note's lines joined by new lines: how many clips are silent, each reason with its
    count, then the tempo line; empty when everything sounds as stored. */
juce::String note (const Silence& silence, const juce::String& tempoLine);

/** The label and tooltip of a lane left on Auto, for what its guess resolved to. */
std::pair<juce::String, juce::String> autoLabel (const tonvikAudio::ArrangementAutoInstrument& instrument);
} // namespace ArrangementCorner
