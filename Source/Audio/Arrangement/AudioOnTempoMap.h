#pragma once

#include "Audio/Players/PlayProgramme.h"
#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Music/Clip.h"
#include "Core/Music/TempoMap.h"

#include <optional>
#include <vector>

/** Placing the analysed sections of an audio clip on a timeline whose tempo changes: audio
    measured in beats follows the map, audio measured in seconds keeps its length. */
namespace tonvikAudio
{
/** The clip's content unit (its own, else its timeline's) is "beats". */
bool audioFollowsBeats (const tonvik::Clip& clip);

/** The one tempo at which the clip, starting at `startBeat`, covers on the map exactly the
    span it covers there: beats over seconds of its length (its duration, else its play
    span). Nothing without a positive length, on an invalid map, or for a result that is not
    a positive finite number. */
std::optional<double> averageBpmOverClip (const tonvik::Clip& clip, double startBeat, const tonvik::TempoMap& tempoMap);

/** Appends `section` (analysed at `bpm`) as timeline sections copied from `base`: one piece
    at its own length when the clip does not follow beats; otherwise one piece per stretch
    between tempo changes, each at its own speed, whose spans join exactly. Appends nothing
    for a section of no length on the beat grid. */
void appendSectionOnTempoMap (std::vector<ArrangementAudioSection>& out, const ArrangementAudioSection& base,
                              const tonvik::AudioSection& section, bool followsBeats, double clipStartBeat, double bpm,
                              const tonvik::TempoMap& tempoMap);
} // namespace tonvikAudio
