#pragma once

#include "Core/Analysis/Notes/UsedNote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** What a clip's notes say it is: the measures and thresholds behind its note labels.
    Only notes of positive duration count; times are ticks at 960 per beat. */
namespace tonvik::noteJudge
{
/** The measures of the sounding notes, taken in order of start, then pitch. */
struct Metrics
{
    std::int32_t count = 0;
    double pitchSum = 0;
    double beatSum = 0;
    double longestBeats = 0;
    /** 127 and 0 when nothing sounds. */
    std::int32_t lowest = 127;
    std::int32_t highest = 0;
    /** Time weighted by the number of notes sounding: two notes at once count twice. */
    double voiceBeats = 0;
    /** Time with at least one, and at least two, notes sounding. */
    double soundingBeats = 0;
    double chordBeats = 0;
    /** Time with nothing sounding between the first start and the last end. */
    double silentBeats = 0;
    double spanBeats = 0;
    /** Present only when every sounding note has a readable velocity. */
    std::optional<std::vector<std::int32_t>> velocities;
    /** Pitch steps between consecutive notes, upwards positive. */
    std::vector<std::int32_t> intervals;
    std::vector<std::int32_t> pitches;
    /** Start tick and pitch of each note. */
    std::vector<std::pair<std::int64_t, std::int32_t>> onsets;
    /** Every sounding note is on channel 9 (MIDI channel 10). */
    bool allDrumChannel = true;
};

/** What the notes were judged to be. */
struct NoteVerdict
{
    bool drums = false;

    /** In the order "drums", "bass", "pad", "pluck", "melody", "chords"; a drum verdict
        stands alone. */
    std::vector<std::string> labels;

    bool operator== (const NoteVerdict&) const = default;
};

/** One slot of the General MIDI drum layout. */
struct DrumPart
{
    /** "kick", "snare", "hihat", "tom", "cymbal" or "perc". */
    const char* part;

    /** 1 to 6 in that order. */
    std::int32_t group;
};

/** The drum part a pitch plays in the General MIDI layout, or nothing below 35 and above 81. */
std::optional<DrumPart> drumLayoutPart (std::int32_t pitch) noexcept;

Metrics measure (const std::vector<UsedNote>& notes);

/** At least four intervals with at least four distinct sizes, three of them other than
    unison, fifth and octave. */
bool intervalVariety (const std::vector<std::int32_t>& intervals);

/** Whether kick, snare and hi-hat notes form a groove: they make up at least 80 % of the
    notes, at least 20 % are layered, and fewer than half their eighth-note slots hit all
    three at once. */
bool textbookBeat (const Metrics& metrics);

/** The tune score of the notes (0 to 4): density, average pitch, notes per eighth-note slot
    and the variety of the steps. */
double tuneScore (const Metrics& metrics);

NoteVerdict judge (const std::vector<UsedNote>& notes);
} // namespace tonvik::noteJudge
