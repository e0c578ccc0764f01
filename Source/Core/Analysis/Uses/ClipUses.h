#pragma once

#include "Core/Analysis/Notes/TimelineWalk.h"
#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tonvik
{
/** One use of one clip of a project. */
struct Use
{
    UseLocation location;

    /** The track in effect at the clip (for a slot use: at its ClipSlot). */
    std::string track;

    /** Where the clip starts in the timeline that holds it, in ticks; no value with the reason
        when it cannot be told (a timeline in seconds, an unreadable time). */
    Value<std::int64_t> start;
};

/** Every use of the project under `root`: all lane uses of the first Arrangement in walk
    order, then the slot uses of the first Scenes, scene by scene. Lane clips of a Clips
    element without a track in effect are not uses and are not counted. Never throws. */
std::vector<Use> listUses (const DawNode& root);

namespace asused
{
    /** The elements on the way to a use, outermost first, as a view. */
    using UsePath = std::span<const DawNode* const>;

    /** One use as a UseIndex found it back in the tree. Pointers point into the tree; the path
        lives in the index, which keeps one path for all clips of one Clips element. */
    struct Found
    {
        const DawNode* clip = nullptr;

        /** The time unit in effect at the element that holds the clip. */
        std::string timeUnit;

        /** From the walk's start element (the Arrangement or the scene) down to and including
            the Clips or ClipSlot element that holds the clip. */
        UsePath path;
    };

    /** A Found with its own copy of the path, as findUse gives it. */
    struct FoundUse
    {
        const DawNode* clip = nullptr;
        std::string timeUnit;
        DawPath path;
    };

    /** The clip at `location`. Lane uses are found by their number among the track's lane
        clips; of several slots with the same id the last in walk order wins. Throws Stop
        "fehler: kein Arrangement", "fehler: keine Verwendung {track}/{index}" or
        "fehler: kein ClipSlot {slot} mit Clip". */
    FoundUse findUse (const DawNode& root, const UseLocation& location);

    /** Every use of one tree found in one walk, so that looking up all of a project's uses
        costs one walk instead of one per use. Refers to the tree, which must outlive it. */
    class UseIndex
    {
    public:
        explicit UseIndex (const DawNode& root);

        /** As findUse on the tree; the use lives as long as the index. */
        const Found& find (const UseLocation& location) const;

        /** As the free checkOutside, for a path this index found, with each element looked at
            once for the whole index rather than once per use. */
        void checkOutside (UsePath path) const;

    private:
        /** `along` and then `last` as a path kept by the index, the refusals of its elements
            noted; of `last` only with `noteLast`. */
        UsePath keepPath (const DawPath& along, const DawNode& last, bool noteLast);

        bool hasArrangement = false;

        /** The kept paths, in blocks that never move, so that a project's thousands of uses
            need a handful of allocations rather than one each. */
        std::vector<std::unique_ptr<const DawNode*[]>> pathBlocks;
        std::size_t blockUsed = 0;
        std::size_t blockSize = 0;

        /** The last element of the `along` noted last: the walk gives the same way to it again. */
        const DawNode* notedAlong = nullptr;

        /** Each path element's refusal, empty when it is clean. */
        std::unordered_map<const DawNode*, std::string> refusals;

        /** Lane uses by track, in walk order. Keys are the tree's own texts (an empty key for
            clips without a track), so indexing copies no id. */
        std::unordered_map<std::string_view, std::vector<Found>> lanes;

        /** Slots that hold a clip, by id (the tree's text); the last in walk order. */
        std::unordered_map<std::string_view, Found> slots;
    };

    /** The clip's time in ticks, origin file; no value with "nicht_unterstuetzt: Clip liegt in
        Sekunden" when `timeUnit` is not "beats", or with the refusal of an unreadable time. */
    Value<std::int64_t> outerStart (const DawNode& clip, const std::string& timeUnit);

    /** Refuses a use whose surroundings change what it plays in ways not carried over: content
        left out on the way, or automation on the way that is no channel curve (a transposition
        of the lane, say). Throws Stop; returns when the path is clean. */
    void checkOutside (UsePath path);

    /** True for "pitchBend", "channelController", "channelPressure" and "polyPressure". */
    bool channelExpression (std::string_view expression) noexcept;

    /** True when the Points element drives pitch bend, a channel controller, channel pressure
        or polyphonic pressure (by the expression of its first Target). */
    bool channelCurve (const DawNode& points) noexcept;
} // namespace asused
} // namespace tonvik
