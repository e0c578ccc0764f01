/*
 * Walks a project's group tree and yields it twice: as nested "Track" nodes and as a flat entry
 * list in pre-order, tied together by ids made from the entry index. The walk keeps its output
 * list, the objects already met and its counters in one shared state; the counters become findings
 * once the tree is complete and borrowed names are filled in. Destinations are a second pass over
 * the finished entries and nodes, because an output may feed a track that comes later in the tree.
 * Mixer levels are read the same way for plain tracks and for the master tracks that stand in for
 * their groups.
 */
#include "Core/Formats/Bitwig/TrackStructure.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ShownTrackNames.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace tonvik::bitwig
{
namespace
{
struct Counts
{
    // Goes up when a node is made without a name and down again when nameFromShownNames finds one,
    // so it is final only after that call.
    std::int32_t nameless = 0;
    std::int32_t unknownType = 0;
    std::int32_t repeated = 0;
    std::int32_t mergedMasters = 0;
};

// State shared by the whole walk. `entries` is the caller's vector and grows meanwhile, so code
// here keeps indexes into it, not pointers or references to its elements.
struct Walk
{
    const BwDocument& document;
    std::vector<TrackEntry>& entries;
    std::set<const BwObject*> visited;
    Counts counts;
};

// Lets null through as null, so it can wrap a reference lookup directly.
const BwObject* objectOfClass (const BwObject* object, std::int32_t classId) noexcept
{
    return object != nullptr && object->classId == classId ? object : nullptr;
}

// "id" has to stay the first attribute: nameFromShownNames inserts a late name right behind it. A
// null `contentType` leaves that attribute out.
XmlNode trackNode (const BwDocument& document, const BwObject& object, const std::string& id, const char* contentType,
                   std::int32_t& nameless)
{
    auto node = xmlElement ("Track", { { "id", id } });

    if (const auto name = textOf (document, object, key::trackName))
        node.attributes.emplace_back ("name", std::string (*name));
    else
        ++nameless;

    if (auto colour = colourText (document, object, key::trackColour); ! colour.empty())
        node.attributes.emplace_back ("color", std::move (colour));

    if (contentType != nullptr)
        node.attributes.emplace_back ("contentType", contentType);

    return node;
}

/** Whether any automation lane of the track has events for this parameter. */
bool automated (const BwDocument& document, const BwObject& track, const BwObject& parameter)
{
    std::vector<const BwObject*> holders;

    // The holders are stored either as a list or as a single object; both end up in one vector,
    // whose entries may be null.
    if (const auto* value = firstValue (document, track, key::automationHolders))
    {
        if (value->kind == BwKind::objectList)
            holders = document.childList (track, key::automationHolders);
        else if (value->kind == BwKind::object)
            holders.push_back (document.object (value->integer()));
    }

    const auto listsSomething = [&] (const BwObject* holder)
    { return holder != nullptr && ! document.childList (*holder, key::items).empty(); };

    for (const auto* holder : holders)
    {
        if (holder == nullptr)
            continue;

        for (const auto* lane : listOfClass (document, *holder, key::automationLanes, cls::automationLane))
        {
            // The lane's source record names the automated parameter. The match is by address, so
            // both objects must come from the same document.
            const auto* record = childWithClass (document, lane, cls::automationSource);

            if (record == nullptr || referenceOf (document, *record, key::automatedParameter) != &parameter)
                continue;

            const auto* events = referenceOf (document, *lane, key::laneEvents);

            // Events may be listed directly or one object further down. A lane whose events object
            // is not found also counts as automated, so in doubt the stored value is dropped. A
            // lane that is empty at both levels does not count, and the search goes on.
            if (events == nullptr || listsSomething (events) || listsSomething (referenceOf (document, *events, key::innerEvents)))
                return true;
        }
    }

    return false;
}

/** The parameter's stored value, when it counts: automation on the track overrides it. */
std::optional<double> stored (const BwDocument& document, const BwObject& track, const BwObject* parameter)
{
    if (parameter == nullptr || automated (document, track, *parameter))
        return std::nullopt;

    const auto value = numberOf (document, *parameter, key::parameterValue);

    if (! value || ! std::isfinite (*value))
        return std::nullopt;

    return value;
}

// Adds no "Channel" when there are no levels; addTrackDestinations creates one later if the track
// has a destination.
void addLevels (XmlNode& node, const BwDocument& document, const BwObject& track)
{
    auto levels = channelLevels (document, track);

    if (levels.empty())
        return;

    auto channel = xmlElement ("Channel");
    channel.children = std::move (levels);
    node.children.push_back (std::move (channel));
}

XmlNode trackOf (Walk& walk, const BwObject& track, const std::string& id)
{
    static constexpr const char* contentTypes[] = { "notes", "audio", "audio notes" };
    const auto type = integerOf (walk.document, track, key::trackType);
    // The range check comes before the array access: type 1 gives "audio", while 3, -1 or a
    // missing value gives null and is counted as unknown.
    const char* contentType = type && *type >= 0 && *type <= 2 ? contentTypes[*type] : nullptr;

    if (contentType == nullptr)
        ++walk.counts.unknownType;

    auto node = trackNode (walk.document, track, id, contentType, walk.counts.nameless);
    addLevels (node, walk.document, track);
    return node;
}

/** A group being walked: its node so far and where its lists stand. */
struct OpenGroup
{
    const BwObject* group = nullptr;
    XmlNode node;
    // Index of the group's entry, used to fill in its master on closing. For the top group, which
    // has no entry, it is a mere placeholder.
    std::size_t entry = 0;
    bool secondList = false;
    std::vector<const BwObject*> children;
    std::size_t next = 0;
};

OpenGroup openGroup (const BwDocument& document, const BwObject& group, XmlNode node, std::size_t entry)
{
    return { &group, std::move (node), entry, false, document.childList (group, key::groupTracks), 0 };
}

/** Walks the tree below the top group in pre-order with a stack of its own, so that no file can
    exhaust the call stack; returns the top group's children. */
std::vector<XmlNode> walkTree (Walk& walk, const BwObject& topGroup)
{
    const auto& document = walk.document;
    std::vector<OpenGroup> open;
    // The top group gets an empty node that only collects children; those are what the function
    // returns.
    open.push_back (openGroup (document, topGroup, {}, 0));

    while (true)
    {
        // Valid only until `open` is pushed to or popped, so it is fetched anew in each round and
        // not used after either.
        auto& current = open.back();

        if (current.next == current.children.size())
        {
            // The first list is used up: switch to the second and start again at 0. The group
            // closes only when that one is used up too.
            if (! current.secondList)
            {
                current.secondList = true;
                current.children = document.childList (*current.group, key::groupTracksMore);
                current.next = 0;
                continue;
            }

            // Returns before the master is merged, since buildStructure turns the top group's
            // master into a track of its own.
            if (open.size() == 1)
                return std::move (current.node.children);

            // The group's master track takes no place of its own: its levels are the group's.
            if (const auto* master = objectOfClass (referenceOf (document, *current.group, key::groupMaster), cls::track))
            {
                // The entry was made with a null track when the group was opened; from here on the
                // group's output and destination lookups go through its master.
                walk.entries[current.entry].track = master;
                addLevels (current.node, document, *master);
                ++walk.counts.mergedMasters;
            }

            // The node is moved out before the pop destroys its holder, then handed to the parent,
            // which is now on top.
            auto finished = std::move (current.node);
            open.pop_back();
            open.back().node.children.push_back (std::move (finished));
            continue;
        }

        // `next` advances before any check, so every `continue` below moves on to the following
        // child.
        const auto* child = current.children[current.next++];

        if (child == nullptr || (child->classId != cls::track && child->classId != cls::trackGroup))
            continue;

        // Marked before a group is opened, so a group that contains itself, directly or through
        // others, is not entered again. This is what makes the loop end on circular references.
        if (! walk.visited.insert (child).second)
        {
            ++walk.counts.repeated;
            continue;
        }

        const bool isGroup = child->classId == cls::trackGroup;
        // Taken before the push, so the id matches the entry's position: with two entries present,
        // the new one is "bw_track_2". Pushing the entry before opening the group puts groups
        // ahead of their tracks.
        const auto index = walk.entries.size();
        const auto id = "bw_track_" + std::to_string (index);
        walk.entries.push_back ({ child, isGroup ? nullptr : child, id, isGroup });

        if (isGroup)
            open.push_back (openGroup (document, *child, trackNode (document, *child, id, "tracks", walk.counts.nameless), index));
        else
            current.node.children.push_back (trackOf (walk, *child, id));
    }
}

// `text` starts with a space because the count is put in front of it. A count of zero gives no
// finding.
void addCountFinding (std::vector<ImportFinding>& findings, const char* code, std::int32_t count, const char* text)
{
    if (count > 0)
        findings.push_back ({ code, std::to_string (count) + text, count });
}

// Searches depth-first through nested "Track" nodes. The pointer holds only until one of the node
// vectors around it changes.
XmlNode* findTrack (std::vector<XmlNode>& nodes, const std::string& id)
{
    for (auto& node : nodes)
    {
        if (node.name != "Track")
            continue;

        if (const auto* nodeId = node.findAttribute ("id"); nodeId != nullptr && *nodeId == id)
            return &node;

        if (auto* found = findTrack (node.children, id))
            return found;
    }

    return nullptr;
}
/** A track the user never named shows a name that only the meta block's track tree keeps;
    it is taken when that tree lists exactly the entries of the structure. */
void nameFromShownNames (const BwDocument& document, const std::vector<TrackEntry>& entries, std::vector<XmlNode>& nodes,
                         std::int32_t& nameless)
{
    if (nameless == 0)
        return;
    const auto shown = shownTrackNames (document);
    // Names are matched purely by position, so lists of different length could give tracks each
    // other's names; then none is taken.
    if (shown.size() != entries.size())
        return;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        auto* node = shown[i].empty() ? nullptr : findTrack (nodes, entries[i].id);
        // A name of the track's own wins over the shown one.
        if (node == nullptr || node->findAttribute ("name") != nullptr)
            continue;
        // Behind "id" and before "color" or "contentType", the same order trackNode writes.
        node->attributes.insert (node->attributes.begin() + 1, { "name", shown[i] });
        --nameless;
    }
}
} // namespace

