#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace tonvik
{
/** A readable stream over a sample wherever it lives, or the reason why there is none. */
struct SampleStream
{
    /** Empty on failure. */
    std::unique_ptr<juce::InputStream> stream;

    /** Empty exactly when `stream` is set. */
    std::string error;

    /** True only for MPEG audio taken out of a WAV data chunk: readers that need an exact
        length refuse such a stream, playback reads it. */
    bool lengthUnknown = false;
};
} // namespace tonvik
