#pragma once

#include "Core/Analysis/Sound/SimilarityFeatures.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The melody steps, start gaps and bar-by-bar chord roots of the notes. Chords need the key's
    tonic and are left out for drums, as is the melody. Bars follow the time signature texts,
    or 3840 ticks without a usable one. Reasons: "fehler" (a negative start or duration, a
    pitch outside 0 to 127), "keine_noten" (nothing of positive length), "mehr als 1000
    Merkmale" (a list longer than 1000). */
Value<SimilarityFeatures> similarityFeatures (const std::vector<UsedNote>& notes,
                                              const std::optional<std::string>& timeSigNumerator,
                                              const std::optional<std::string>& timeSigDenominator,
                                              std::optional<std::int32_t> keyTonic,
                                              bool drums);

/** How alike two clips play, 0 to 1: melody, rhythm and, when both have at least four chord
    entries, chords; the rhythm alone when either clip is marked rhythm-only. */
float similarityScore (const SimilarityFeatures& a, const SimilarityFeatures& b,
                       bool rhythmOnlyA, bool rhythmOnlyB);

/** Whether the score of this pair came from the rhythm alone. */
bool similarityRhythmOnly (bool rhythmOnlyA, bool rhythmOnlyB) noexcept;

/** Twice the longest common subsequence over the summed lengths; 0 when either is empty. */
float compareMelodyIntervals (const std::vector<std::int8_t>& a, const std::vector<std::int8_t>& b);
float compareChordDegrees (const std::vector<std::int8_t>& a, const std::vector<std::int8_t>& b);

/** Correlation of the common part of two gap lists, 0 to 1, scaled by the length ratio;
    two constant lists compare by their means. 0 when either is empty. */
float compareRhythmOnsets (const std::vector<float>& a, const std::vector<float>& b);
} // namespace tonvik
