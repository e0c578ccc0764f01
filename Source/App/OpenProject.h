#pragma once

#include "Scan/Samples/WaveformProbe.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/** What the open project's players and drags read (filled when a project opens). */
struct OpenProject
{
    juce::String uid;
    bool loaded = false;
    std::int64_t rowId = 0;
    juce::String tempoText;
    bool tempoAutomated = false;
    /** Where the ruler ends, in ticks at 960 per beat; 0 without clips. */
    std::int64_t arrangementEndTicks = 0;
    /** Sample key to its waveform request, for playback and drags. */
    std::map<juce::String, tonvik::WaveformProbe::Request> waveformRequests;
};
