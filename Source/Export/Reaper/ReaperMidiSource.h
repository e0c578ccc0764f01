#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/** The lower-case hexadecimal digits of a MIDI byte, at least two. */
std::string hexByte (std::int32_t value);

/** The "<SOURCE MIDI" block of one REAPER item: the notes as note-on and note-off events at 960
    ticks per beat from `startBeat`, closed by an all-notes-off at the end of the last note. A
    note that starts before the item or rounds to no length is left out. Adds one to
    `notesWritten` per note-on; gives the end of the last note in beats to `endBeat` when set. */
std::string makeMidiSource (const std::vector<tonvikExport::Note>& notes, std::int32_t& notesWritten, double* endBeat,
                            double startBeat, bool itemMuted);

/** makeMidiSource appended to `text`, for writers that build one long text. */
void appendMidiSource (std::string& text, std::span<const tonvikExport::Note* const> notes, std::int32_t& notesWritten, double* endBeat,
                       double startBeat, bool itemMuted);
