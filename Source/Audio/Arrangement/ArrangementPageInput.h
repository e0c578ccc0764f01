#pragma once

#include "Audio/Arrangement/ArrangementInput.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Writing/UserTrackSettings.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <string>
#include <vector>

/** Playing the Arrangement tab starts from what the project page holds: the arrangement
    input of its note clips, and the user's saved controls per lane. Message thread. */
namespace tonvikAudio
{
/** The controls of one lane of the Arrangement tab. */
struct ArrangementTrackControl
{
    bool muted = false;
    bool solo = false;

    /** The user saved an instrument for the track. */
    bool instrumentSaved = false;

    /** Track volume 0 to 1. */
    float gain = 1.0f;

    /** Lane of the enclosing folder track, -1 for a top-level track. */
    std::int32_t parent = -1;

    /** The saved choice, or Auto with the guess from the lane's name. */
    InstrumentChoice instrument;

    bool operator== (const ArrangementTrackControl&) const = default;
};

/** One track per lane (named, sounding, played with the choice at its index or Auto without
    a guess) holding the page's playable clips in page order: their positions, switched-off
    state and sounding notes, expressions and curves. A clip the page holds notes for but
    that has neither notes nor curves is left out; one it holds no notes for (an audio clip,
    a clip without stored notes) is kept, for the preparation to fill or the build to count. */
ArrangementInput arrangementPlayInput (const ProjectViewModel& model, const std::vector<InstrumentChoice>& choices,
                                       const std::string& tempo, bool tempoVaries,
                                       const std::vector<tonvik::TempoChange>& tempoChanges, bool tempoMapValid);

/** One control per lane from the user's saved track settings of the project (`projectUid`),
    matched by the lane's track DAW id in `laneIds`: saved mute, solo, volume and instrument
    over the lane's own mute, no solo, full volume and the guess from its name. A failed read
    leaves every lane at its defaults and its text in `error` (empty on success). */
std::vector<ArrangementTrackControl> loadArrangementControls (TonvikDatabase& database, const juce::String& projectUid,
                                                              const std::vector<TrackLaneView>& lanes,
                                                              const std::vector<std::string>& laneIds, juce::String& error);
/** The saved track settings row of a lane (`laneId`): only what differs from the project's
    defaults (a volume below 1, a mute other than the project's own, solo on, a drum kit or a
    program), so that an untouched control follows the project again when it is read anew. */
UserTrackSettings::Row arrangementTrackSettings (const std::string& laneId, const ArrangementTrackControl& control,
                                                 bool mutedInProject);
} // namespace tonvikAudio
