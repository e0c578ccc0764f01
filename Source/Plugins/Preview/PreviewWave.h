#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tonvik
{
/** The loudest sample of the first two channels of a WAV file in decibels (-120 for digital
    silence), or nothing when the file cannot be read or holds no samples. */
std::optional<double> previewWavePeakDb (const juce::File& wavFile);
} // namespace tonvik
