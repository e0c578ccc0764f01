/*
 * Builders for export sound projects and their tracks, with fixed texts and ids so that tests can
 * name what they expect.
 */
#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"

namespace tonvik::test
{
inline ExportSoundTrack soundTrack (std::int64_t id, const juce::String& name, bool playable = true,
                                    ExportPreviewKind kind = ExportPreviewKind::trackNotes)
{
    // The fields depend on each other: a reason is set just for a track that is not playable, and
    // the picture label and the 12 notes just for `trackNotes`. `runsHere` stays true even when
    // `playable` is false.
    ExportSoundTrack track;
    track.id = id;
    track.name = name;
    track.playable = playable;
    track.previewKind = kind;
    track.reason = playable ? juce::String() : juce::String ("The plugin is not installed");
    track.pictureLabel = kind == ExportPreviewKind::trackNotes ? "First 8 bars" : "";
    track.formatLabel = "VST3";
    track.runsHere = true;
    track.noteCount = kind == ExportPreviewKind::trackNotes ? 12 : 0;
    return track;
}

inline ExportSoundProject soundProject (std::int64_t id, const juce::String& name, std::vector<ExportSoundTrack> tracks)
{
    ExportSoundProject project;
    project.id = id;
    project.name = name;
    project.dawText = "Ableton Live 11";
    project.format = "ableton";
    project.tracks = std::move (tracks);
    // Has to come after the move, and reads the project's own list because `tracks` has been moved
    // from.
    project.hasTracks = ! project.tracks.empty();
    return project;
}

/** Three projects: a track word that only "Night Drive" has, and a project named after it. */
inline std::vector<ExportSoundProject> soundProjects()
{
    // The tens digit of a track id is its project's id. "Arp" is the one track that cannot play,
    // and "Keys" the one with demo notes.
    return { soundProject (1, "Night Drive", { soundTrack (11, "Bass"), soundTrack (12, "Warm Pad Layer") }),
             soundProject (2, "Pad Sketches", { soundTrack (21, "Lead"), soundTrack (22, "Arp", false) }),
             soundProject (3, "Demo Song", { soundTrack (31, "Keys", true, ExportPreviewKind::demoNotes) }) };
}
} // namespace tonvik::test
