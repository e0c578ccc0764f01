#pragma once

#include "Core/Music/Note.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The statement that picks the clip: ?1 the track's id, ?2 the project's, ?3 the clip's or 0. */
extern const char* const exportSoundNoteClipSql;

/** Appends the notes of the track's first outer clip that holds notes, itself or through inner
    clips (or of the track's `clipId` when set): its own notes, then those of its inner clips
    depth first, times as stored. `loopLength` becomes the clip's loop length (loop end minus
    loop start), else its duration, else nothing; `loopUnit` the clip's time unit or "beats".
    Either may be null. True also when the track has no note clip; false when the library
    cannot be read. */
bool readExportSoundClipNotes (TonvikDatabase& database, const SoundSourceProject& project, const SoundSourceTrack& track,
                               std::vector<Note>& notes, std::optional<double>* loopLength, std::string* loopUnit);
} // namespace tonvik
