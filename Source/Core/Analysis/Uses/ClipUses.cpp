/*
 * Lists where clips are used in a project tree and leads each location back to its clip. listUses
 * and the UseIndex constructor make the same two walks, lanes of the first Arrangement and then
 * slots of the first Scenes, and both number lane clips per track in walk order, so a change to
 * what counts as a clip must be made in both. The index also keeps the path to each use and notes
 * which path elements forbid mapping it, which checkOutside turns into a Stop.
 */
#include "Core/Analysis/Uses/ClipUses.h"

#include "Core/Analysis/Uses/AsUsedReading.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
    using asused::firstChild;

    /** A slot with no more children is looked at by each of its uses rather than noted. */
    constexpr std::size_t fewSlotChildren = 4;

    /** Why an element on the way to a clip changes what the clip plays; empty when it does not. */
    std::string refusalOf (const DawNode& element)
    {
        // Content left out is reported before any curve, and only its first entry is named, so one
        // element yields one reason.
        if (! element.unsupported.empty())
            return "nicht_unterstuetzt: " + element.name + ": " + element.unsupported.front();

        // Only direct Points children matter here; deeper elements on the way are looked at in
        // their own turn, since they are part of the path themselves.
        for (const auto& child : element.children)
            if (child.name == "Points" && ! asused::channelCurve (child))
                return "nicht_unterstuetzt: Transponierung in <" + element.name + "> ausserhalb des Clips";
        return {};
    }
} // namespace

std::vector<Use> listUses (const DawNode& root)
{
    std::vector<Use> uses;

    if (const auto* arrangement = firstChild (root, "Arrangement"))
    {
        std::map<std::string, std::int32_t> counters;

        walkTimelines (*arrangement, {}, "beats", {},
                       [&] (const DawNode& clips, const std::string& track, const std::string& timeUnit, const DawPath&)
                       {
                           // UseIndex files such clips under an empty key instead, so skipping
                           // them here shifts no number of a named track.
                           if (track.empty())
                               return;

                           // The counter starts at 0 and runs on across Clips elements of one
                           // track: a first element with 3 clips gives 0 to 2, and a second with 2
                           // gives 3 and 4.
                           auto& counter = counters[track];

                           for (const auto& clip : clips.children)
                           {
                               // Other children take no number; counting them would make the index
                               // point at a different clip in UseIndex::find.
                               if (std::string_view (clip.name) != "Clip")
                                   continue;

                               Use use;
                               use.location.inArrangement = true;
                               use.location.trackDawId = track;
                               use.location.index = counter++;
                               use.track = track;
                               use.start = asused::outerStart (clip, timeUnit);
                               uses.push_back (std::move (use));
                           }
                       });
    }

    if (const auto* scenes = firstChild (root, "Scenes"))
    {
        for (const auto& scene : scenes->children)
        {
            walkSlots (scene, {}, "beats", {},
                       [&] (const DawNode& slot, const std::string& track, const std::string& timeUnit, const DawPath&)
                       {
                           const auto* id = slot.findAttribute ("id");
                           const auto* clip = firstChild (slot, "Clip");

                           // Without an id the use could not be found again, and without a clip
                           // there is nothing to use.
                           if (id == nullptr || clip == nullptr)
                               return;

                           Use use;
                           use.location.slotDawId = *id;
                           use.track = track;
                           use.start = asused::outerStart (*clip, timeUnit);
                           uses.push_back (std::move (use));
                       });
        }
    }

    return uses;
}

namespace asused
{
    FoundUse findUse (const DawNode& root, const UseLocation& location)
    {
        // The index dies with this call and its path blocks with it, so the path is copied out.
        // The clip pointer needs no such care because it points into the caller's tree.
        const UseIndex index (root);
        const auto& found = index.find (location);
        return { found.clip, found.timeUnit, DawPath (found.path.begin(), found.path.end()) };
    }

    UsePath UseIndex::keepPath (const DawPath& along, const DawNode& last, bool noteLast)
    {
        constexpr std::size_t pointersPerBlock = 1024;
        const auto size = along.size() + 1;

        // The size and fill level describe the last block only. With 1000 of 1024 pointers used, a
        // path of 30 does not fit into the remaining 24 and opens a new block; the 24 stay empty.
        // Growing the vector moves the owning pointers but not the arrays, so views handed out
        // earlier stay valid.
        if (pathBlocks.empty() || blockSize - blockUsed < size)
        {
            // A path longer than the usual block gets a block of exactly its own length.
            blockSize = std::max (size, pointersPerBlock);
            pathBlocks.push_back (std::make_unique<const DawNode*[]> (blockSize));
            blockUsed = 0;
        }

        auto* start = pathBlocks.back().get() + blockUsed;
        std::copy (along.begin(), along.end(), start);
        start[along.size()] = &last;
        blockUsed += size;

        // A clip list holds many clips: looked at per use, its children made all uses quadratic.
        // Each way is noted once for the clips and slots along it; an element not noted is
        // looked at by checkOutside itself, in time bounded by its few children.
        const auto note = [this] (const DawNode* element)
        {
            // refusalOf runs only for an element not yet in the map, so outer elements shared by
            // many paths are examined once.
            if (const auto [entry, added] = refusals.try_emplace (element); added)
                entry->second = refusalOf (*element);
        };
        // Skips the loop over the way when the previous call came along the same one, as with
        // neighbouring slots of one parent.
        if (! along.empty() && along.back() != notedAlong)
        {
            for (const auto* element : along)
                note (element);
            notedAlong = along.back();
        }
        if (noteLast)
            note (&last);

        return UsePath (start, size);
    }

