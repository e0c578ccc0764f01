#pragma once

#include "Core/Analysis/Names/ClipNames.h"
#include "Core/Analysis/Notes/NoteJudge.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Model/ClipAnalysis.h"
#include "Core/Model/Project.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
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

/** What the clips analysed before give a clip. */
struct EarlierAnalyses
{
    /** An earlier clip of an input equal in every field: all its note analyses serve. */
    std::optional<std::size_t> same;

    /** Else an earlier clip of the same notes and used ticks under other names or labelling:
        the analyses of the notes alone serve. */
    std::optional<std::size_t> sameNotes;

    /** Unless `same`, the judgement of these notes, shared by every clip that plays them: empty
        until a clip judges them and puts it here. Valid while the RepeatedClipAnalyses lives. */
    std::optional<noteJudge::NoteVerdict>* verdict = nullptr;
};

/** The clips of one project already analysed, found again by their input: a pattern placed many
    times, or a duplicated clip, is analysed once, and the same notes under other names have
    their notes judged once. A clip is only found for notes equal in every field, each velocity
    in its stored form; the hash alone decides nothing. Holds no notes or names: it compares
    with the notes the earlier clip's analysis keeps, and with the earlier clip's name and track. */
class RepeatedClipAnalyses
{
public:
    /** What earlier clips give `input`; unless it is `same`, the clip at `index` is added for
        it. That clip's analysis, at `index` before the next call, must keep `input.notes` as its
        used notes and `input.usedTicks` as its used ticks; its clip and track must stay where
        they are while this lives. */
    EarlierAnalyses findOrAdd (const NoteAnalysisInput& input, std::size_t index, const std::vector<ClipAnalysis>& analyses);

private:
    /** The hash of the notes `notes`, kept by the analysis at `index`, made once for a list
        that many clips share. */
    std::uint64_t listHashOf (const std::vector<UsedNote>& notes, std::size_t index, const std::vector<ClipAnalysis>& analyses);

    /** Enters the clip at `index` under the hashes of its input, as the first of its notes. */
    void addHashed (std::size_t index, bool labelled, const Clip& clip, const Track* track,
                    std::optional<noteJudge::NoteVerdict>* verdict, const std::vector<ClipAnalysis>& analyses);

    /** Fewest notes of a clip whose hashing waits for a second clip of as many notes: below it
        hashing costs less than the wait. */
    static constexpr std::size_t fewestNotesHashedLater = 64;

    /** The first clip of a number of notes and used ticks, entered under no hash while no other
        clip shares these: the notes of most long clips are never hashed. */
    struct Unhashed
    {
        std::size_t index = 0;
        bool labelled = false;
        const Clip* clip = nullptr;
        const Track* track = nullptr;
        std::optional<noteJudge::NoteVerdict>* verdict = nullptr;
    };

    struct SizeKey
    {
        std::size_t operator() (const std::pair<std::int64_t, std::size_t>& key) const noexcept
        {
            return std::hash<std::int64_t>() (key.first) * 31 + key.second;
        }
    };

    /** By used ticks and number of notes, which equal notes share: the one clip of each so far
        while it is alone, else nothing, as its kind is then hashed. */
    std::unordered_map<std::pair<std::int64_t, std::size_t>, std::optional<Unhashed>, SizeKey> bySize;

    struct ListHash
    {
        std::size_t index = 0; ///< the analysis that keeps the list
        std::uint64_t hash = 0;
    };

    struct Entry
    {
        std::size_t index = 0;
        bool labelled = false;
        const Clip* clip = nullptr;
        const Track* track = nullptr;
    };

    struct NotesEntry
    {
        std::size_t index = 0;
        std::optional<noteJudge::NoteVerdict>* verdict = nullptr;
    };

    /** By the hash of the whole input. */
    std::unordered_multimap<std::uint64_t, Entry> entries;

    /** The first clip of each list of notes and used ticks, by their hash. */
    std::unordered_multimap<std::uint64_t, NotesEntry> firstOfNotes;

    /** By the address of a list of notes met before. */
    std::unordered_map<const std::vector<UsedNote>*, ListHash> hashOfList;

    /** A deque, as the verdicts are handed out by address. */
    std::deque<std::optional<noteJudge::NoteVerdict>> verdicts;
};
} // namespace tonvik::tomodel
