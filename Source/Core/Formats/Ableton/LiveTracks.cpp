/*
 * Turns the track list of a Live set into nested "Track" elements, each with the mixer values and
 * output routing found for it. readTrackStructure drives this: it filters the children of
 * "Tracks", checks their identifiers, builds a flat list through trackNode and hands it to
 * nestTracks, which moves members into their groups. A track's position among the accepted tracks
 * gives its new id, its routing destination id and its group link, so the order must not change in
 * between. Errors travel back as texts, with an empty text for success. The functions in the
 * ableton namespace only read the Live tree.
 */
#include "Core/Formats/Ableton/LiveTracks.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/FindingCounts.h"
#include "Core/Formats/Ableton/LiveColours.h"
#include "Core/Formats/Ableton/LiveTempo.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <map>

namespace tonvik
{
using namespace ableton;

namespace
{
struct TrackKind
{
    std::string_view element;
    std::string_view contentType;
};

// Doubles as the list of accepted kinds: a child of "Tracks" whose name is not here is left out.
// Group and return tracks share "tracks", the value nestTracks demands of a parent.
constexpr TrackKind trackTypes[] {
    { "MidiTrack", "notes" },
    { "AudioTrack", "audio" },
    { "GroupTrack", "tracks" },
    { "ReturnTrack", "tracks" },
};

/** One accepted track while the structure is built. */
struct ListedTrack
{
    // Live's own id, used to resolve groups and in error texts; the element in `node` carries the
    // generated id instead.
    std::string id;
    // "-1" marks a top-level track; any other text must equal the `id` of a listed track.
    std::string groupId;
    // Left moved-from once the track has joined its group or the output, so anything needed from
    // it must be read before that.
    XmlNode node;

