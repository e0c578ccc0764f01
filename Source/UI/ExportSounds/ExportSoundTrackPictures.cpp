/*
 * Turns a project's matched tracks into labelled pictures with a preview kind each. The project's
 * timing is read once, then each track's notes are read, cut to a preview window and drawn from
 * the window's beat notes. The caller must pair results with tracks by trackId, because skipped
 * tracks make the list shorter than project.tracks.
 */
#include "UI/ExportSounds/ExportSoundTrackPictures.h"

#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/ExportSoundClipNotes.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "ViewModel/PatternPictures.h"

std::vector<ExportSoundTrackPicture> exportSoundTrackPictures (const juce::File& databaseFile, const tonvik::SoundSourceProject& project)
{
    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
        return {};
    std::string tempo, numerator, denominator;
    if (! tonvik::readExportSoundProjectTiming (database, project.id, tempo, numerator, denominator))
        return {};

    std::vector<ExportSoundTrackPicture> pictures;
    for (const auto& track : project.tracks)
    {
        if (! track.matched)
            continue;
        std::vector<tonvik::Note> notes;
        if (! tonvik::readExportSoundClipNotes (database, project, track, notes, nullptr, nullptr))
            continue;

        ExportSoundTrackPicture picture;
        picture.trackId = track.id;
        const auto window = tonvik::previewNotesWindow (notes, tempo, numerator, denominator, std::nullopt, "beats");
        // The window is tested and not the notes read, so a track whose notes all fall outside it
        // also gets the demo phrase.
        if (! window.notes.empty())
        {
            // The eight-bar cut wins when both flags are set. ExportSoundTrackRow::showDragGrips()
            // compares this label with the same translated text, so change both together.
            picture.label = window.cutAtEightBars ? TRANS ("First 8 bars") : window.truncated ? TRANS ("Shortened") : juce::String();
            picture.picture = patternPicture (window.beatNotes);
            picture.previewKind = ExportPreviewKind::trackNotes;
        }
        else
        {
            // The demo phrase passes through the same window and can be shortened too, which gives
            // "Demo notes, Shortened".
            const auto demo = tonvik::previewNotesWindow (tonvik::demoPhrase(), tempo, "4", "4", std::nullopt, "beats");
            picture.label = TRANS ("Demo notes") + (demo.truncated ? ", " + TRANS ("Shortened") : juce::String());
            picture.picture = demoPhrasePicture (demo.beatNotes, demo.lastNoteEnd, tempo);
            picture.previewKind = ExportPreviewKind::demoNotes;
        }
        pictures.push_back (std::move (picture));
    }
    return pictures;
}
