#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace tonvik
{
/** One note that a render child is to play. */
struct PreviewNote
{
    /** Seconds from the beginning of the render; finite. */
    double start = 0;
    /** Seconds; finite and not negative (0 is allowed). */
    double length = 0;
    /** MIDI note number, 0 to 127. */
    int note = 60;
    /** MIDI velocity, 1 to 127. */
    int velocity = 100;

    bool operator== (const PreviewNote&) const = default;
};

/** The most notes a notes file holds; one more is refused by the writer and the reader. */
inline constexpr std::size_t maxPreviewNotes = 20000;

/** Writes the notes file a render child reads: one line "start length note velocity" per note,
    the times with 17 significant digits (so that they read back exactly), whatever the user's
    locale, each line ended by CR LF; replaced through a file beside it. False, with the file
    untouched, for more than maxPreviewNotes notes or any note out of its range. An empty list
    writes an empty file, which the reader refuses. */
bool writePreviewNotes (const juce::File& file, const std::vector<PreviewNote>& notes);

/** Reads a notes file. True only when every line is a valid note, there is no empty line, at
    most maxPreviewNotes lines and the file is not empty; `notes` is replaced then and left as
    it was otherwise. Lines end at LF; a CR before it counts as white space. */
bool readPreviewNotes (const juce::File& file, std::vector<PreviewNote>& notes);

/** Writes the progress file of a render child: the fraction (0 to 1, six significant digits)
    and CR LF, replacing the whole file. */
bool writeVst3RenderProgress (const juce::File& file, double fraction);

/** The fraction in a progress file, or nothing when the file is missing, being replaced, empty,
    not a number or outside 0 to 1. */
std::optional<double> readVst3RenderProgress (const juce::File& file);
} // namespace tonvik
