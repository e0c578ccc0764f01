#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** What a note clip plays, reduced to three short sequences for finding alike clips.
    Each list holds at most 1000 entries. */
struct SimilarityFeatures
{
    /** Semitone steps from each note to the next in start order, -127 to 127; empty for drums. */
    std::vector<std::int8_t> melody;

    /** Beats from each note start to the next; notes that start together give 0. */
    std::vector<float> rhythm;

    /** First: root of the first recognised chord above the key's tonic; then the upward
        steps (0 to 11) between recognised roots. Empty for drums and without a key. */
    std::vector<std::int8_t> chords;

    bool operator== (const SimilarityFeatures&) const = default;
};
} // namespace tonvik
