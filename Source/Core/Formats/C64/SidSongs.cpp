/*
 * Runs the songs of a SID file one after another on an emulator and gathers the notes of each,
 * together with findings that say what was lost or guessed. The start song goes first and the rest
 * follow in a ring, drawing on one cycle budget that is split anew before each run. Each run
 * passes through note reading and drum assignment before its song is stored. Findings collect in
 * two maps, one adding up counts per sentence and one listing song numbers per reason, which are
 * merged and sorted at the end.
 */
#include "Core/Formats/C64/SidSongs.h"

#include "Core/Formats/C64/SidDrums.h"

#include <algorithm>
#include <map>
#include <string>

namespace tonvik
{
namespace
{
using Tally = std::map<std::string, std::int64_t>;

// Shared by songs that never ran for want of cycles and songs cut off before a note, so both land
// in one finding.
constexpr const char* limitBeforeNotes = "Songs that reached a run limit before their first note were left out";

// A count of 0 still creates an entry; readSidSongs drops such entries when it builds the
// findings.
void addFinding (Tally& tally, const std::string& sentence, std::int64_t count)
{
    tally[sentence] += count;
}

// A play address of 0 means that the tune installs its own interrupt routine, so there is no
// address to call once per frame.
bool needsWholeMachine (const PsidFile& file) noexcept
{
    return file.isRsid || file.playAddress == 0;
}

bool stoppedEarly (SidStopReason reason) noexcept
{
    switch (reason)
    {
        case SidStopReason::callLimit:
        case SidStopReason::processorStopped:
        case SidStopReason::leftRam:
        case SidStopReason::budgetSpent:
        case SidStopReason::recordingLimit: return true;
        case SidStopReason::timeReached:
        case SidStopReason::loopFound: return false;
    }
    return false;
}

/** Why a song gave no notes, as the sentence that names such songs. */
std::string withoutNotes (SidStopReason reason, const SidNotesResult& notes)
{
    // Limits are tested first: a song cut off by one may have been silent only so far.
    if (reason == SidStopReason::callLimit || reason == SidStopReason::budgetSpent || reason == SidStopReason::recordingLimit)
        return limitBeforeNotes;
    // With no gate frames at all this also holds, so an empty list counts as silence.
    if (std::all_of (notes.gateFrames.begin(), notes.gateFrames.end(), [] (std::int64_t frames) { return frames == 0; }))
        return "Songs that stay silent were left out";
    return "Songs that strike no note were left out";
}

std::string numbersText (const std::vector<int>& numbers)
{
    std::string text;
    for (const auto number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string (number);
    return text;
}
} // namespace

SidSongs readSidSongs (const PsidFile& file, std::uint64_t budget)
{
    SidSongs result;
    const int songs = std::max (file.songs, 1);
    // Clamps the 1-based start song into the file: 0 becomes index 0, and start song 9 of 5
    // becomes index 4.
    result.defaultSong = std::max (std::min (file.songs, file.startSong), 1) - 1;

    Tally tally;
    addFinding (tally, "The notes were transcribed from playback and do not sound like the original", 1);
    addFinding (tally, "The project tempo is unknown", 1);
    if (needsWholeMachine (file))
        addFinding (tally, "The file needs a full C64; Tonvik runs it on a simplified machine, so notes may be wrong or missing", 1);
    if (! file.extraSidAddresses.empty())
        addFinding (tally, "An additional SID chip was not read", static_cast<std::int64_t> (file.extraSidAddresses.size()));

    // Songs without notes are named, not counted: the user looks for the tune by its number.
    std::map<std::string, std::vector<int>> unplayed;
    for (int next = 0; next < songs; ++next)
    {
        // Wraps around from the start song: index 3 of 5 gives 3, 4, 0, 1, 2.
        const int s = (result.defaultSong + next) % songs;
        // Each song may spend an equal part of the cycles still left and hands on what it does
        // not use: a costly song cannot starve the songs after it, however late they start.
        const auto share = budget / static_cast<std::uint64_t> (songs - next);
        // Fewer cycles than songs are left, so the division gave 0; the song is named instead of
        // run.
        if (share == 0)
        {
            unplayed[limitBeforeNotes].push_back (s + 1);
            continue;
        }
        auto left = share;
        auto run = needsWholeMachine (file) ? runSidMachineSong (file, s, sidSongLimits, left, nullptr)
                                            : runSidSong (file, s, sidSongLimits, left);
        // Charges the cycles really used. Of 2000000000 cycles for 4 songs the first may use
        // 500000000; if it uses 100000000, the second may use 1900000000 / 3 = 633333333.
        budget -= share - left;
        auto notes = readSidNotes (run.trace);
        // Drops the recording once its notes are read; the stop reason and read counters of the
        // run are still needed below.
        run.trace = {};
        assignSidDrums (notes);

        if (run.chipReads != 0)
            addFinding (tally, "The program reads chip values that Tonvik does not emulate", 1);
        if (run.romReads != 0)
            addFinding (tally, "The program reads values from ROM that Tonvik does not emulate", 1);
        addFinding (tally, "Noise-only notes were omitted", notes.noiseOmitted);
        addFinding (tally, "Drum hits were assigned by their sound on the chip; kick, snare and hi-hat may be swapped",
                    std::count_if (notes.notes.begin(), notes.notes.end(), [] (const SidNote& note) { return note.drum; }));
        addFinding (tally, "Notes that were too short were omitted", notes.tooShort);
        addFinding (tally, "Arpeggios were transcribed as single notes", notes.arpeggios);

        // Reasons without a sentence here are still reported through stoppedEarly below.
        switch (run.stopReason)
        {
            case SidStopReason::timeReached: addFinding (tally, "The song length was assumed; later notes may be missing", 1); break;
            case SidStopReason::budgetSpent: addFinding (tally, "The file reached its cycle limit", 1); break;
            case SidStopReason::recordingLimit: addFinding (tally, "The song reached its recording limit", 1); break;
            default: break;
        }

        SidSong song;
        song.number = s + 1;
        // Takes the note list alone; withoutNotes still reads the gate frames left in `notes`.
        song.notes = std::move (notes.notes);
        if (song.notes.size() > sidMaxSongNotes)
        {
            song.notes.resize (sidMaxSongNotes);
            // A run that hit its own recording limit has been counted above; this keeps one song
            // from counting twice.
            if (run.stopReason != SidStopReason::recordingLimit)
                addFinding (tally, "The song reached its recording limit", 1);
        }
        if (stoppedEarly (run.stopReason))
            addFinding (tally, "The song stopped early", 1);

        if (! song.notes.empty())
        {
            // The last note to start need not be the last to end: 1.0 + 5.0 outlasts 4.0 + 1.0,
            // giving 6.0.
            for (const auto& note : song.notes)
                song.length = std::max (song.length, note.start + note.length);
            result.songs.push_back (std::move (song));
        }
        else
            unplayed[withoutNotes (run.stopReason, notes)].push_back (song.number);
    }

    for (const auto& [sentence, count] : tally)
        if (count != 0)
            result.findings.push_back ({ sentence, std::to_string (count), count });
    for (auto& [sentence, numbers] : unplayed)
    {
        // Songs were run from the start song on, so the numbers may stand as 4, 5, 1, 2, 3 until
        // sorted.
        std::sort (numbers.begin(), numbers.end());
        result.findings.push_back ({ sentence, numbersText (numbers), std::nullopt });
    }
    // Each map was in order by itself, but the two were appended one after the other.
    std::stable_sort (result.findings.begin(), result.findings.end(),
                      [] (const ImportFinding& a, const ImportFinding& b) { return a.code < b.code; });
    return result;
}
} // namespace tonvik
