#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** The play programmes: timed MIDI messages computed once before playback, then shared
    read-only (std::shared_ptr<const ...>) by the controller, the audio thread and the MIDI
    feed. Plain values; nothing here changes after the build. */
namespace tonvikAudio
{
/** One MIDI channel message (status 0x80 to 0xEF). A note-on with velocity 0 is a note-off. */
struct PlayEvent
{
    /** From the start of the programme (the clip's start, or beat 0 of the arrangement). */
    double seconds = 0.0;

    /** Message kind in the high four bits, channel 0 to 15 in the low four. */
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;

    /** 0 where the message has no second byte. */
    std::uint8_t data2 = 0;

    bool operator== (const PlayEvent&) const = default;
};

/** The programme of one clip, and the body of every arrangement track.

    `events` ascend by `seconds`; at one instant the order is: controller reset and bend
    centre, bank select, program change, curve messages, note-offs, note-ons - so set-up
    comes first and a repeated note re-strikes cleanly. The counters are shown to the user
    and are exact. */
struct ClipProgramme
{
    std::vector<PlayEvent> events;

    /** The latest note-off; for a clip built from as-used notes at least `loopSeconds`. */
    double lengthSeconds = 0.0;

    /** The clip's length for looping; 0 when unknown or built from plain notes. */
    double loopSeconds = 0.0;

    /** Notes handed to the build. */
    std::int32_t noteCount = 0;

    /** Notes that cannot be read and do not sound. */
    std::int32_t unreadableNotes = 0;

    /** Notes without a velocity; they sound at 64. */
    std::int32_t notesWithoutVelocity = 0;

    /** Overlapping notes of one pitch and channel folded into the earlier one. */
    std::int32_t joinedNotes = 0;

    /** Curve values and controller streams that do not sound. */
    std::int32_t silentCurveValues = 0;

    /** Notes whose per-note expressions are not played. */
    std::int32_t notesWithoutExpressions = 0;

    /** Empty when playable; otherwise "too many notes", "no notes", "no note can be played"
        or "memory_budget". A programme with a problem is never played, whatever `events` holds. */
    std::string problem;

    bool operator== (const ClipProgramme&) const = default;
};

/** One stretch of one audio file on the arrangement timeline. Its speed ratio is
    (sourceEnd - sourceStart) / (end - start). */
struct ArrangementAudioSection
{
    /** Index of the owning track programme. */
    std::int32_t track = 0;

    /** Timeline span, seconds from beat 0. */
    double start = 0.0;
    double end = 0.0;

    /** Span inside the audio file, seconds. */
    double sourceStart = 0.0;
    double sourceEnd = 0.0;

    /** The audio clip input's sample text: the decimal index of its loaded audio clip. */
    std::string sample;

    /** Resample (pitch follows speed) instead of time-stretching. */
    bool repitch = false;

    bool operator== (const ArrangementAudioSection&) const = default;
};

/** What does not sound in an arrangement, per track and in total; the same seven counters. */
struct ArrangementCounters
{
    /** Clips whose position cannot be read or converted. */
    std::int32_t unreadablePositions = 0;

    /** Empty note clips, unreadable notes and note tracks that end up without notes. */
    std::int32_t unknownNotes = 0;

    /** Audio clips left out because the tempo varies and there is no usable tempo map. */
    std::int32_t audioDuringTempoChanges = 0;

    /** Audio sections with a speed ratio outside 0.25 to 4, or not finite. */
    std::int32_t audioStretchedTooFar = 0;

    /** Audio sections whose position is a guess; they play. */
    std::int32_t audioGuessedPosition = 0;

    /** Audio sections whose timing is unknown; they are left out. */
    std::int32_t audioUnknownTiming = 0;

    /** Audio clips whose sample, inner clip, tempo or timing cannot be resolved. */
    std::int32_t audioMissing = 0;

    bool operator== (const ArrangementCounters&) const = default;
};

/** One track of an arrangement, in the order of the arrangement's tracks. */
struct ArrangementTrackProgramme : ArrangementCounters
{
    /** The track input's key, unchanged. */
    std::string key;
    std::string name;

    /** All notes and curves of the track's clips as one clip; empty for audio-only tracks. */
    ClipProgramme programme;

    bool operator== (const ArrangementTrackProgramme&) const = default;
};

/** The programme of a whole arrangement or scene. */
struct ArrangementProgramme : ArrangementCounters
{
    /** One per input track; the index is the track index everywhere else. */
    std::vector<ArrangementTrackProgramme> tracks;

    /** Every audio section to mix, in the order placed. */
    std::vector<ArrangementAudioSection> audioSections;

    /** The tempo text was unreadable and 120 was used. */
    bool tempoDefaulted = false;

    /** Too large to hold: every track programme is empty with problem "memory_budget" and
        there are no audio sections. */
    bool overBudget = false;

    bool operator== (const ArrangementProgramme&) const = default;
};

/** An arrangement event placed inside one audio block. */
struct LocatedEvent
{
    std::int32_t track = 0;
    PlayEvent event;

    /** Frames from the block's first frame, 0 <= offset < block frames. */
    std::int32_t offset = 0;

    bool operator== (const LocatedEvent&) const = default;
};
} // namespace tonvikAudio
