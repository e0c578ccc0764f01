#pragma once

#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "UI/Widgets/DragPreviewCard.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** What the card under the pointer shows for a file being dragged out: its name, format, a
    line of facts and its notes or waveform. Reads the file where it must; message thread. */
namespace DragPreview
{
/** The extension in capitals without dots, "MID" shown as "MIDI". */
juce::String formatForFile (const juce::File& file);

/** The value with that many decimals; "2.0" loses its ".0" (2.5 stays). */
juce::String numberText (double value, int decimals);

/** An audio file: duration, rate and bit depth, with the waveform given; a ".mid" file: its
    notes read back into a picture, its one tempo and its duration. */
DragPreviewData fromFile (const juce::File& file, const std::vector<WavePoint>& wave);

/** A MIDI file just written from known notes: the picture and the facts come from the notes,
    not from the file. */
DragPreviewData fromMidiData (const juce::File& file, const std::vector<tonvik::UsedNote>& notes,
                              std::int64_t lengthTicks, std::optional<double> tempo);

/** One box per thumbnail note, at least 12 pitch rows, one beat as a fraction of the clip. */
NotePictureView notePictureFromThumbnail (const tonvik::NoteThumbnail& thumbnail, std::int64_t lengthTicks);
} // namespace DragPreview
