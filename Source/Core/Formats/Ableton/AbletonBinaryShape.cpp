/*
 * Rewrites a tree in place through pointers to its own nodes, renaming, moving, adding and erasing
 * children. shapeAbletonBinary runs the passes in order: tracks, main track, Audio Unit
 * descriptions, then a recursive removal that counts the colour numbers it takes from the elements
 * it names. Lookups go through first and path, which pass a null pointer on, so a missing element
 * ends a rule quietly. Such a pointer refers into its parent's children, so values are copied or
 * moved out before that list changes.
 */
#include "Core/Formats/Ableton/AbletonBinaryShape.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace tonvik
{
namespace
{
/** The time Live gives an automation's one event that only holds the value before the song. */
constexpr double beforeSongTime = -63072000.0;

constexpr std::uint64_t largestComponentCode = 4294967295u;

// Looks at direct children only; among several of one name the earliest wins. Accepting null lets
// calls be chained without a check between them.
XmlNode* first (XmlNode* node, std::string_view name)
{
    if (node == nullptr)
        return nullptr;
    for (auto& child : node->children)
        if (child.name == name)
            return &child;
    return nullptr;
}

XmlNode* path (XmlNode* node, std::initializer_list<std::string_view> names)
{
    // After one name is missing, node stays null through the remaining names.
    for (const auto name : names)
        node = first (node, name);
    return node;
}

bool hasChild (XmlNode& node, std::string_view name)
{
    return first (&node, name) != nullptr;
}

std::size_t eraseChildren (XmlNode& node, std::string_view name)
{
    return std::erase_if (node.children, [name] (const XmlNode& child) { return child.name == name; });
}

bool isOneOf (std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find (names.begin(), names.end(), name) != names.end();
}

/** A player track holds its one sequencer in a player device; the XML generation holds it as
    the track's main sequencer, and the kind of sequencer is the kind of track. */
void shapePlayerTrack (XmlNode& track)
{
    auto* chain = first (&track, "DeviceChain");
    auto* player = first (chain, "PlayerDevice");
    if (player == nullptr)
        return;

    XmlNode* sequencer = nullptr;
    int sequencers = 0;
    for (auto& child : player->children)
    {
        if (child.name == "MidiSequencer" || child.name == "AudioSequencer")
        {
            sequencer = &child;
            ++sequencers;
        }
    }
    // With no sequencer, or with several, the kind of track is undecided, so the track keeps its
    // name and its player device.
    if (sequencers != 1)
        return;

    // The name has to be read before the move on the next line empties the sequencer.
    track.name = sequencer->name == "AudioSequencer" ? "AudioTrack" : "MidiTrack";
    // The sequencer lives inside the player device it is about to replace, so it is moved into a
    // local first; assigning it directly would destroy the source during the assignment. The
    // device's other children go away with it.
    auto main = std::move (*sequencer);
    main.name = "MainSequencer";
    *player = std::move (main);

    auto* freeze = first (chain, "FreezeSequencer");
    if (auto* frozen = first (freeze, "AudioSequencer"))
    {
        // Same precaution: frozen is itself a child of freeze, so its children must be out of it
        // before freeze's list is replaced. The result is one level less, with the sequencer's
        // contents directly under FreezeSequencer.
        auto children = std::move (frozen->children);
        freeze->children = std::move (children);
    }
}

void shapeDeviceChain (XmlNode& track)
{
    auto* chain = first (&track, "DeviceChain");
    if (chain == nullptr || chain->children.empty())
        return;

    // The old name is changed only where the new one is absent, so a chain never gains a second
    // AudioOutputRouting here.
    if (! hasChild (*chain, "AudioOutputRouting"))
        if (auto* routing = first (chain, "AudioOutputRoutable"))
            routing->name = "AudioOutputRouting";

    if (hasChild (*chain, "Mixer"))
        return;
    auto* pan = path (chain, { "TrackDevice", "Pan" });
    const auto* events = path (pan, { "ArrangerAutomation", "Events" });
    if (events == nullptr || events->children.size() != 1 || events->children.front().name != "FloatEvent")
        return;
    manualFromSingleEvent (pan);
    // A Mixer is added only when Pan has a Manual, either from before or from its single event.
    // Pan is copied into it and also stays under TrackDevice; the copy is complete before
    // push_back can move the chain's children.
    if (hasChild (*pan, "Manual"))
    {
        auto mixer = xmlElement ("Mixer", {}, { *pan });
        chain->children.push_back (std::move (mixer));
    }
}

void shapeTracks (XmlNode& liveSet)
{
    auto* tracks = first (&liveSet, "Tracks");
    if (tracks == nullptr || tracks->children.empty())
        return;

    // Group ids only mean something when the set has groups; without any, every track is top level.
    const bool grouped = hasChild (*tracks, "GroupTrack");
    for (auto& track : tracks->children)
    {
        if (track.name == "PlayerTrack")
            shapePlayerTrack (track);
        if (track.name == "SendTrack")
            track.name = "ReturnTrack";
        shapeDeviceChain (track);
        if (! grouped && ! hasChild (track, "TrackGroupId"))
            track.children.push_back (valueNode ("TrackGroupId", "-1"));
    }
}

void shapeMainTrack (XmlNode& liveSet)
{
    auto* chain = path (&liveSet, { "MasterTrack", "MasterChain" });
    if (chain == nullptr)
        return;
    chain->name = "DeviceChain";
    auto* mixer = first (chain, "MasterDevice");
    if (mixer == nullptr)
        return;
    mixer->name = "Mixer";
    manualFromSingleEvent (first (mixer, "Tempo"));
    manualFromSingleEvent (first (mixer, "TimeSignature"));
}

// The length is tested before the conversion, so std::stoull sees at most ten digits and cannot
// overflow. 4294967295 passes, 4294967296 has ten digits too but fails the comparison, and an
// empty text is refused.
bool fitsComponentCode (const std::string& text)
{
    return ! text.empty() && text.size() <= 10 && allDigits (text) && std::stoull (text) <= largestComponentCode;
}

/** Clip time signatures store the denominator as its power of two. */
void shapeDenominators (XmlNode& clip)
{
    auto* signatures = path (&clip, { "TimeSignature", "TimeSignatures" });
    if (signatures == nullptr)
        return;
    for (auto& signature : signatures->children)
    {
        const auto found = std::find_if (signature.children.begin(), signature.children.end(),
                                         [] (const XmlNode& child) { return child.name == "Denominator"; });
        if (found == signature.children.end())
            continue;
        const auto* value = found->findAttribute ("Value");
        const auto exponent = value != nullptr ? readFiniteDouble (*value) : std::nullopt;
        // An exponent of 3 becomes 1 << 3 = 8. A missing or unreadable value, 2.5 or 5 removes the
        // Denominator instead, while the rest of the signature stays.
        if (exponent && (*exponent == 0 || *exponent == 1 || *exponent == 2 || *exponent == 3 || *exponent == 4))
            *found = valueNode ("Denominator", std::to_string (1 << static_cast<int> (*exponent)));
        else
            signature.children.erase (found);
    }
}

ImportFinding countedFinding (std::string code, std::string detail, std::int64_t count)
{
    return { std::move (code), std::move (detail) + std::to_string (count), count };
}
} // namespace

XmlNode valueNode (std::string name, std::string value)
{
    return xmlElement (std::move (name), { { "Value", std::move (value) } });
}

void manualFromSingleEvent (XmlNode* parameter)
{
    if (parameter == nullptr || parameter->children.empty() || hasChild (*parameter, "Manual"))
        return;
    const auto* events = path (parameter, { "ArrangerAutomation", "Events" });
    if (events == nullptr || events->children.size() != 1)
        return;
    const auto& event = events->children.front();
    const auto* time = event.findAttribute ("Time");
    const auto* value = event.findAttribute ("Value");
    // An unreadable time gives an empty optional, which compares unequal to the constant and so
    // also ends here.
    if (time == nullptr || value == nullptr || readFiniteDouble (*time) != beforeSongTime)
        return;
    // value points into the parameter's own children, so its text is copied into the new node
    // before the insertion shifts them.
    auto manual = valueNode ("Manual", *value);
    parameter->children.insert (parameter->children.begin(), std::move (manual));
}

void shapeAudioUnits (XmlNode& element)
{
    if (element.name == "AuPluginInfo")
    {
        for (const std::string_view name : { "Name", "Manufacturer", "ComponentType", "ComponentSubType", "ComponentManufacturer" })
        {
            const auto* value = element.findAttribute (name);
            if (value == nullptr || value->empty() || hasChild (element, name))
                continue;
            // Name and Manufacturer are copied as free text; only the three names starting with
            // Component must be numeric codes.
            if (name.starts_with ("Component") && ! fitsComponentCode (*value))
                continue;
            auto child = valueNode (std::string (name), *value);
            element.children.push_back (std::move (child));
        }
    }
    for (auto& child : element.children)
        shapeAudioUnits (child);
}

// Call this once per tree: a second pass would take a finished denominator for an exponent,
// turning 4 into 16.
void dropUnknownMeanings (XmlNode& element, std::int64_t& removedColours)
{
    // Colour numbers are erased from every element visited, but only those directly on the listed
    // kinds add to the count.
    const auto colours = eraseChildren (element, "ColorIndex");
    if (isOneOf (element.name, { "Scene", "MidiTrack", "AudioTrack", "GroupTrack", "ReturnTrack", "MasterTrack", "MidiClip", "AudioClip" }))
        removedColours += static_cast<std::int64_t> (colours);
    if (element.name == "AudioClip")
        eraseChildren (element, "SampleVolume");
    if (element.name == "MidiClip" || element.name == "AudioClip")
        shapeDenominators (element);
    for (auto& child : element.children)
        dropUnknownMeanings (child, removedColours);
}

void shapeAbletonBinary (XmlNode& liveSet, std::vector<ImportFinding>& findings)
{
    // Tracks come first because the colour count below goes by the new names: a SendTrack is
    // counted only once it is called ReturnTrack.
    shapeTracks (liveSet);
    shapeMainTrack (liveSet);
    shapeAudioUnits (liveSet);

    std::int64_t removedColours = 0;
    dropUnknownMeanings (liveSet, removedColours);
    if (removedColours > 0)
        findings.push_back (countedFinding (tonvik::finding ("ableton_altformat_farben_nicht_uebernommen"),
                                            "Farbnummern der alten Fassung an Spuren, Szenen und Clips: ", removedColours));

    // The cue points stay in the tree; only their number is reported, and an empty list reports
    // nothing.
    if (const auto* cuePoints = path (&liveSet, { "CuePointManager", "CuePoints" }); cuePoints != nullptr && ! cuePoints->children.empty())
        findings.push_back (countedFinding (tonvik::finding ("marker_art_nicht_uebernommen"), "Ableton-Binaerformat: CuePoints: ",
                                            static_cast<std::int64_t> (cuePoints->children.size())));
}
} // namespace tonvik
