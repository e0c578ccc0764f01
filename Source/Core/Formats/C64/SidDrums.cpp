/*
 * Turns notes that begin with noise into General MIDI drum hits, judging the three voices
 * separately. A voice counts as drums when its candidate notes keep landing on two pitches or when
 * noise fills over half of its gated frames; those notes are then rekeyed in place. The voice's
 * unpitched noise hits either join the same list as hi-hats or are only counted as omitted. The
 * counts and lists come from readSidNotes, which has to fill the result first.
 */
#include "Core/Formats/C64/SidDrums.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
constexpr std::size_t leastCandidates = 20;
constexpr std::size_t blockSize = 20;
constexpr int twoPitchPercent = 1400; // two pitches make up 14 of the 20 notes
constexpr std::size_t drumBlockPercent = 70;
constexpr std::size_t leastHiHats = 20;

/** Whether two pitches make up most of the block. */
bool isTwoPitchBlock (const std::vector<const SidNote*>& candidates, std::size_t from)
{
    std::map<std::int32_t, int> counts;
    for (auto i = from; i < from + blockSize; ++i)
        ++counts[candidates[i]->pitch];
    int highest = 0;
    int second = 0;
    for (const auto& [pitch, count] : counts)
    {
        if (count > highest)
        {
            second = highest;
            highest = count;
        }
        else if (count > second)
            second = count;
    }
    return (highest + second) * 100 >= twoPitchPercent;
}

// Only full blocks of 20 are judged, which keeps isTwoPitchBlock inside the list. With 59
// candidates there are two blocks and 19 notes are not looked at; both blocks must pass, since 1 *
// 100 is below 2 * 70.
bool isDrumVoice (const std::vector<const SidNote*>& candidates, const SidNotesResult& result, std::size_t voice)
{
    if (candidates.size() < leastCandidates)
        return false;
    const auto blocks = candidates.size() / blockSize;
    std::size_t twoPitch = 0;
    for (std::size_t b = 0; b < blocks; ++b)
        if (isTwoPitchBlock (candidates, b * blockSize))
            ++twoPitch;
    return twoPitch * 100 >= blocks * drumBlockPercent || result.noiseFrames[voice] * 2 > result.gateFrames[voice];
}
} // namespace

void assignSidDrums (SidNotesResult& result)
{
    for (std::uint32_t v = 0; v < 3; ++v)
    {
        std::vector<const SidNote*> candidates;
        for (const auto& note : result.notes)
            if (note.voice == v && note.noiseByte >= 0)
                candidates.push_back (&note);

        const bool drums = isDrumVoice (candidates, result, v);
        if (drums)
        {
            // A drum voice has at least leastCandidates notes, so front() exists.
            std::int32_t lowest = candidates.front()->noiseByte;
            for (const auto* note : candidates)
                lowest = std::min (lowest, note->noiseByte);
            for (auto& note : result.notes)
                if (note.voice == v && note.noiseByte >= 0)
                {
                    note.pitch = note.noiseByte == lowest ? sidKickKey : sidSnareKey;
                    note.drum = true;
                }
        }

        std::size_t hits = 0;
        for (const auto& hit : result.noiseNotes)
            if (hit.voice == v)
                ++hits;
        if (drums || hits >= leastHiHats)
        {
            // Appending can reallocate result.notes and invalidate the candidate pointers, so it
            // comes after their last use.
            for (const auto& hit : result.noiseNotes)
                if (hit.voice == v)
                    result.notes.push_back ({ v, sidHiHatKey, hit.start, hit.length, hit.noiseByte, true });
        }
        else
            result.noiseOmitted += static_cast<std::int32_t> (hits);
    }

    // A pitched note stays ahead of a hi-hat appended at its start.
    sortSidNotes (result.notes);
}
} // namespace tonvik
