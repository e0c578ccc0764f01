#pragma once

#include "Audio/Players/PlayProgramme.h"

#include <memory>

namespace tonvikAudio
{
/** One second of a C major chord (60, 64, 67 at velocity 100) on the first General MIDI
    program, channel 1: what the audio and MIDI settings play to test a device. */
std::shared_ptr<const ClipProgramme> buildTestTone();
} // namespace tonvikAudio
