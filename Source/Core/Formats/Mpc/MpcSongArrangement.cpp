/*
 * Lays out the first song that has steps as clips on a timeline, with one lane per project track.
 * All steps are resolved before any lane is filled, so a song is laid out whole or not at all.
 * Without such a song, or with a step that cannot be resolved, the result carries no children,
 * only the lead sequence and, in the second case, the song's name.
 */
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/MpcConversionSteps.h"

#include <set>

namespace tonvik::mpc
{
namespace
{
// Points into state.withContent, so the result holds only while that vector is unchanged.
const Read* sequenceWithContent (const ConversionState& state, std::int64_t number)
{
    for (const auto& read : state.withContent)
        if (read.number == number)
            return &read;
    return nullptr;
}

/** The step sequences of a song that can be laid out whole, or nothing. */
std::optional<std::vector<const Read*>> stepSequences (const MpcSong& song, const ConversionState& state)
{
    std::vector<const Read*> sequences;
    std::int64_t repeats = 0;
    for (const auto& step : song.steps)
    {
        // Steps count sequences from 0 and reads are numbered from 1: step 0 looks for number 1.
        // The sign is tested first, or an unreadable -1 would look for number 0.
        const auto* read = step.sequence >= 0 ? sequenceWithContent (state, std::int64_t (step.sequence) + 1) : nullptr;
        if (read == nullptr || step.repeat < 1 || ! lengthInBeats (read->sequence))
            return std::nullopt;
        // The limit applies to the sum over the song's steps, as every repeat creates clips of its
        // own.
        repeats += step.repeat;
        if (repeats > maxSongRepeats)
            return std::nullopt;
        sequences.push_back (read);
    }
    return sequences;
}
} // namespace

SongArrangement arrangeSong (const std::vector<MpcSong>& songs, const ConversionState& state, AudioClips& audioClips)
{
    SongArrangement arrangement;
    const MpcSong* playing = nullptr;
    for (const auto& song : songs)
    {
        if (song.steps.empty())
            continue;
        // Later songs with steps are only counted.
        if (playing == nullptr)
            playing = &song;
        else
            ++arrangement.moreSongs;
    }

    if (playing == nullptr)
    {
        if (! state.withContent.empty())
            arrangement.lead = &state.withContent.front();
        else if (! state.allRead.empty())
            arrangement.lead = &state.allRead.front();
        return arrangement;
    }

    // Looked up in allRead, not withContent, so a song that is refused below can still have a
    // lead.
    const auto leadNumber = std::int64_t (playing->steps.front().sequence) + 1;
    for (const auto& read : state.allRead)
        if (read.number == leadNumber)
            arrangement.lead = &read;

    const auto sequences = stepSequences (*playing, state);
    if (! sequences)
    {
        arrangement.unreadableSong = playing->name;
        return arrangement;
    }

    // One lane per entry of state.tracks. trackIndices maps a sequence's own track position to its
    // lane, so different sequences can add clips to the same lane.
    std::vector<std::vector<XmlNode>> lanes (state.tracks.size());
    double position = 0.0;
    for (std::size_t s = 0; s < sequences->size(); ++s)
    {
        const auto& read = *(*sequences)[s];
        const auto& sequence = read.sequence;
        // There is a length here, because stepSequences refuses a song with a sequence that has
        // none.
        const auto length = *lengthInBeats (sequence);
        // Made once for all the tracks of the sequence: a number's shortest text is dear.
        const auto lengthText = beatText (length);
        for (std::int32_t r = 0; r < playing->steps[s].repeat; ++r)
        {
            const auto positionText = beatText (position);
            for (std::size_t t = 0; t < sequence.tracks.size(); ++t)
            {
                const auto& track = sequence.tracks[t];
                const auto index = read.trackIndices[t];
                if (! track.isAudio)
                {
                    // The notes are pushed, not listed: a braced list would copy them twice.
                    auto clip = xmlElement ("Clip", { { "time", positionText }, { "duration", lengthText }, { "name", read.name } });
                    clip.children.push_back (read.notes[t]);
                    lanes[index].push_back (std::move (clip));
                }
                else
                {
                    for (const auto& clip : track.audioClips)
                        lanes[index].push_back (audioClips.clip (clip, position, sequence.division, state.clipTempo (sequence), state.trackIds[index], {}));
                }
            }
            // Steps of 8 beats played twice and then 4 beats once start at 0, 8 and 16, and
            // `position` ends at 20.
            position += length;
        }
    }

    auto lanesElement = xmlElement ("Lanes");
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (! lanes[i].empty())
            lanesElement.children.push_back (xmlElement ("Clips", { { "track", state.trackIds[i] } }, std::move (lanes[i])));
    arrangement.children.push_back (std::move (lanesElement));

    std::set<std::string> stepTempos;
    // A sequence without a tempo adds "?", so it counts as different from one with a known tempo.
    for (const auto* read : *sequences)
        stepTempos.insert (tempoLabel (read->sequence));
    // The song's own "True" comes first: it yields a finding and no automation element, even when
    // the steps' tempos differ.
    if (playing->tempoIgnore == "True")
        arrangement.tempoIgnore.push_back ({ tonvik::finding ("mpc_song_tempoignore_ungeprueft"), "Song " + playing->name, 1 });
    else if (stepTempos.size() >= 2 && ! state.master.on)
        arrangement.children.push_back (xmlElement ("TempoAutomation"));
    return arrangement;
}
} // namespace tonvik::mpc
