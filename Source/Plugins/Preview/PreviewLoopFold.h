#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** Rewrites a rendered WAV file as a loop of exactly `loopSeconds`: what sounds past the loop's
    end (the release tail) is mixed back onto its start, and a short file is padded with silence.
    Written as 16-bit through a file beside it. False, with the file as it was, when it cannot be
    read or written or the length is no usable one. */
bool foldPreviewLoop (const juce::File& wavFile, double loopSeconds);
} // namespace tonvik
