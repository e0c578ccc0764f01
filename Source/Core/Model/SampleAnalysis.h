#pragma once

#include "Core/Analysis/Names/LabelFound.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The analysed values of one distinct audio path of a project. */
struct SampleAnalysis
{
    /** Beats per minute from the file name; origin filename. */
    Value<double> tempoFromName = Value<double>::none ("nicht gerechnet");

    /** Key text from the file name; origin filename. */
    Value<std::string> keyFromName = Value<std::string>::none ("nicht gerechnet");

    /** From the audio file header; the three are stored with the reason of `headerDuration`. */
    Value<double> headerDuration = Value<double>::none ("nicht gerechnet");
    Value<std::int32_t> headerChannels = Value<std::int32_t>::none ("nicht gerechnet");
    Value<std::int32_t> headerSampleRate = Value<std::int32_t>::none ("nicht gerechnet");

    std::vector<LabelFound> labels;

    bool operator== (const SampleAnalysis&) const = default;
};
} // namespace tonvik