    /** Positions of the member tracks, in list order. */
    std::vector<std::size_t> children;
};

std::string trackId (std::size_t position)
{
    return "als_track_" + std::to_string (position);
}

// `numbering` is the 1-based place of the track, or 0 for no numbering: an untitled "Audio"
// becomes "3-Audio" with 3 and stays "Audio" with 0. An "EffectiveName" element decides alone,
// even when its value is missing or empty.
std::string displayName (const XmlNode& track, std::size_t numbering)
{
    if (const auto* effective = path (&track, { "Name", "EffectiveName" }))
    {
        const auto* value = effective->findAttribute ("Value");
        return value != nullptr ? *value : std::string();
    }

    if (track.name == "ReturnTrack")
        return {};

    std::string name;

    if (const auto* value = attributeOf (path (&track, { "DeviceChain", "TrackDevice", "TrackName" }), "Value"))
        name = *value;

    // Live shows untitled tracks numbered by their place; only a set whose every track we take
    // keeps that numbering right.
    if (numbering != 0 && (name == "Audio" || name == "MIDI"))
        name = std::to_string (numbering) + "-" + name;

    return name;
}

XmlNode trackNode (const std::string& id, const XmlNode& track, std::string_view contentType, std::size_t numbering,
                   const std::string& destination)
{
    auto node = element ("Track", { { "id", id } });

    if (auto name = displayName (track, numbering); ! name.empty())
        node.attributes.emplace_back ("name", std::move (name));

    if (auto colour = abletonColourOf (&track); ! colour.empty())
        node.attributes.emplace_back ("color", std::move (colour));

    node.attributes.emplace_back ("contentType", std::string (contentType));

    auto mixer = mixerNodes (track);

    // A track with neither mixer values nor a destination gets no "Channel" at all. Where there is
    // one, it stands before the member tracks, because nestTracks appends those later.
    if (! mixer.empty() || ! destination.empty())
    {
        auto channel = element ("Channel");

        if (! destination.empty())
            channel.attributes.emplace_back ("destination", destination);

        channel.children = std::move (mixer);
        node.children.push_back (std::move (channel));
    }

    return node;
}

/** Depth of every track below the top level, or an error text for a cycle or too deep a nesting. */
std::string groupDepths (const std::vector<ListedTrack>& tracks, const std::vector<std::size_t>& parentOf,
                         std::vector<int>& depth)
{
    // Each walk either turns its whole chain to done or ends the function with an error. An
    // inProgress track met while climbing therefore belongs to the current walk.
    enum class State { notVisited, inProgress, done };
    std::vector<State> state (tracks.size(), State::notVisited);
    depth.assign (tracks.size(), 0);
    // One past the last index stands for "no parent"; nestTracks fills `parentOf` with the same
    // value.
    const auto none = tracks.size();

    for (std::size_t start = 0; start < tracks.size(); ++start)
    {
        std::vector<std::size_t> chain;
        auto at = start;

        while (state[at] == State::notVisited)
        {
            state[at] = State::inProgress;
            chain.push_back (at);

            if (parentOf[at] == none)
                break;

            at = parentOf[at];
        }

        // A walk that stops at a top-level track also leaves it inProgress, so the second
        // condition is what tells that ending from a real cycle, a track that is its own parent
        // included.
        if (state[at] == State::inProgress && parentOf[at] != none)
            return "cycle in group assignments";

        // The walk ended at the top level or at a track whose depth is known: fill the chain downwards.
        auto known = state[at] == State::done ? depth[at] : -1;

        // The chain runs from member to group, so it is filled from its end. With 0 inside 1 and 1
        // at the top level, the chain is 0, 1: track 1 gets depth 0, then track 0 gets 1. If the
        // walk stopped at a track already known to have depth 4, the outermost link gets 5.
        for (auto link = chain.rbegin(); link != chain.rend(); ++link)
        {
            known = parentOf[*link] == none ? 0 : known + 1;

            if (known > maxAbletonGroupDepth)
                return "group nesting deeper than " + std::to_string (maxAbletonGroupDepth) + " levels";

            depth[*link] = known;
            state[*link] = State::done;
        }
    }

    return {};
}

/** Puts the tracks into their groups and appends the top-level tracks to `out`. */
std::string nestTracks (std::vector<ListedTrack>& tracks, std::vector<XmlNode>& out)
{
    std::map<std::string, std::size_t> positions;

    // All ids are registered before any group is resolved, so a group may stand after its members
    // in the list.
    for (std::size_t i = 0; i < tracks.size(); ++i)
        positions.emplace (tracks[i].id, i);

    const auto none = tracks.size();
    std::vector<std::size_t> parentOf (tracks.size(), none);

    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const auto& track = tracks[i];

        if (track.groupId == "-1")
            continue;

        const auto parent = positions.find (track.groupId);

        if (parent == positions.end())
            return "track " + track.id + ": parent group " + track.groupId + " is missing";

        // A return track is a possible parent too: its content type is "tracks".
        const auto* type = tracks[parent->second].node.findAttribute ("contentType");

        if (type == nullptr || *type != "tracks")
            return "track " + track.id + ": parent " + track.groupId + " is not a group";

        tracks[parent->second].children.push_back (i);
        parentOf[i] = parent->second;
    }

    std::vector<int> depth;

    // Has to succeed before anything is moved. Tracks in a cycle have no top-level ancestor, so
    // without this check they would silently be absent from `out`.
    if (auto error = groupDepths (tracks, parentOf, depth); ! error.empty())
        return error;

    // Deepest groups first, so that every member is complete when it moves into its group;
    // this keeps the nesting free of recursion however deep the set nests.
    int deepest = 0;

    for (const auto d : depth)
        deepest = std::max (deepest, d);

    // Members of a group at `level` sit at `level` + 1 and received their own members in the round
    // before. For C inside B inside A, `deepest` is 2: level 1 moves C into B, level 0 moves B
    // into A. In the opposite order C would go into the emptied node that B left behind.
    for (int level = deepest - 1; level >= 0; --level)
        for (auto& track : tracks)
            if (depth[static_cast<std::size_t> (&track - tracks.data())] == level)
                for (const auto member : track.children)
                    track.node.children.push_back (std::move (tracks[member].node));