    UseIndex::UseIndex (const DawNode& root)
    {
        if (const auto* arrangement = firstChild (root, "Arrangement"))
        {
            hasArrangement = true;

            walkTimelines (*arrangement, {}, "beats", {},
                           [&] (const DawNode& clips, const std::string& track, const std::string& timeUnit, const DawPath& along)
                           {
                               // A track that is not empty is an attribute of the tree.
                               auto& ofTrack = lanes[track.empty() ? std::string_view() : std::string_view (track)];
                               // Kept once before the loop; each clip below stores only a view of
                               // it, so many clips in one element share the same pointers.
                               const auto path = keepPath (along, clips, true);

                               for (const auto& clip : clips.children)
                                   if (std::string_view (clip.name) == "Clip")
                                       ofTrack.push_back ({ &clip, timeUnit, path });
                           });
        }

        if (const auto* scenes = firstChild (root, "Scenes"))
        {
            for (const auto& scene : scenes->children)
            {
                walkSlots (scene, {}, "beats", {},
                           [&] (const DawNode& slot, const std::string&, const std::string& timeUnit, const DawPath& path)
                           {
                               const auto* id = slot.findAttribute ("id");
                               const auto* clip = firstChild (slot, "Clip");

                               // Overwriting on a repeated id is what makes the last slot win; a
                               // plain insert would keep the first. A slot with 5 or more children
                               // has its refusal noted now, one with up to 4 is examined on each
                               // check.
                               if (id != nullptr && clip != nullptr)
                                   slots.insert_or_assign (std::string_view (*id),
                                                           Found { clip, timeUnit,
                                                                   keepPath (path, slot, slot.children.size() > fewSlotChildren) });
                           });
            }
        }
    }

    void UseIndex::checkOutside (UsePath path) const
    {
        // Goes from the outermost element inwards, so when several refuse, the outermost one's
        // reason is thrown.
        for (const auto* element : path)
        {
            // An empty noted text means the element was examined and does not refuse; a missing
            // entry means it was not noted and must be examined here.
            if (const auto known = refusals.find (element); known != refusals.end())
            {
                if (! known->second.empty())
                    throw Stop (known->second);
            }
            else if (auto refusal = refusalOf (*element); ! refusal.empty())
            {
                throw Stop (std::move (refusal));
            }
        }
    }

    const Found& UseIndex::find (const UseLocation& location) const
    {
        if (location.inArrangement)
        {
            // Tells a project without an Arrangement apart from one whose track or number is
            // unknown.
            if (! hasArrangement)
                throw Stop ("fehler: kein Arrangement");

            const auto track = lanes.find (std::string_view (location.trackDawId));
            // The end test must come first, because the later ones read the track's list. A track
            // with 5 lane clips accepts 0 to 4.
            if (track == lanes.end() || location.index < 0 || (std::size_t) location.index >= track->second.size())
                throw Stop ("fehler: keine Verwendung " + location.trackDawId + "/" + std::to_string (location.index));

            return track->second[(std::size_t) location.index];
        }

        const auto slot = slots.find (std::string_view (location.slotDawId));
        if (slot == slots.end())
            throw Stop ("fehler: kein ClipSlot " + location.slotDawId + " mit Clip");

        return slot->second;
    }

    Value<std::int64_t> outerStart (const DawNode& clip, const std::string& timeUnit)
    {
        // Tested before the time is read, so that a number of seconds is not turned into ticks as
        // if it were beats.
        if (timeUnit != "beats")
            return Value<std::int64_t>::none ("nicht_unterstuetzt: Clip liegt in Sekunden");

        // Turning the Stop into a value without a start lets listUses still list the use and go on
        // with the next clip.
        try
        {
            return Value<std::int64_t>::of (ticks (attribute (clip, "time"), "time"), Origin::file);
        }
        catch (const Stop& stop)
        {
            return Value<std::int64_t>::none (stop.reason);
        }
    }

    void checkOutside (UsePath path)
    {
        // Examines each element afresh, with no index to remember the answer; the first refusal
        // from the outside in ends it.
        for (const auto* element : path)
            if (const auto refusal = refusalOf (*element); ! refusal.empty())
                throw Stop (refusal);
    }

    bool channelCurve (const DawNode& points) noexcept
    {
        // A missing Target or expression counts as no channel curve, so refusalOf refuses the
        // element rather than ignoring an automation it cannot identify.
        const auto* target = firstChild (points, "Target");
        if (target == nullptr)
            return false;

        const auto* expression = target->findAttribute ("expression");
        if (expression == nullptr)
            return false;

        return channelExpression (*expression);
    }

    bool channelExpression (std::string_view expression) noexcept
    {
        // Whole names are compared with case, so any other spelling is no channel expression.
        return expression == "pitchBend" || expression == "channelController" || expression == "channelPressure"
               || expression == "polyPressure";
    }
} // namespace asused
} // namespace tonvik
