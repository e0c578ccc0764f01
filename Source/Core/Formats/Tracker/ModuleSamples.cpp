/*
 * Chooses a format's reader by the library's type name, and holds the stateless tuning, loop and
 * PCM-choice helpers that readers share.
 */
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>
#include <cmath>

namespace tonvik::tracker
{
ModuleSamples readModuleSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape,
                                 PcmWanted wanted, std::uint32_t number)
{
    if (bytes == nullptr)
        return {};
    if (shape.type == "mod" || shape.type == "stk")
        return readModSamples (bytes, length, shape, wanted, number);
    if (shape.type == "s3m")
        return readS3mSamples (bytes, length, shape, wanted, number);
    if (shape.type == "xm")
        return readXmSamples (bytes, length, shape, wanted, number);
    if (shape.type == "it")
        return readItSamples (bytes, length, shape, wanted, number);
    if (shape.type == "mtm")
        return readMtmSamples (bytes, length, shape, wanted, number);
    if (shape.type == "mt2")
        return readMt2Samples (bytes, length, shape, wanted, number);
    if (shape.type == "med")
        return readMedSamples (bytes, length, shape, wanted, number);
    // An unknown type leaves `read` false, which tells it apart from a module that was read but
    // has no samples.
    return {};
}

std::uint32_t transposedRate (std::int32_t transpose, std::int32_t finetune)
{
    // 1536 is 12 semitones of 128 steps, so transpose 12 with finetune 0 doubles 8363 to 16726.
    const auto rate = 8363.0 * std::pow (2.0, (transpose * 128.0 + finetune) / 1536.0);
    return static_cast<std::uint32_t> (std::lround (rate));
}

void setSampleLoop (SampleSlot& slot, std::uint64_t start, std::uint64_t end, bool on)
{
    // Needs slot.frames set beforehand: with 100 frames, 40 to 120 becomes 40 to 100, while a
    // start of 100 turns the loop off.
    end = std::min (end, slot.frames);
    slot.hasLoop = on && end > start;
    slot.loopStart = slot.hasLoop ? start : 0;
    slot.loopEnd = slot.hasLoop ? end : 0;
}

bool pcmWantedFor (PcmWanted wanted, std::uint32_t asked, std::uint32_t number)
{
    // `asked` counts only for PcmWanted::one.
    return wanted == PcmWanted::all || (wanted == PcmWanted::one && asked == number);
}
} // namespace tonvik::tracker