    // Only tracks without a group are still whole here; they keep their list order.
    for (auto& track : tracks)
        if (track.groupId == "-1")
            out.push_back (std::move (track.node));

    return {};
}
} // namespace

std::optional<std::string> contentTypeFor (std::string_view kind)
{
    for (const auto& type : trackTypes)
        if (type.element == kind)
            return std::string (type.contentType);

    return std::nullopt;
}

const XmlNode* mainTrackOf (const XmlNode* liveSet)
{
    if (const auto* master = firstChild (liveSet, "MasterTrack"))
        return master;

    return firstChild (liveSet, "MainTrack");
}

std::string readTrackStructure (const XmlNode& liveSet, std::vector<XmlNode>& out, std::vector<ImportFinding>& findings)
{
    std::vector<const XmlNode*> accepted;
    FindingCounts unknownKinds;
    bool everyChildTaken = true;

    for (const auto* child : children (firstChild (&liveSet, "Tracks"), ""))
    {
        if (contentTypeFor (child->name))
        {
            accepted.push_back (child);
            continue;
        }

        // One skipped child, a pre-listen track included, turns numbering off for the whole set,
        // since places among the accepted tracks may then differ from Live's.
        everyChildTaken = false;

        // Pre-listen tracks are counted where they are children of the LiveSet itself.
        if (child->name != "PreHearTrack")
            countUpFinding (unknownKinds, child->name);
    }

    for (const auto& [kind, count] : unknownKinds)
        findings.push_back ({ tonvik::finding ("spurart_unbekannt"), kind + ": " + std::to_string (count) + " unbekannte Spurart(en) nicht uebernommen", count });

    std::map<std::string, std::size_t> firstWithId;

    // Filled in a pass of its own so that a track can route to one further down the list. emplace
    // keeps the first position of a repeated id, which is how the loop below recognises
    // duplicates.
    for (std::size_t i = 0; i < accepted.size(); ++i)
        if (const auto* id = accepted[i]->findAttribute ("Id"))
            firstWithId.emplace (*id, i);

    std::vector<ListedTrack> tracks;

    for (std::size_t i = 0; i < accepted.size(); ++i)
    {
        const auto& track = *accepted[i];
        const auto* id = track.findAttribute ("Id");

        if (id == nullptr || id->empty())
            return "track " + std::to_string (i) + ": ID is missing";

        // The lookup cannot throw, because every accepted track with an "Id" was entered above.
        if (firstWithId.at (*id) != i)
            return "track " + std::to_string (i) + ": duplicate ID " + *id;

        const auto* groupId = valueOf (&track, "TrackGroupId");

        if (groupId == nullptr)
            return "track " + *id + ": TrackGroupId is missing";

        std::string destination;
        const auto output = outputTrackId (track);

        // The destination is the generated id, not Live's: output to the Live id of the third
        // accepted track becomes "als_track_2". An unknown target or the track itself leaves it
        // empty, which is no error.
        if (const auto target = firstWithId.find (output); ! output.empty() && target != firstWithId.end() && target->second != i)
            destination = trackId (target->second);

        ListedTrack listed;
        listed.id = *id;
        listed.groupId = *groupId;
        // contentTypeFor has a value here, since only tracks that passed it were accepted.
        listed.node = trackNode (trackId (i), track, *contentTypeFor (track.name), everyChildTaken ? i + 1 : 0, destination);
        tracks.push_back (std::move (listed));
    }

    if (auto error = nestTracks (tracks, out); ! error.empty())
        return error;

    const auto* main = mainTrackOf (&liveSet);

    if (main == nullptr)
        return "main track is missing";

    // The main track takes no part in grouping or numbering and is appended after all top-level
    // tracks.
    out.push_back (trackNode ("als_main_track", *main, "tracks", 0, {}));
    return {};
}
} // namespace tonvik

