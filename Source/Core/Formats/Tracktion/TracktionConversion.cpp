/*
 * Builds the whole project tree from a read edit, and a list of findings for what could not be
 * carried over. One time map is made first, and a single flag derived from it decides for tempo,
 * meter, markers and clips alike whether positions may be given in quarter notes. The helpers
 * append to shared transport, arrangement, lane and scene lists and count in one tally. These are
 * moved into the tree at the end, so everything that adds to them has to run before that.
 */
#include "Core/Formats/Tracktion/TracktionConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionMidiClips.h"
#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Formats/Tracktion/TracktionTimeMap.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <utility>

namespace tonvik
{
namespace
{
constexpr const char* denominatorUnchecked = tonvik::finding ("tracktion_nenner_ungeprueft");
constexpr const char* tempoUnknown = tonvik::finding ("tracktion_tempo_unbekannt");
constexpr const char* tempoReplaced = tonvik::finding ("tracktion_tempo_ersetzt");
constexpr const char* signatureUnknown = tonvik::finding ("tracktion_taktart_unbekannt");
constexpr const char* markerUnchecked = tonvik::finding ("tracktion_marker_ungeprueft");
constexpr const char* controllersNotRead = tonvik::finding ("tracktion_controller_nicht_gelesen");
constexpr const char* clipKindsNotRead = tonvik::finding ("tracktion_clipart_nicht_gelesen");

// Needs at least one tempo point, since the first is read unconditionally; the caller ensures this
// by testing temposValid. The first point becomes the project tempo, and automation is added only
// if two neighbouring points differ.
void addTempo (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap, std::vector<XmlNode>& transport,
               std::vector<XmlNode>& arrangement, FindingTally& tally)
{
    const auto points = tracktionTempoCourse (edit.tempos);
    transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (points.front().bpm) } }));
    if (std::adjacent_find (points.begin(), points.end(), [] (const TracktionPoint& a, const TracktionPoint& b) { return a.bpm != b.bpm; })
        == points.end())
        return;
    // Without the map the steps cannot be placed in quarter notes: the empty element says only
    // that the tempo changes, the finding that the changes were left out.
    if (! useTimeMap)
    {
        arrangement.push_back (xmlElement ("TempoAutomation"));
        tally[tonvik::finding ("tempowechsel_nicht_uebernommen")] += courseChanges (points, [] (const TracktionPoint& p) { return p.bpm; });
        return;
    }
    // The map's sections are the course's steps, split again where the denominator changes.
    std::vector<XmlNode> steps;
    double previous = 0.0;
    for (const auto& section : timeMap.sections)
    {
        // Skips sections that exist only because the denominator changed. Sections at 120, 120 and
        // 140 bpm give two points, at the first and the third. The test for an empty list makes
        // sure the first section is written whatever its tempo.
        if (! steps.empty() && section.bpm == previous)
            continue;
        steps.push_back (xmlElement ("RealPoint", { { "time", numberAttributeText (section.quarters) },
                                                    { "value", numberAttributeText (section.bpm) },
                                                    { "interpolation", "hold" } }));
        previous = section.bpm;
    }
    arrangement.push_back (xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (steps)));
}

// Works like addTempo and likewise needs a first entry, which the caller ensures through
// signaturesValid. The signatures are sorted in a copy because the edit is read-only here, and the
// earliest one becomes the project's meter whatever beat it starts on.
void addSignature (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap, std::vector<XmlNode>& transport,
                   std::vector<XmlNode>& arrangement, FindingTally& tally)
{
    auto signatures = edit.signatures;
    std::sort (signatures.begin(), signatures.end(),
               [] (const TracktionSignature& a, const TracktionSignature& b) { return a.startBeat < b.startBeat; });
    const auto& first = signatures.front();
    transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (first.numerator) },
                                                        { "denominator", std::to_string (first.denominator) } }));
    // Numerator and denominator are compared separately, so 3/4 followed by 6/8 is a change
    // although both bars last three quarter notes.
    if (std::adjacent_find (signatures.begin(), signatures.end(), [] (const TracktionSignature& a, const TracktionSignature& b)
                            { return a.numerator != b.numerator || a.denominator != b.denominator; })
        == signatures.end())
        return;
    std::vector<XmlNode> changes;
    for (const auto& signature : signatures)
    {
        const auto quarters = useTimeMap ? timeMap.beatsToQuarters (signature.startBeat) : std::nullopt;
        if (! quarters)
        {
            // One signature that cannot be placed discards the points gathered so far, so the
            // automation is either complete or empty. Without the time map this happens at the
            // first signature.
            changes.clear();
            break;
        }
        changes.push_back (xmlElement ("TimeSignaturePoint", { { "time", numberAttributeText (*quarters) },
                                                              { "numerator", std::to_string (signature.numerator) },
                                                              { "denominator", std::to_string (signature.denominator) } }));
    }
    // A change that cannot be placed leaves only the word that the signature changes, and the
    // finding that the meters after the first were left out.
    if (changes.empty())
    {
        arrangement.push_back (xmlElement ("TimeSignatureAutomation"));
        const auto meter = [] (const TracktionSignature& s) { return std::pair { s.numerator, s.denominator }; };
        tally[tonvik::finding ("taktart_wechsel_nicht_uebernommen")] += valuesBesidesStart (signatures, meter);
    }
    else
        arrangement.push_back (xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } }, std::move (changes)));
}

