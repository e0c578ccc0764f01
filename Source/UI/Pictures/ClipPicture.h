#pragma once

#include "Core/Music/NotePictureView.h"
#include "UI/Motion/BarMotion.h"
#include "ViewModel/Pictures/WavePicture.h"
#include "ViewModel/Pictures/WaveSlice.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/** Stateless painters of waveforms and note pictures. Message thread, inside a paint; the
    animation comes in as a BarMotion (may be null) and the clock `now` in seconds. */
namespace ClipPicture
{
/** The pixel column of a fraction of the area's width, clamped into the area. */
int xAt (juce::Rectangle<int> area, double fraction);

/** The fraction of the width at column x (the inverse of xAt); 0 for areas below 2 px. */
double fractionAt (juce::Rectangle<int> area, int x);

/** 1 / peak, at most 16, for a positive peak; 1 otherwise. */
float pictureGain (float peak);

/** One column per pixel from each point's min to max, in one colour. */
void paintWaveform (juce::Graphics&, juce::Rectangle<int> area, const std::vector<WavePoint>& points, juce::Colour colour);

/** As the plain waveform, each column coloured from `colour` towards `brightColour` by the
    smoothed brightness (high against low band share) of its point. */
void paintWaveform (juce::Graphics&, juce::Rectangle<int> area, const std::vector<WavePoint>& points,
                    juce::Colour colour, juce::Colour brightColour);

/** Bars every 3 px coloured by brightness (from `colour` towards `brightColour`). With a
    motion, passed bars light up, bounce and fade; without one, bars left of `playhead` (a
    fraction of the file) show as played. `shownFraction` is the share of the file that the
    points cover; `gain` scales the sample values. */
void paintWaveformBars (juce::Graphics&, juce::Rectangle<int> area, const std::vector<WavePoint>& points,
                        juce::Colour colour, juce::Colour brightColour, const BarMotion* motion,
                        std::optional<double> playhead, double now, double shownFraction, float gain);

/** The loudness envelope of a picture, scaled by pictureGain of its peak: over the whole area
    without slices (null), else each slice over its part of the area from its part of the
    file (nothing then when the picture's length is unknown). */
void paintLoudness (juce::Graphics&, juce::Rectangle<int> area, const WavePicture& picture,
                    const std::vector<WaveSlice>* slices, juce::Colour colour);

/** The file fraction that a clip position (fraction of the clip) plays through the first
    slice holding it; nothing without a known length or when no slice holds it. */
std::optional<double> sampleFractionAt (const WavePicture& picture, const std::vector<WaveSlice>& slices,
                                        double clipPosition);

/** The inverse: the clip position at which a file fraction is played by the first slice
    holding it; nothing when no slice holds it. */
std::optional<double> clipFractionAt (const WavePicture& picture, const std::vector<WaveSlice>& slices,
                                      double fileFraction);

/** Extra half-height in pixels of a struck note; never negative, 0 without a level. */
int noteGrow (std::optional<float> level, double age);

/** The note area (4 px in at top and bottom) with its pitch rows, beat and bar lines. */
void paintNoteGrid (juce::Graphics&, juce::Rectangle<int> area, const NotePictureView&);

/** The note boxes, at least 2 px each and moved inside the area rather than cut. */
void paintNotes (juce::Graphics&, juce::Rectangle<int> area, const std::vector<NoteBoxView>& notes,
                 juce::Colour colour, const BarMotion* motion, double now);

/** A 1-px accent line at the fraction. */
void paintPlayhead (juce::Graphics&, juce::Rectangle<int> area, double fraction);

/** Grid, then notes, then the playhead when one is given. */
void paintNotePicture (juce::Graphics&, juce::Rectangle<int> area, const NotePictureView&, juce::Colour colour,
                       std::optional<double> playhead, const BarMotion* motion, double now);
} // namespace ClipPicture
