/*
 * Builds the chord as raw MIDI events in time order: bank select (controllers 0 and 32) and
 * program change come first, so the notes sound on that program.
 */
#include "Audio/Players/TestTone.h"

namespace tonvikAudio
{
std::shared_ptr<const ClipProgramme> buildTestTone()
{
    auto tone = std::make_shared<ClipProgramme>();
    tone->events = {
        { 0.0, 0xB0, 0, 0 },
        { 0.0, 0xB0, 32, 0 },
        { 0.0, 0xC0, 0, 0 },
        { 0.0, 0x90, 60, 100 },
        { 0.0, 0x90, 64, 100 },
        { 0.0, 0x90, 67, 100 },
        { 1.0, 0x80, 60, 0 },
        { 1.0, 0x80, 64, 0 },
        { 1.0, 0x80, 67, 0 },
    };
    tone->lengthSeconds = 1.0;
    tone->noteCount = 3;
    return tone;
}
} // namespace tonvikAudio
