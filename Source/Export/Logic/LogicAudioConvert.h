#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

/** Resamples the source to a 24-bit WAV file at `sampleRate`; a half-written file is deleted. */
bool writeLogicWav (const juce::File& source, double sampleRate, const juce::File& destination, juce::AudioFormatManager& formats);
