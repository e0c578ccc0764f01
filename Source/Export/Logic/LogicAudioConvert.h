#pragma once

#include "Library/Places/ExportFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

/** Resamples the source to a 24-bit WAV file at `sampleRate`; a half-written file is deleted.
    `other` also when the source cannot be read. */
ExportFile::Failure writeLogicWav (const juce::File& source, double sampleRate, const juce::File& destination, juce::AudioFormatManager& formats);
