/*
 * Turns sound-source projects into display rows: the outer loop fills one project row, the inner
 * loop its track rows, and both keep the input order. Stored text passes through utf8 on the way.
 * The count in the summary comes from the project's whole track list, so unmatched tracks are
 * counted too. Nothing is kept between calls.
 */
#include "UI/ExportSounds/ExportSoundUiProjects.h"

#include "Library/Database/QueryHelpers.h"
#include "UI/Library/DawFilterBar.h"
#include "ViewModel/CountedText.h"

namespace
{
using QueryHelpers::utf8;

// The match is tested first, so an unmatched track gets no preview even when its noteCount is
// above zero. A matched track with 12 notes gets trackNotes, one with 0 gets demoNotes.
ExportPreviewKind previewKindOf (const tonvik::SoundSourceTrack& track)
{
    if (! track.matched)
        return ExportPreviewKind::none;
    return track.noteCount > 0 ? ExportPreviewKind::trackNotes : ExportPreviewKind::demoNotes;
}
} // namespace

juce::String exportSoundTrackCountText (const juce::String& dawName, int count)
{
    return dawName + ", "
           + countedText (count, "1 track with this plugin", "COUNT tracks with this plugin");
}

std::vector<ExportSoundProject> exportSoundUiProjects (const std::vector<tonvik::SoundSourceProject>& projects)
{
    // Translated once before the loops, so the lookup is not repeated for each track.
    const auto sessionOnly = TRANS ("This track is only in the session view. The sound plays its scene clips one after another.");
    std::vector<ExportSoundProject> rows;
    rows.reserve (projects.size());
    for (const auto& project : projects)
    {
        ExportSoundProject row;
        row.id = project.id;
        row.name = utf8 (project.name);
        row.format = utf8 (project.format);
        row.dawText = DawFilterBar::dawName (row.format);
        row.summary = exportSoundTrackCountText (row.dawText, (int) project.tracks.size());
        row.hasTracks = ! project.tracks.empty();
        row.tempoApproximate = project.tempoApproximate;
        row.tracks.reserve (project.tracks.size());
        for (const auto& track : project.tracks)
        {
            ExportSoundTrack shown;
            shown.id = track.id;
            shown.name = utf8 (track.name);
            shown.noteCount = track.noteCount;
            shown.playable = track.matched;
            shown.reason = utf8 (track.matchReason);
            shown.previewKind = previewKindOf (track);
            if (track.outsideArrangementOnly)
                shown.sessionNote = sessionOnly;
            row.tracks.push_back (std::move (shown));
        }
        rows.push_back (std::move (row));
    }
    return rows;
}
