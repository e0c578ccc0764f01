#pragma once

#include "Core/Formats/Ableton/FindingCounts.h"
#include "Core/Formats/Ableton/LiveClipFrame.h"
#include "Core/Formats/Ableton/Samples/SampleReference.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace tonvik
{
/** What one audio pass over a set counts, reported as findings at its end. */
struct AudioCounts
{
    std::int32_t warpedClips = 0;
    std::int32_t unwarpedClips = 0;

    /** Unwarped clips whose content time was taken over in seconds. */
    std::int32_t secondsClips = 0;

    /** Unwarped clips whose lengths did not agree with their tempo and pitch. */
    std::int32_t probeRejected = 0;

    std::int32_t pitchCoarseClips = 0;
    std::int32_t pitchFineClips = 0;
    std::int32_t volumeClips = 0;
    std::int32_t audioTakeClips = 0;
    std::int32_t audioFreezeClips = 0;
    std::int32_t referencedClips = 0;
    std::int32_t oldFormClips = 0;
    std::int32_t newFormClips = 0;
    std::int32_t otherFormClips = 0;
    std::int32_t transposeEnvelopes = 0;

    /** Clips that passed the length check. */
    std::int32_t audioNodes = 0;

    std::int32_t slotsWithoutId = 0;

    /** By "WarpMode" value. */
    FindingCounts warpModes;

    /** The distinct reference signatures, in order of first appearance. */
    std::vector<std::string> referenceShapes;

    /** The same signatures for the look-up; a set of thousands of clips would be quadratic without. */
    std::unordered_set<std::string> knownShapes;

    /** Ids of the set's transposition modulation targets; gathered from `transpositionSource`,
        when that is set, as soon as a clip envelope needs them. */
    std::vector<std::string> transpositionIds;

    /** The set's root, until its transposition ids are gathered: most sets have no clip
        envelope that would need the walk of the whole tree. */
    const XmlNode* transpositionSource = nullptr;

    /** The clip frame counters; `missingNoteAttributes` collects missing audio attributes here. */
    ClipCounts clipCounts;
};

/** Reads one "AudioClip" into a "Clip" element without content and fills `reference` from its
    sample reference and warp data. Warped clips count in beats; an unwarped clip counts in
    seconds only when its loop span agrees with its arrangement span at `tempoText` and its
    pitch (unless `tempoVaries`), and is then repitched by its rate. Appends one
    "sampleverweis" finding per clip that has a length. A refused frame or a clip without a
    positive length comes back as the error. */
ClipResult readAudioClip (const XmlNode& clip, std::uint64_t first, std::uint64_t second, const std::string& location,
                          const std::string& setPath, const std::string& tempoText, bool tempoVaries, AudioCounts& counts,
                          std::vector<ImportFinding>& findings, SampleReference& reference);

/** The distinct "Id" texts of every "TranspositionModulationTarget" at or below `root`, in
    document order, each element before its children. */
std::vector<std::string> transpositionTargetIds (const XmlNode& root);
} // namespace tonvik
