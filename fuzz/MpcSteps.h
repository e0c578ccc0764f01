#pragma once

// The steps both MPC targets take after reading: sample answers that differ by path, and the
// conversion, its sample key ranges, the project check and the model conversion.

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstdlib>
#include <string>

namespace fuzzing
{
/** Found with a header, found without one, or missing, by the length of the path. */
inline tonvik::SampleFile mpcSampleAnswer (const std::string& path)
{
    switch (path.size() % 3)
    {
        case 0: return { true, tonvik::AudioHeader { "wav", "pcm", 48000 + path.size(), 2, 48000, 16 } };
        case 1: return { true, std::nullopt };
        default: return {};
    }
}

/** A conversion must give a project without error and whole key ranges; the check and model must not crash. */
inline void checkMpcConversion (const tonvik::MpcConversion& conversion, const char* projectPath)
{
    if (! conversion.project || ! conversion.error.empty())
        std::abort();
    for (const auto& sample : conversion.instrumentSamples)
        if (sample.keyLow.has_value() != sample.keyHigh.has_value() || (sample.keyLow && *sample.keyLow > *sample.keyHigh))
            std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { projectPath, "mpc", "00", 0, 0 });
}
} // namespace fuzzing
