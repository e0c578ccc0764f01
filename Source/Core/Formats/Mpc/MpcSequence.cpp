/*
 * Builds a sequence from the event lists of a file's track chunks. The first chunk sets tempo,
 * signature and length; each later one is read with its own note list, while the counters of
 * unusable events add up in the shared sequence.
 */
#include "Core/Formats/Mpc/MpcSequence.h"

#include "Core/Formats/Mpc/MpcSequenceEvents.h"

namespace tonvik::mpc
{
namespace
{
struct NoteList
{
    std::vector<Note> notes;

    void add (std::uint32_t tick, std::int32_t length, std::int32_t key, std::int32_t velocity)
    {
        notes.push_back ({ tick, length, key, velocity });
    }
};
} // namespace

Sequence readSequence (const SxqFile& file)
{
    Sequence sequence;
    sequence.division = file.division;
    events::HeadReading head;
    if (! file.tracks.empty())
        for (const auto& event : file.tracks.front())
            head.event (event);
    // Also runs for a file without chunks, which then has its length marked unknown.
    head.finish (sequence);

    for (std::size_t i = 1; i < file.tracks.size(); ++i)
    {
        NoteList kept;
        events::TrackReading<NoteList> reading (sequence, kept);
        for (const auto& event : file.tracks[i])
            reading.event (event);
        bool notesKept = false;
        if (auto track = reading.finish (notesKept))
        {
            // Notes gathered from a chunk that turns out to be an audio track are dropped here.
            if (notesKept)
                track->notes = std::move (kept.notes);
            sequence.tracks.push_back (std::move (*track));
        }
    }
    return sequence;
}

std::optional<double> lengthInBeats (const Sequence& sequence)
{
    if (! sequence.bars || ! sequence.numerator || ! sequence.denominator)
        return std::nullopt;
    // Two bars of 6/8 give 6 × 2 × 4 / 8 = 6 quarter-note beats.
    return static_cast<double> (*sequence.numerator) * *sequence.bars * 4.0 / *sequence.denominator;
}
} // namespace tonvik::mpc