std::vector<XmlNode> buildStructure (const BwDocument& document, const BwObject& topGroup, std::vector<TrackEntry>& entries,
                                     std::vector<ImportFinding>& findings)
{
    // The top group counts as visited from the start, so a reference back to it is left out and
    // counted as repeated.
    Walk walk { document, entries, { &topGroup }, {} };
    auto nodes = walkTree (walk, topGroup);

    // The top group's master track becomes an ordinary last track.
    if (const auto* master = objectOfClass (referenceOf (document, topGroup, key::groupMaster), cls::track))
    {
        if (walk.visited.insert (master).second)
        {
            const auto id = "bw_track_" + std::to_string (entries.size());
            entries.push_back ({ master, master, id, false });
            nodes.push_back (trackOf (walk, *master, id));
        }
        else
        {
            ++walk.counts.repeated;
        }
    }

    // Needs the master's entry in place, as the lengths are compared, and must run before the
    // nameless count is reported.
    nameFromShownNames (document, entries, nodes, walk.counts.nameless);

    const auto& counts = walk.counts;
    addCountFinding (findings, tonvik::finding ("spurname_fehlt"), counts.nameless,
                     " Spur(en) ohne eigenen Namen. Bitwig zeigt dann den Namen des Instruments, der steht woanders im Baum");
    addCountFinding (findings, tonvik::finding ("spurart_unbekannt"), counts.unknownType,
                     " Spur(en) ohne lesbares track_type, ohne contentType uebernommen");
    addCountFinding (findings, tonvik::finding ("spur_kommt_mehrfach_vor"), counts.repeated,
                     " Verweis(e) auf eine Spur oder Gruppe, die im Spurbaum schon steht, ausgelassen. Die Datei ist "
                     "beschaedigt: ein Verweis zeigt auf sich selbst oder im Kreis");
    addCountFinding (findings, tonvik::finding ("gruppenmaster_geht_in_gruppe_auf"), counts.mergedMasters,
                     " Gruppenmasterspur(en) nicht als eigene Spur geschrieben, wie in Bitwigs eigenem Export");
    return nodes;
}

