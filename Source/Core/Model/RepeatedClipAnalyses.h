#pragma once

#include "Core/Analysis/ClipNames.h"
#include "Core/Analysis/UsedNote.h"
#include "Core/Model/ClipAnalysis.h"
#include "Core/Model/Project.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tonvik::tomodel
{
/** Everything a clip's note analyses read, besides the project's time signature. */
struct NoteAnalysisInput
{
    const std::vector<UsedNote>& notes;
    std::int64_t usedTicks = 0;

    /** Whether the clip gets labels, and the names they are taken from. */
    bool labelled = false;
    const ClipNames& labelNames;

    /** Where all the names come from, the key analyses' names too: the clip's own name and its
        track (null when it has none) with the track's folders. Two clips on the same track with
        the same name have the same names. */
    const Clip& clip;
    const Track* track = nullptr;
};

/** The clips of one project already analysed, found again by their input: a pattern placed many
    times, or a duplicated clip, is analysed once. A clip is only found for an input equal in
    every field, each velocity in its stored form; the hash alone decides nothing. Holds no
    notes or names: it compares with the notes the earlier clip's analysis keeps, and with the
    earlier clip's name and track. */
class RepeatedClipAnalyses
{
public:
    /** The index in `analyses` of an earlier clip added for exactly `input`; else none, and the
        clip at `index` is added for it. That clip's analysis, at `index` before the next call,
        must keep `input.notes` as its used notes and `input.usedTicks` as its used ticks; its
        clip and track must stay where they are while this lives. */
    std::optional<std::size_t> findOrAdd (const NoteAnalysisInput& input, std::size_t index,
                                          const std::vector<ClipAnalysis>& analyses);

private:
    struct Entry
    {
        std::size_t index = 0;
        bool labelled = false;
        const Clip* clip = nullptr;
        const Track* track = nullptr;
    };

    std::unordered_multimap<std::uint64_t, Entry> entries;
};
} // namespace tonvik::tomodel
