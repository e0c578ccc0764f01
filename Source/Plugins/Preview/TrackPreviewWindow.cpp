/*
 * Reads a project's timing and a track's clip notes from the library and combines them into the
 * window that previews use.
 */
#include "Plugins/Preview/TrackPreviewWindow.h"

#include "Plugins/ExportSounds/ExportSoundClipNotes.h"
#include "Plugins/ExportSounds/ExportSoundState.h"

namespace tonvik
{
bool readTrackPreviewWindow (TonvikDatabase& database, const SoundSourceProject& project, const SoundSourceTrack& track,
                             std::string& tempo, PreviewNotesWindowResult& window)
{
    std::string storedTempo, numerator, denominator, unit = "beats";
    std::vector<Note> notes;
    std::optional<double> loopLength;
    // Both readers fill locals, so a failure in either leaves the caller's values as they were.
    if (! readExportSoundProjectTiming (database, project.id, storedTempo, numerator, denominator)
        || ! readExportSoundClipNotes (database, project, track, notes, &loopLength, &unit))
        return false;
    window = previewNotesWindow (notes, storedTempo, numerator, denominator, loopLength, unit);
    // Moved last, because the windowing above still reads `storedTempo`.
    tempo = std::move (storedTempo);
    return true;
}
} // namespace tonvik
