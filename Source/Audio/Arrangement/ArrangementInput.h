#pragma once

#include "Audio/Midi/InstrumentChoice.h"
#include "Core/Analysis/Notes/UsedClipCurve.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Clip.h"
#include "Core/Music/TempoChange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** What an arrangement (or a scene) is played from. Plain values: built on the message
    thread, then moved whole into a playback request for the preparation thread. */
namespace tonvikAudio
{
/** One clip of a track: a note clip with its sounding notes and curves, or an audio clip
    with its model clip and the text that finds its loaded sample. */
struct ArrangementClipInput
{
    /** Database id of the clip; 0 for audio clips added by the preparation. */
    std::int64_t clipId = 0;

    /** Length in ticks (960 per beat) when known, else 0. */
    std::int64_t lengthTicks = 0;

    /** Empty when the clip has no name. */
    std::string name;

    /** Position on the timeline, in `timeUnit` ("beats" or "seconds"). */
    std::optional<std::string> time;
    std::optional<std::string> timeUnit;

    /** Ticks from the clip's start, each with its per-note expressions. */
    std::vector<tonvik::UsedNote> notes;

    /** Point ticks from the clip's start. */
    std::vector<tonvik::UsedClipCurve> curves;

    /** "false" (or "0") for a switched-off clip. */
    std::optional<std::string> enable;

    /** The clip stands for an audio clip loaded by the preparation. */
    bool isAudio = false;

    /** The model clip of an audio clip; empty otherwise. */
    tonvik::Clip clip;

    /** For an audio clip: the decimal index of its loaded audio clip; empty otherwise. */
    std::string sample;
};

/** One arrangement lane. */
struct ArrangementTrackInput
{
    /** Handed on to the track programme unchanged. */
    std::string key;
    std::string name;
    InstrumentChoice instrument;
    std::vector<ArrangementClipInput> clips;

    /** The track's clips are played; a caller may clear it to leave the track out. */
    bool sounds = true;
};

struct ArrangementInput
{
    /** One per lane, in lane order; the index is the track index of the programme. */
    std::vector<ArrangementTrackInput> tracks;

    /** The project's tempo, beats per minute as text. */
    std::string tempo;

    /** The tempo changes during the arrangement. */
    bool tempoVaries = false;

    /** The stored tempo and time-signature changes. */
    std::vector<tonvik::TempoChange> tempoChanges;

    /** The map built from `tempoChanges` is valid and comes from the current calculation. */
    bool tempoMapValid = false;
};
} // namespace tonvikAudio
