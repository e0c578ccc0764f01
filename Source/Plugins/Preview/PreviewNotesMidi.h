#pragma once

#include "Plugins/Preview/PreviewNotes.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace tonvik
{
/** Writes the phrase as a MIDI file of type 1 with 960 ticks per quarter note: the tempo, then
    each note on channel 1, at least one tick long. Replaces the target only once the whole file
    is written. False for a tempo that is not a positive number, or when writing fails. */
bool writePreviewNotesMidi (const juce::File& file, const std::vector<PreviewNote>& notes, double tempo);
} // namespace tonvik
