#pragma once

#include "Core/Analysis/Names/LabelFound.h"
#include "Core/Analysis/Sound/SimilarityFeatures.h"
#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Data/SharedList.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The analysed values of one outer clip. */
struct ClipAnalysis
{
    Value<std::int64_t> noteCount;

    /** Lowest and highest MIDI note number; stored together with one reason. */
    Value<std::int32_t> pitchLow;
    Value<std::int32_t> pitchHigh;

    /** Key text, e.g. "C# minor". */
    Value<std::string> key;

    /** One bit per key the notes fit: tonic 0 to 11, plus 12 for minor. */
    Value<std::int64_t> keyFits;

    Value<std::string> fingerprint;

    /** Ticks (960 per beat) that the clip really plays. */
    Value<std::int64_t> usedTicks;

    Value<SharedList<UsedNote>> usedNotes;

    /** When known, holds exactly as many per-note entries as `usedNotes`. */
    Value<UsedExpressions> usedExpressions;

    Value<SimilarityFeatures> similarity;
    Value<std::vector<LabelFound>> labels;

    bool operator== (const ClipAnalysis&) const = default;
};
} // namespace tonvik