namespace tonvik::ableton
{
NodeList envelopesFor (const XmlNode& track, std::string_view targetId)
{
    NodeList found;

    for (const auto* envelope : children (path (&track, { "AutomationEnvelopes", "Envelopes" }), "AutomationEnvelope"))
    {
        const auto* pointee = attributeOf (path (envelope, { "EnvelopeTarget", "PointeeId" }), "Value");

        if (pointee != nullptr && *pointee == targetId)
            found.push_back (envelope);
    }

    return found;
}

const XmlNode* mixerOf (const XmlNode& track)
{
    if (const auto* mixer = path (&track, { "DeviceChain", "Mixer" }))
        return mixer;

    return path (&track, { "MasterChain", "Mixer" });
}

const std::string* fixedValueText (const XmlNode* parameter)
{
    if (const auto* manual = valueOf (parameter, "Manual"))
        return manual;

    // Live 8 keeps no fixed field: a parameter nobody automated holds one event, from the start.
    const auto events = children (path (parameter, { "ArrangerAutomation", "Events" }), "");

    // A single event at any other time is not a fixed value either, so the parameter then counts
    // as having none.
    if (events.size() != 1 || numberOf (events.front()->findAttribute ("Time")) != abletonStartTime)
        return nullptr;

    return events.front()->findAttribute ("Value");
}

std::optional<double> manual (const XmlNode& track, std::string_view parameter)
{
    const auto* element = firstChild (mixerOf (track), parameter);
    const auto* value = fixedValueText (element);

    if (value == nullptr)
        return std::nullopt;

    // One envelope aimed at the parameter is enough to drop the fixed value. A parameter without
    // an automation id cannot be matched to an envelope and keeps it.
    if (const auto* target = attributeOf (firstChild (element, "AutomationTarget"), "Id"))
        if (! envelopesFor (track, *target).empty())
            return std::nullopt;

    return readFiniteDouble (*value);
}

std::vector<XmlNode> mixerNodes (const XmlNode& track)
{
    std::vector<XmlNode> nodes;
    const auto* mixer = mixerOf (track);

    if (mixer == nullptr)
        return nodes;

    // A negative volume is left out rather than clamped; 0 is kept.
    if (const auto volume = manual (track, "Volume"); volume && *volume >= 0)
        nodes.push_back (element ("Volume", { { "unit", "linear" }, { "value", plainNumberText (*volume).value_or ("0") } }));

    const auto* panMode = valueOf (mixer, "PanMode");

    // Maps Live's range of -1 to 1 onto 0 to 1: -1 gives 0, -0.5 gives 0.25 and the centre 0 gives
    // 0.5. Values outside the range, or a "PanMode" other than "0", yield no "Pan" element.
    if (const auto pan = manual (track, "Pan"); pan && std::abs (*pan) <= 1 && (panMode == nullptr || *panMode == "0"))
        nodes.push_back (element ("Pan", { { "unit", "normalized" }, { "value", plainNumberText ((*pan + 1) * 0.5).value_or ("0.5") } }));

    return nodes;
}

std::string outputTrackId (const XmlNode& track)
{
    const auto* target = attributeOf (path (&track, { "DeviceChain", "AudioOutputRouting", "Target" }), "Value");

    if (target == nullptr)
        return {};

    constexpr std::string_view prefix = "AudioOut/Track.";
    constexpr std::string_view suffix = "/TrackIn";
    const std::string_view text = *target;

    // "AudioOut/Track.12/TrackIn" yields "12". The length test demands at least one character
    // between prefix and suffix and keeps the subtraction below from wrapping around.
    if (text.size() <= prefix.size() + suffix.size() || ! text.starts_with (prefix) || ! text.ends_with (suffix))
        return {};

    const auto digits = text.substr (prefix.size(), text.size() - prefix.size() - suffix.size());

    for (const auto c : digits)
        if (c < '0' || c > '9')
            return {};

    return std::string (digits);
}
} // namespace tonvik::ableton
