/*
 * Translates between the project page and arrangement playback. One function builds the tracks and
 * clips to play, one merges saved settings over each lane's defaults, and one turns a lane's
 * controls back into a row to save. The lane index ties them together: entry i of the tracks,
 * choices, ids and controls belongs to lane i.
 */
#include "Audio/Arrangement/ArrangementPageInput.h"

#include "Audio/Midi/InstrumentGuess.h"

#include <unordered_map>

namespace tonvikAudio
{
ArrangementInput arrangementPlayInput (const ProjectViewModel& model, const std::vector<InstrumentChoice>& choices,
                                       const std::string& tempo, bool tempoVaries,
                                       const std::vector<tonvik::TempoChange>& tempoChanges, bool tempoMapValid)
{
    ArrangementInput input;
    input.tempo = tempo;
    input.tempoVaries = tempoVaries;
    input.tempoChanges = tempoChanges;
    input.tempoMapValid = tempoMapValid;

    const auto& lanes = model.arrangement().lanes;
    input.tracks.reserve (lanes.size());
    // A lane without clips gets a track too, because playClip.lane is used directly as the track
    // index further down.
    for (std::size_t i = 0; i < lanes.size(); ++i)
    {
        ArrangementTrackInput track;
        track.name = lanes[i].name.toStdString();
        // Lanes past the end of the choices keep the track's default instrument.
        if (i < choices.size())
            track.instrument = choices[i];
        input.tracks.push_back (std::move (track));
    }

    for (const auto& playClip : model.arrangementPlayClips())
    {
        // The page builds every play clip on one of its lanes; a stray one is not played.
        if (playClip.lane < 0 || static_cast<std::size_t> (playClip.lane) >= input.tracks.size())
            continue;

        ArrangementClipInput clip;
        clip.clipId = playClip.clipId;
        clip.name = playClip.name.value_or (std::string());
        clip.time = playClip.time;
        clip.timeUnit = playClip.timeUnit;
        if (playClip.disabled)
            clip.enable = "false";

        const bool notesKnown = model.playbackNotes (clip.clipId, clip.notes, clip.lengthTicks);
        // Expressions replace the plain notes instead of adding to them, so no note is played
        // twice.
        if (auto expressions = model.playbackExpressions (clip.clipId))
        {
            clip.notes = std::move (expressions->notes);
            clip.curves = std::move (expressions->curves);
        }

        // This test has to follow the expressions, since a clip with no notes may still have
        // curves and must then stay.
        if (notesKnown && clip.notes.empty() && clip.curves.empty())
            continue;

        input.tracks[static_cast<std::size_t> (playClip.lane)].clips.push_back (std::move (clip));
    }
    return input;
}

std::vector<ArrangementTrackControl> loadArrangementControls (TonvikDatabase& database, const juce::String& projectUid,
                                                              const std::vector<TrackLaneView>& lanes,
                                                              const std::vector<std::string>& laneIds, juce::String& error)
{
    std::vector<UserTrackSettings::Row> rows;
    error = UserTrackSettings::load (database, projectUid, rows);

    // The map points into rows, so rows must not change while the map is in use.
    std::unordered_map<std::string, const UserTrackSettings::Row*> byTrack;
    for (const auto& row : rows)
        byTrack.emplace (row.trackDawId, &row); // the first row of an id counts

    std::vector<ArrangementTrackControl> controls;
    controls.reserve (lanes.size());
    for (std::size_t i = 0; i < lanes.size(); ++i)
    {
        const auto& lane = lanes[i];
        ArrangementTrackControl control;
        control.muted = lane.mutedInProject;
        control.parent = lane.parentLane;
        const auto guess = instrumentFromNames ({}, lane.name.toStdString());
        // Kind 0 is Auto and carries the guess; below, 1 stands for drums and 2 for a program.
        control.instrument = { 0, 0, guess.kind, guess.program };

        const auto found = i < laneIds.size() ? byTrack.find (laneIds[i]) : byTrack.end();
        if (found != byTrack.end())
        {
            const auto& row = *found->second;
            // A saved false counts as well: it unmutes a lane that the project mutes, while no
            // value leaves the project's mute.
            if (row.muted)
                control.muted = *row.muted;
            control.solo = row.solo.value_or (false);
            control.gain = row.volume ? static_cast<float> (*row.volume) : 1.0f;
            if (row.instrumentKind == "drums")
            {
                control.instrument = { 1, 0, 0, 0 };
                control.instrumentSaved = true;
            }
            else if (row.instrumentKind == "program" && row.instrumentProgram)
            {
                // A row that says program but holds no number falls through both branches and
                // keeps the guess.
                control.instrument = { 2, *row.instrumentProgram, 0, 0 };
                control.instrumentSaved = true;
            }
        }
        controls.push_back (control);
    }
    return controls;
}

UserTrackSettings::Row arrangementTrackSettings (const std::string& laneId, const ArrangementTrackControl& control,
                                                 bool mutedInProject)
{
    UserTrackSettings::Row row;
    row.trackDawId = laneId;
    if (control.gain < 1.0f)
        row.volume = control.gain;
    // Both directions are stored: a lane muted in the project and unmuted by the user is saved as
    // false, which loadArrangementControls applies over the project's mute.
    if (control.muted != mutedInProject)
        row.muted = control.muted;
    if (control.solo)
        row.solo = true;
    // Auto writes no instrument, so the guess is made afresh from the lane's name at the next
    // load.
    if (control.instrument.kind == 1)
        row.instrumentKind = "drums";
    else if (control.instrument.kind == 2)
    {
        row.instrumentKind = "program";
        row.instrumentProgram = control.instrument.program;
    }
    return row;
}
} // namespace tonvikAudio