void addTrackDestinations (const BwDocument& document, const std::vector<TrackEntry>& entries, std::vector<XmlNode>& nodes)
{
    // An object that two entries carry could be either, so it is no destination at all.
    std::map<const BwObject*, std::string> idOfTrack;

    // An empty id marks a track carried by two or more entries; the lookup below rejects it. A
    // group with a master is registered under that master, so an output into the master leads to
    // the group's id.
    for (const auto& entry : entries)
        if (entry.track != nullptr)
            if (const auto [place, added] = idOfTrack.try_emplace (entry.track, entry.id); ! added)
                place->second.clear();

    for (const auto& entry : entries)
    {
        if (entry.track == nullptr)
            continue;

        const auto* output = referenceOf (document, *entry.track, key::output);
        const auto* value = output != nullptr ? firstValue (document, *output, key::outputTrack) : nullptr;

        if (value == nullptr || value->kind != BwKind::namedObject)
            continue;

        const auto* target = objectOfClass (document.object (value->integer()), cls::track);
        const auto found = idOfTrack.find (target);

        // Null is not a key of the map, so looking up a null target is harmless. The last test
        // drops an output that leads back to the same entry.
        if (target == nullptr || found == idOfTrack.end() || found->second.empty() || found->second == entry.id)
            continue;

        auto* node = findTrack (nodes, entry.id);

        if (node == nullptr)
            continue;

        // Reuses the "Channel" that holds the levels, so a track does not get a second one.
        auto channel = std::find_if (node->children.begin(), node->children.end(),
                                     [] (const XmlNode& child) { return child.name == "Channel"; });

        if (channel != node->children.end())
            channel->attributes.emplace_back ("destination", found->second);
        else
            node->children.push_back (xmlElement ("Channel", { { "destination", found->second } }));
    }
}

std::vector<XmlNode> channelLevels (const BwDocument& document, const BwObject& track)
{
    std::vector<XmlNode> levels;
    const auto* mixer = referenceOf (document, track, key::mixer);

    if (mixer == nullptr)
        return levels;

    // A stored 0.5 becomes 0.5 * 0.5 * 0.5 = 0.125. Negative values and those without a text are
    // left out, not replaced by a default.
    if (const auto volume = stored (document, track, referenceOf (document, *mixer, key::volume)); volume && *volume >= 0.0)
        if (auto text = numberText (*volume * *volume * *volume); ! text.empty())
            levels.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", std::move (text) } }));

    // Maps -1 to 0, 0 to 0.5 and 1 to 1. A value outside -1..1 is dropped, not clamped.
    if (const auto pan = stored (document, track, referenceOf (document, *mixer, key::pan)); pan && std::abs (*pan) <= 1.0)
        if (auto text = numberText ((*pan + 1.0) * 0.5); ! text.empty())
            levels.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", std::move (text) } }));

    return levels;
}
} // namespace tonvik::bitwig
