/*
 * Turns the tree of a Live set into a DAWproject-shaped project in two stages.
 * convertAbletonStructure builds the skeleton from tracks, tempo, markers and scenes;
 * convertAbleton then hands that one result to the key, MIDI, audio, instrument and device passes,
 * which add to it in place. Errors travel as text: a non-empty one ends the run, and failed()
 * replaces the result gathered so far. Passes may append project children out of order, so the
 * schema sort has to run last.
 */
#include "Core/Formats/Ableton/AbletonConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/AbletonAudio.h"
#include "Core/Formats/Ableton/ArrangementMidi.h"
#include "Core/Formats/Ableton/Samples/InstrumentSamples.h"
#include "Core/Formats/Ableton/LiveDevices.h"
#include "Core/Formats/Ableton/LiveMarkers.h"
#include "Core/Formats/Ableton/LiveScenes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/LiveTempo.h"
#include "Core/Formats/Ableton/LiveTracks.h"
#include "Core/Formats/Ableton/SessionMidi.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <array>

namespace tonvik
{
using namespace ableton;

namespace
{
// The order of the DAWproject project schema.
constexpr std::array<std::string_view, 5> schemaOrder { "Application", "Transport", "Structure", "Arrangement", "Scenes" };

AbletonConversion failed (std::string error)
{
    AbletonConversion conversion;
    conversion.error = std::move (error);
    return conversion;
}

// A missing attribute and an empty one give the same empty text, so readSource can test for both
// with empty().
std::string attributeText (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : std::string();
}

/** The application's name and version from the set's creator text. */
std::pair<std::string, std::string> application (const std::string& creator)
{
    constexpr std::string_view prefix = "Ableton Live ";

    // The strict size test demands at least one character after the prefix: "Ableton Live 10.1.7"
    // splits into "Ableton Live" and "10.1.7", while the bare prefix is kept whole as the name.
    if (creator.size() > prefix.size() && creator.starts_with (prefix))
        return { "Ableton Live", creator.substr (prefix.size()) };

    return { creator.empty() ? "Ableton Live" : creator, "" };
}

AbletonSource readSource (const XmlNode& root)
{
    AbletonSource source;
    source.creator = attributeText (root, "Creator");
    const auto minor = attributeText (root, "MinorVersion");
    const auto changes = attributeText (root, "SchemaChangeCount");
    // If either part is empty the sum is just the other one, so no stray slash appears: "5" and ""
    // give "5", while "5" and "3" give "5/3".
    source.version = minor.empty() || changes.empty() ? minor + changes : minor + "/" + changes;
    return source;
}

// An unknown name gives schemaOrder.size(), which sortProjectChildren takes as the mark for "no
// place".
std::size_t schemaPosition (std::string_view name)
{
    return static_cast<std::size_t> (std::find (schemaOrder.begin(), schemaOrder.end(), name) - schemaOrder.begin());
}
} // namespace

std::string sortProjectChildren (XmlNode& project)
{
    // All names are checked before anything moves, so a refused project keeps its child order.
    for (const auto& child : project.children)
        if (schemaPosition (child.name) == schemaOrder.size())
            return "project element " + child.name + " has no place in schema order";

    std::stable_sort (project.children.begin(), project.children.end(),
                      [] (const XmlNode& a, const XmlNode& b) { return schemaPosition (a.name) < schemaPosition (b.name); });
    return {};
}

AbletonConversion convertAbletonStructure (const XmlNode& root)
{
    // Two LiveSet elements are refused just like none, so the dereference of firstChild below has
    // exactly one possible target.
    if (root.name != "Ableton" || children (&root, "LiveSet").size() != 1)
        return failed ("root does not contain a LiveSet");

    const auto* minorVersion = root.findAttribute ("MinorVersion");

    if (minorVersion == nullptr || minorVersion->empty())
        return failed ("root attribute MinorVersion is missing");

    const auto& liveSet = *firstChild (&root, "LiveSet");
    AbletonConversion conversion;
    auto& findings = conversion.findings;
    auto structure = element ("Structure");

    if (auto error = readTrackStructure (liveSet, structure.children, findings); ! error.empty())
        return failed (std::move (error));

    const auto creator = attributeText (root, "Creator");
    findings.push_back ({ tonvik::finding ("anwendungsversion_zwei_angaben"),
                          "Creator: " + (creator.empty() ? std::string ("fehlt") : creator) + "; MinorVersion: " + *minorVersion,
                          std::nullopt });

    // The track structure has made sure there is a main track.
    const auto& mainTrack = *mainTrackOf (&liveSet);
    // Read once and used for both the transport and the automation lanes, so the two rest on the
    // same tempo data.
    const auto tempo = tempoMap (mainTrack);
    auto transport = readTransport (liveSet, mainTrack, tempo, findings);

    auto markers = readMarkers (liveSet, findings);
    auto automation = tempoAutomation (tempo);
    std::optional<XmlNode> arrangement;

    // With neither markers nor tempo automation the element is left out; addAbletonArrangementMidi
    // creates one later if it has lanes to place.
    if (! markers.empty() || ! automation.empty())
    {
        arrangement = element ("Arrangement");

        if (! markers.empty())
        {
            auto wrapper = element ("Markers");
            wrapper.children = std::move (markers);
            arrangement->children.push_back (std::move (wrapper));
        }

        for (auto& lane : automation)
            arrangement->children.push_back (std::move (lane));
    }

    std::vector<XmlNode> scenes;

    if (auto error = readScenes (liveSet, scenes); ! error.empty())
        return failed (std::move (error));

    if (const auto preHear = children (&liveSet, "PreHearTrack").size(); preHear > 0)
        findings.push_back ({ tonvik::finding ("vorhoerspur_ausgeschlossen"), std::to_string (preHear) + " Vorhoerspur(en) nicht als Spur uebernommen",
                              static_cast<std::int64_t> (preHear) });

    std::vector<XmlNode> parts;

    // An empty Transport is dropped, whereas Structure is written in every case.
    if (! transport.children.empty())
        parts.push_back (std::move (transport));

    parts.push_back (std::move (structure));

    if (arrangement)
        parts.push_back (std::move (*arrangement));

    if (! scenes.empty())
    {
        auto wrapper = element ("Scenes");
        wrapper.children = std::move (scenes);
        parts.push_back (std::move (wrapper));
    }

    auto [name, version] = application (creator);
    conversion.project = projectRoot (std::move (name), std::move (version), std::move (parts), "0.1");
    conversion.source = readSource (root);
    return conversion;
}

AbletonConversion convertAbleton (const XmlNode& root, const std::string& setPath)
{
    auto conversion = convertAbletonStructure (root);

    // Has to come before project is dereferenced below, because a failed result carries none.
    if (! conversion.error.empty())
        return conversion;

    conversion.key = declaredKey (root, conversion.findings);
    // Refers into the optional, so the passes edit the result itself; conversion.project must not
    // be reset or reassigned while this reference is in use.
    auto& project = *conversion.project;

    // The arrangement pass goes first, which also fixes the order of the findings. Both passes
    // need the same signature to share this loop.
    for (const auto pass : { addAbletonArrangementMidi, addAbletonSessionMidi })
        if (auto error = pass (root, project, conversion.findings); ! error.empty())
            return failed (std::move (error));

    if (auto error = addAbletonAudio (root, project, setPath, conversion.findings, conversion.samples); ! error.empty())
        return failed (std::move (error));

    readAbletonInstruments (root, setPath, conversion);
    readAbletonDevices (root, conversion);

    // Needed because passes append: a new Arrangement from the MIDI pass lands at the end, behind
    // Scenes if there are any. A child with an unknown name turns even this finished conversion
    // into a failure.
    if (auto error = sortProjectChildren (project); ! error.empty())
        return failed (std::move (error));

    return conversion;
}
} // namespace tonvik
