#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <string>

namespace tonvik
{
/** The notes of the track's clip as its previews, renders and drags take them: `tempo` becomes
    the project's stored tempo text and `window` the notes windowed at the stored timing. False,
    with both unchanged, when the library cannot give the project's timing or the notes. */
bool readTrackPreviewWindow (TonvikDatabase& database, const SoundSourceProject& project, const SoundSourceTrack& track,
                             std::string& tempo, PreviewNotesWindowResult& window);
} // namespace tonvik
