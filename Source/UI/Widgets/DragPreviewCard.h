#pragma once

#include "Core/Music/NotePictureView.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What the picture under the pointer shows while a prepared file is dragged out. */
struct DragPreviewData
{
    /** The file's name. */
    juce::String title;
    /** A short text in an outlined pill, for example "MIDI" or "WAV". */
    juce::String badge;
    /** A line of details; may be empty. */
    juce::String detail;
    /** The clip's notes; empty when none. */
    NotePictureView notes;
    /** The sample's waveform; empty when none. Notes win when both are given. */
    std::vector<WavePoint> wave;
};

/** Draws the card at twice its shown size, so it is sharp on high-density screens: 368 by 184
    pixels with a picture, 368 by 80 without, at scale 2. Pure drawing. */
juce::ScaledImage paintDragPreviewCard (const DragPreviewData&);
