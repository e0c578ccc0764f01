#pragma once

#include "Scan/Samples/SampleStream.h"

#include <cstdint>
#include <functional>

namespace tonvikAudio
{
/** One audio section as the arrangement's audio mix plays it: where it sounds, which part of
    its file, and how to open that file. Its speed ratio is (sourceEnd - sourceStart) /
    (end - start), source seconds per timeline second. */
struct ArrangementAudioSourceSection
{
    /** Track index; the sections of one track share one ring. */
    std::int32_t track = 0;

    /** Timeline span, seconds from the arrangement start. */
    double start = 0.0;
    double end = 0.0;

    /** Span inside the audio file, seconds. */
    double sourceStart = 0.0;
    double sourceEnd = 0.0;

    /** Resample (pitch follows speed) rather than time-stretch. */
    bool repitch = false;

    /** The audio lives inside a project or archive file: it is read forward only from its
        beginning, and skipped by reading and discarding. */
    bool embedded = false;

    /** Opens the audio; called on the mix thread each time the section (re)starts. A result
        without a stream means it cannot be read. */
    std::function<tonvik::SampleStream()> open;
};
} // namespace tonvikAudio