std::vector<XmlNode> markerNodes (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap, FindingTally& tally)
{
    std::vector<XmlNode> markers;
    for (const auto& marker : edit.markers)
    {
        std::optional<double> quarters;
        // Three things must hold before a position is looked up: a readable start, a marker that
        // comes from a marker clip, and a usable map. If one fails, or the map has no answer, the
        // marker is left out and counted.
        if (const auto seconds = readFiniteDouble (marker.start); seconds && marker.fromMarkerClip && useTimeMap)
            if (const auto beat = timeMap.secondsToBeats (*seconds))
                quarters = timeMap.beatsToQuarters (*beat);
        if (! quarters)
        {
            ++tally[markerUnchecked];
            continue;
        }
        auto node = xmlElement ("Marker", { { "time", numberAttributeText (*quarters) } });
        if (marker.name)
            node.attributes.emplace_back ("name", *marker.name);
        markers.push_back (std::move (node));
    }
    return markers;
}
} // namespace

TracktionConversion convertTracktion (const TracktionEdit& edit)
{
    TracktionConversion conversion;
    FindingTally tally;
    const auto timeMap = makeTracktionTimeMap (edit);
    // Notes in seconds get their beats as the clips are placed, so the edit is neither copied
    // nor walked for them beforehand.
    const auto secondsRate = tracktionSecondsBeatRate (edit, timeMap);

    const bool unchecked = tracktionDenominatorsUnchecked (edit);
    // Counted only while the signatures are valid; otherwise signatureUnknown below reports the
    // trouble and this code would come on top of it.
    if (timeMap.signaturesValid && unchecked)
        ++tally[denominatorUnchecked];
    // Steers everything that follows. With it false, tempo and meter changes shrink to empty
    // automation elements, markers are dropped and audio clips go to scenes.
    const bool useTimeMap = timeMap.ready && ! unchecked;
    if (! timeMap.temposValid)
        ++tally[tempoUnknown];
    if (timeMap.temposReplaced > 0)
        tally[tempoReplaced] += static_cast<std::int64_t> (timeMap.temposReplaced);
    if (! timeMap.signaturesValid)
        ++tally[signatureUnknown];

    std::vector<XmlNode> transport, arrangement, lanes, scenes;
    if (timeMap.temposValid)
        addTempo (edit, timeMap, useTimeMap, transport, arrangement, tally);
    if (timeMap.signaturesValid)
        addSignature (edit, timeMap, useTimeMap, transport, arrangement, tally);

    // Has to come before the audio clips: it sizes the lanes, and convertTracktionAudio skips each
    // clip whose track has no lane. With the calls swapped, the lanes would still be empty and no
    // audio would be placed.
    convertTracktionClips (edit, timeMap, useTimeMap, secondsRate, lanes, scenes, tally);
    convertTracktionAudio (edit, timeMap, useTimeMap, lanes, scenes, conversion.audio, tally);
    // One filled lane is enough to keep them all, empty ones included. The audio references
    // address a lane by its track index, so removing the empty lanes would point them at the wrong
    // track.
    if (std::any_of (lanes.begin(), lanes.end(), [] (const XmlNode& lane) { return ! lane.children.empty(); }))
    {
        for (std::size_t i = 0; i < lanes.size(); ++i)
            lanes[i].attributes = { { "track", tracktionTrackKey (i) } };
        // Inserted at the front, as the markers are after it, so the order in the arrangement is
        // markers, lanes, tempo automation, time signature automation.
        arrangement.insert (arrangement.begin(), xmlElement ("Lanes", {}, std::move (lanes)));
    }
    if (auto markers = markerNodes (edit, timeMap, useTimeMap, tally); ! markers.empty())
        arrangement.insert (arrangement.begin(), xmlElement ("Markers", {}, std::move (markers)));

    if (edit.unreadControllers > 0)
        tally[controllersNotRead] += static_cast<std::int64_t> (edit.unreadControllers);
    if (edit.unreadClipKinds > 0)
        tally[clipKindsNotRead] += static_cast<std::int64_t> (edit.unreadClipKinds);
    // Reads the tally, so anything counted after this line would be missing from the findings.
    conversion.findings = tallyFindings (tally);
    conversion.project = projectTree ("Tracktion", edit.appVersion, std::move (transport), tracktionStructure (edit),
                                      std::move (arrangement), std::move (scenes));
    return conversion;
}
} // namespace tonvik
