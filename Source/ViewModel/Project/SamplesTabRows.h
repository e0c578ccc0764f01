#pragma once

#include "ViewModel/CellView.h"
#include "ViewModel/Pictures/WavePicture.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

/** One row of the Samples tab: a sample file the project uses, found or missing. */
struct SampleRowView
{
    /** The sample's file name. */
    juce::String name;
    /** By column: name, length, tempo, key, tracks, uses. */
    std::array<CellView, 6> cells;
    /** Empty until the waveform probe has answered. */
    std::vector<WavePoint> wavePoints;
    /** Null until the waveform probe has answered. */
    SharedWavePicture wavePicture;
    CellView waveCell;
    bool playable = false;
    bool draggable = false;
    CellView playCell;
    CellView dragCell;
    /** The sample id as decimal text; for a missing sample "missing:" and the expected path. */
    juce::String uid;
    bool missing = false;
    /** "sample folder", "ambiguous", "chosen by you", "same folder", or empty. */
    juce::String originLabel;
    bool ambiguous = false;
    bool canLocate = false;
    juce::String locateNote;
    /** Same-named files in the sample folders when 2 or more, else 0. */
    std::int32_t candidateCount = 0;
    bool hasChoice = false;
    bool choiceRule = false;
};
