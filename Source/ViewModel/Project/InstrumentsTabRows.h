#pragma once

#include "ViewModel/CellView.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One pad of an instrument: one sample, or one key range of a multisample. */
struct InstrumentPadView
{
    std::int64_t sampleId = 0;
    /** The key range shared by all uses of the pad; empty when they have none or differ. */
    juce::String keys;
    juce::String name;
    juce::String tooltip;
    std::vector<WavePoint> wavePoints;
    CellView waveCell;
    bool playable = false;
    bool draggable = false;
    bool missing = false;
    /** Instrument uses merged into the pad. */
    std::int32_t useCount = 0;
};

/** One instrument device on one track. */
struct InstrumentGroupView
{
    juce::String trackText;
    juce::String deviceText;
    juce::String countText;
    std::vector<InstrumentPadView> pads;
};

/** The Instruments tab. */
struct InstrumentsData
{
    /** By the smallest position among their uses. */
    std::vector<InstrumentGroupView> groups;
};
