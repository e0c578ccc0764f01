#pragma once

#include "Core/Analysis/Uses/AsUsedReading.h"
#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Notes/UsedCurves.h"
#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/Analysis/Uses/UsedClip.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Music/RepeatedRecordLists.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tonvik
{
/** What the clip at `location` really plays there: its notes with their expressions in ticks
    from the start of the use, its length at the use and its channel curves (held in `curves`
    with their own reason). No value, with a "fehler: " or "nicht_unterstuetzt: " reason, when
    the use cannot be evaluated as a whole. A switched-off clip plays no notes. Origin computed;
    never throws a refusal. */
Value<UsedClip> usedNotes (const DawNode& root, const UseLocation& location);

/** As usedNotes, evaluating the clip itself as if it were switched on (inner clips keep their
    own switch), so that a switched-off clip still shows what it would play. */
Value<UsedClip> usedNotesSwitchedOn (const DawNode& root, const UseLocation& location);

namespace asused
{
    /** Most play stretches of one clip level; a tiny loop in a long clip stops here. */
    inline constexpr std::size_t maxStretches = 100000;

    /** Most notes handed on in one evaluation, counted again at every enclosing clip level. */
    inline constexpr std::int32_t maxNotes = 1000000;

    /** Most note expression points handed on in one evaluation, counted like the notes: a
        note with a long expression in a long loop would otherwise fill memory. Stored
        packets hold no more either. */
    inline constexpr std::int64_t maxExpressionPoints = 4000000;

    /** Play range and length of one clip, in ticks. */
    struct Envelope
    {
        std::int64_t playStart = 0;

        /** Meaningful only with `hasPlayStop`. */
        std::int64_t playStop = 0;
        bool hasPlayStop = false;

        /** Not negative. */
        std::int64_t duration = 0;
    };

    /** One played stretch of content: content ticks [from, to) sound from tick `at` of the use. */
    struct Segment
    {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::int64_t at = 0;

        bool operator== (const Segment&) const = default;
    };

    /** A note during the evaluation. */
    struct Event : UsedNote
    {
        /** An expression of this note could not be read and was dropped. */
        bool expressionUnreadable = false;
    };

    /** The notes of one record list, read once for every clip of the tree that holds the list. */
    struct ReadRecords
    {
        SharedList<UsedNote> notes;

        /** The earliest start, the latest start and the latest end, in ticks. */
        std::int64_t earliest = 0;
        std::int64_t latest = 0;
        std::int64_t lastEnd = 0;
    };

    /** The events made of record lists, kept for lists that come again in one tree. */
    using RecordEvents = RepeatedRecordLists<std::vector<Event>>;

    /** The record lists of one tree as read, kept from their first coming, as what they give
        is shared by every clip that plays them as they stand. */
    using RecordNotes = RepeatedRecordLists<ReadRecords>;

    /** What one evaluation has handed on so far, against the limits above. */
    struct PlayCount
    {
        std::int32_t notes = 0;
        std::int64_t expressionPoints = 0;

        /** The record lists read before in the same tree; null reads every list afresh. */
        RecordEvents* seen = nullptr;
    };

    /** The clip's play range and length under `timeUnit`, the unit of its own attributes.
        Throws Stop for unsupported content on the clip, seconds, no length or a negative one. */
    Envelope envelope (const DawNode& clip, const std::string& timeUnit);

    /** The stretches the clip plays, in play order: one without a loop, else the lead-in with
        the first pass and then one per further pass. Throws Stop for contradictory loops and
        past maxStretches. */
    std::vector<Segment> segments (const DawNode& clip, const Envelope& envelope);

    /** True for the element names a clip's content can have. */
    bool content (const DawNode& element) noexcept;

    /** The notes one clip element plays, in its own play time, in play order. Unless
        `ignoreSwitchOff`, a clip whose first "enable" is "false" or "0" plays nothing. */
    std::vector<Event> playClip (const DawNode& clip, const std::string& timeUnit, PlayCount& count,
                                 bool ignoreSwitchOff);

    /** The same with the clip's envelope already worked out, as the use's own reading needs it too. */
    std::vector<Event> playClip (const DawNode& clip, const Envelope& clipEnvelope, const std::string& timeUnit,
                                 PlayCount& count, bool ignoreSwitchOff);

    /** The notes of one content element, in content time and content order. */
    std::vector<Event> events (const DawNode& element, const std::string& timeUnit, PlayCount& count);

    /** One Note element as an event, with the expressions that could be read. */
    Event noteEvent (const DawNode& note);

    /** The semitones a Lanes element adds to its notes through "transpose" Points children. */
    std::int64_t transpose (const DawNode& lanes);

    /** A transposition value as whole semitones, -999 to 999 ("12", "-3", "12.0", "+7.");
        anything else, absent or empty included, throws Stop. */
    std::int32_t wholeSemitones (std::optional<std::string_view> text);

    /** True when the element or any element below it is named Note. */
    bool hasNote (const DawNode& element) noexcept;

    /** True for an "enable" text that switches the clip off. */
    bool switchedOff (const DawNode& clip) noexcept;
} // namespace asused

/** What usedNotes looks up in the tree for a use, gathered in one walk for all uses of the
    tree: evaluating every use of a large project would otherwise walk it once per use. Refers
    to the tree, which must outlive it. */
class TreeUses
{
public:
    /** `lists`, when given, knows the tree's record lists from an earlier step and must outlive this. */
    explicit TreeUses (const DawNode& root, RecordListIndex* lists = nullptr)
        : uses (root), trackCurves (asused::trackCurvesOf (root)), seen (lists != nullptr ? lists : &ownLists),
          read (lists != nullptr ? lists : &ownLists)
    {
    }

    /** usedNotes and usedNotesSwitchedOn on the tree. */
    Value<UsedClip> usedNotes (const UseLocation& location) const;
    Value<UsedClip> usedNotesSwitchedOn (const UseLocation& location) const;

    const asused::UseIndex uses;
    const asused::TrackCurves trackCurves;

private:
    RecordListIndex ownLists;

public:

    /** What the evaluations have read of record lists that come again. The uses of one tree
        are evaluated on one thread. */
    mutable asused::RecordEvents seen;

    /** The record lists that clips play in one stretch, each read once for all of them. */
    mutable asused::RecordNotes read;

    /** What clips play of a list as read (known by its notes) in one stretch from..to, for
        the clips that play it so again. */
    mutable std::map<std::tuple<const void*, std::int64_t, std::int64_t>, SharedList<UsedNote>> playedStretches;
};
} // namespace tonvik
