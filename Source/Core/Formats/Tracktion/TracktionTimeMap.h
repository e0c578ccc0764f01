#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik
{
/** One stretch of constant tempo and denominator. */
struct TracktionTimeSection
{
    /** The stretch's start in edit beats, seconds and quarter notes. */
    double beat = 0.0;
    double seconds = 0.0;
    double quarters = 0.0;

    /** Quarter notes per minute, above 0. */
    double bpm = 0.0;

    /** 1, 2, 4, 8, 16 or 32. */
    std::int32_t denominator = 4;

    bool operator== (const TracktionTimeSection&) const = default;
};

/** Seconds to edit beats to quarter notes for an edit whose tempo changes are steps. An edit
    beat is one note of the denominator in force (an eighth under 6/8); the tempo counts
    quarters per minute. A map that is not ready answers nothing. A plain value. */
struct TracktionTimeMap
{
    /** The tempo course (tracktionTempoCourse) starts at beat 0 and steps (no ramps). */
    bool temposValid = false;

    /** Tempo points that a later point at the same beat replaces. */
    std::size_t temposReplaced = 0;

    /** The signatures start at beat 0, strictly increase and have a numerator above 0 and a
        denominator 1 to 32 that is a power of two. */
    bool signaturesValid = false;

    /** Both lists are valid and the sections are built. */
    bool ready = false;

    /** Ascending by beat; the first at beat, seconds and quarters 0. */
    std::vector<TracktionTimeSection> sections;

    /** Each answers nothing when the map is not ready, or for a negative or non-finite argument. */
    std::optional<double> secondsToBeats (double seconds) const;
    std::optional<double> beatsToQuarters (double beat) const;
    std::optional<std::int32_t> denominatorAt (double beat) const;
};

/** The tempo points in effect, ascending by beat: of several points at one beat the one that
    comes last in the edit, as the edit plays it. Points with a non-finite beat are kept in
    their order, unsorted, for the map to refuse. */
std::vector<TracktionPoint> tracktionTempoCourse (const std::vector<TracktionPoint>& points);

/** The map of an edit's tempo points and signatures; the edit is not changed. */
TracktionTimeMap makeTracktionTimeMap (const TracktionEdit& edit);

/** True for an edit saved before version 11 (its "appVersion" holds a first number below 11)
    with a signature whose denominator is not 4: such edits are not known to count beats the
    way the map does, so their positions are not taken through it. An edit without a number
    in its version, or with one out of range, counts as version 11 or later. */
bool tracktionDenominatorsUnchecked (const TracktionEdit& edit);

/** Gives the notes that older edits place in seconds ("t", with "l" in seconds) a beat position
    and a length in beats, when the map is ready and the edit has one tempo, one 4/4 signature
    and a clip; a note that already has a beat, or whose time or length does not read, is left
    alone. */
void tracktionNotesFromSeconds (TracktionEdit& edit, const TracktionTimeMap& timeMap);

/** True when tracktionNotesFromSeconds would change a note of the edit. */
bool tracktionNotesInSeconds (const TracktionEdit& edit, const TracktionTimeMap& timeMap);

/** The beats per second at which tracktionNotesFromSeconds takes notes from their seconds, where
    the edit lets it (the map ready, one tempo, one 4/4 signature); absent where it changes none. */
std::optional<double> tracktionSecondsBeatRate (const TracktionEdit& edit, const TracktionTimeMap& timeMap);

/** Whether the note gives seconds and no beat. Inline: placing asks it of every note. */
inline bool tracktionNoteInSeconds (const TracktionNote& note)
{
    return ! note.beatGiven && note.timeGiven;
}

/** What tracktionNotesFromSeconds does to one note at the edit's rate. */
void tracktionNoteFromSeconds (TracktionNote& note, double beatsPerSecond);
} // namespace tonvik
