/*
 * Converts a read Bitwig document into the project tree in one pass, driven by convertBitwig. It
 * first checks the root object and the meta block, then builds transport, structure, arrangement
 * and scenes in that order, and last gathers samples, devices and audio findings. The track
 * entries made with the structure are what the clip, scene, sample and device steps work from, so
 * the structure has to come before them. One AudioContext is lent to the clip, scene and sample
 * steps and is emptied into the result only after the last of them. A failed check returns early
 * with an error text and no project.
 */
#include "Core/Formats/Bitwig/BitwigConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Bitwig/ArrangementClips.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/Devices.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ScenesAndMarkers.h"
#include "Core/Formats/Bitwig/TrackStructure.h"
#include "Core/Formats/Bitwig/TransportAutomation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <optional>

namespace tonvik
{
namespace
{
using namespace bitwig;

// Meta texts are stored as an index into the document's string table. Another kind of value, or an
// index past the table's end, gives nothing instead of reading out of range.
std::optional<std::string> metaText (const BwDocument& document, const BwValue& value)
{
    if (value.kind != BwKind::text || value.first() >= document.strings.size())
        return std::nullopt;

    return document.strings[value.first()];
}

/** Saves before 2.4 keep the time signature as numerator and denominator of their own, with
    the packed form's limits. */
std::optional<std::pair<std::int64_t, std::int64_t>> olderTimeSignature (const BwDocument& document, const BwObject& record)
{
    const auto numerator = integerOf (document, record, key::signatureNumerator);
    const auto denominator = integerOf (document, record, key::signatureDenominator);
    // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5 is 4 and
    // is refused. Zero would pass that test too, which is why the lower limit is checked as well.
    if (! numerator || ! denominator || *numerator < 1 || *numerator > maxBitwigNumerator || *denominator < 1
        || *denominator > (std::int64_t { 1 } << maxBitwigDenominatorExponent) || (*denominator & (*denominator - 1)) != 0)
        return std::nullopt;
    return std::pair { *numerator, *denominator };
}

/** The transport's tempo and time signature, as far as they are stored; findings for those
    stored in a form that cannot be read. */
std::vector<XmlNode> transportOf (const BwDocument& document, const BwObject& transport, std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> children;

    // A transport without a tempo object adds neither an element nor a finding; only a tempo that
    // is there but unreadable is reported.
    if (const auto* tempo = childWithClass (document, &transport, cls::tempoParameter))
    {
        const auto bpm = numberOf (document, *tempo, key::parameterValue);
        // A missing number and one that numberText cannot write both end as an empty text, so a
        // single test covers them.
        auto text = bpm ? numberText (*bpm) : std::string {};

        if (text.empty())
            findings.push_back ({ tonvik::finding ("tempo_nicht_lesbar"), "Projekt-Tempo fehlt", std::nullopt });
        else
            children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", std::move (text) } }));
    }

    // The older record takes precedence. If it is present but unusable, the finding is made and
    // the packed parameter is not tried in its place.
    if (const auto* record = childWithClass (document, &transport, cls::timeSignatureRecord))
    {
        if (const auto read = olderTimeSignature (document, *record))
            children.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (read->first) },
                                                            { "denominator", std::to_string (read->second) } }));
        else
            findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"),
                                  "Projekt-Taktart nicht uebernommen: Zaehler oder Nenner fehlt oder passt nicht", std::nullopt });
    }
    else if (const auto* signature = childWithClass (document, &transport, cls::timeSignatureParameter))
    {
        const auto packed = integerOf (document, *signature, key::packedTimeSignature);
        // Both a missing packed number and one that readBitwigTimeSignature refuses leave this
        // empty and lead to the same finding.
        const auto read = packed ? readBitwigTimeSignature (*packed) : std::nullopt;

        if (read)
            children.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (read->first) },
                                                            { "denominator", std::to_string (read->second) } }));
        else
            findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"),
                                  "Projekt-Taktart nicht uebernommen: die gepackte Zahl passt nicht zu bitwig-taktart@1", std::nullopt });
    }

    return children;
}

// Takes the children before the attributes, so that the many elements without attributes can leave
// the last argument out.
XmlNode holding (std::string name, std::vector<XmlNode> children, AttributeList attributes = {})
{
    return xmlElement (std::move (name), std::move (attributes), std::move (children));
}
} // namespace

BitwigConversion convertBitwig (const BwDocument& document, const std::string& projectFolder, bitwig::SampleLookup sampleLookup,
                                std::vector<std::string> packageRoots)
{
    BitwigConversion conversion;
    // Lives for this one call and is passed on by reference, so lookup answers and missing files
    // add up across the steps below.
    AudioContext context;
    context.projectFolder = projectFolder;
    context.sampleLookup = std::move (sampleLookup);
    context.packageRoots = std::move (packageRoots);

    const auto* root = document.object (document.root);

    // The null test has to come first, since the root reference may lead to no object.
    if (root == nullptr || root->classId != cls::documentRoot)
    {
        conversion.error = "Wurzel ist kein Bitwig-Dokument";
        return conversion;
    }

    std::optional<std::string> type;

    for (const auto& [name, value] : document.meta)
    {
        if (name == "application_version_name")
        {
            // An unreadable version text leaves applicationVersion empty, which the check after
            // the loop turns into an error.
            if (auto version = metaText (document, value))
                conversion.applicationVersion = std::move (*version);
        }
        else if (name == "type")
        {
            type = metaText (document, value);
        }
    }

    // Only a type that is stated and different is refused; a document whose type is absent or
    // unreadable goes on.
    if (type && *type != "application/bitwig-project")
    {
        conversion.error = "keine Bitwig-Projektdatei, sondern " + *type;
        return conversion;
    }

    // The version is required because projectRoot writes it into the finished tree.
    if (conversion.applicationVersion.empty())
    {
        conversion.error = "Bitwig-Version fehlt im Angabenblock";
        return conversion;
    }

    std::vector<XmlNode> children;

    const auto* transport = childWithClass (document, root, cls::transport);

    // Findings made here stay in the result even if the missing track group ends the conversion
    // just below. An empty list adds no "Transport" element.
    if (transport != nullptr)
        if (auto transportChildren = transportOf (document, *transport, conversion.findings); ! transportChildren.empty())
            children.push_back (holding ("Transport", std::move (transportChildren)));

    const auto* topGroup = childWithClass (document, root, cls::trackGroup);

    if (topGroup == nullptr)
    {
        conversion.error = "das Dokument hat keine Spurgruppe";
        return conversion;
    }

    // entries starts empty and is filled along with the tree. The destinations have to be added
    // before tracks is moved into the "Structure" element, as nothing is left in it afterwards.
    std::vector<TrackEntry> entries;
    auto tracks = buildStructure (document, *topGroup, entries, conversion.findings);
    addTrackDestinations (document, entries, tracks);
    children.push_back (holding ("Structure", std::move (tracks)));

    bool tempoAutomated = false;
    bool signatureAutomated = false;
    auto arrangement = transportAutomation (document, tempoAutomated, signatureAutomated);

    // A bare curve only says that the tempo or signature changes; the points it lost are named here, once.
    const auto bare = [] (const XmlNode& curve) { return curve.attributes.empty() && curve.children.empty(); };
    // Tested while arrangement holds nothing but the transport's curves. If tempo and time
    // signature are both bare, there is still just one finding.
    if (std::any_of (arrangement.begin(), arrangement.end(), bare))
        conversion.findings.push_back ({ tonvik::finding ("tempoverlauf_nicht_lesbar"), "", std::nullopt });

    if (auto lanes = buildArrangementClips (document, entries, context, conversion.findings); ! lanes.empty())
        arrangement.push_back (holding ("Lanes", std::move (lanes), { { "timeUnit", "beats" } }));

    // transport may be null here, since a document without one is still converted.
    if (auto markers = buildMarkers (document, *topGroup, transport, conversion.findings); ! markers.empty())
        arrangement.push_back (holding ("Markers", std::move (markers)));

    // Curves, lanes and markers share this element; it is left out when all three gave nothing.
    if (! arrangement.empty())
        children.push_back (holding ("Arrangement", std::move (arrangement)));

    if (auto scenes = buildScenes (document, *topGroup, entries, context, conversion.findings); ! scenes.empty())
        children.push_back (holding ("Scenes", std::move (scenes)));

    // Has to run before the two context steps that follow, because it adds its own missing files
    // to the same context.
    bitwig::instrumentSamples (document, entries, context, conversion.instrumentSamples, conversion.findings);
    projectDevices (document, entries, conversion.devices);
    addAudioFindings (context, conversion.findings);
    // The list is moved out, so no step that looks for files may come after this line.
    conversion.missingSamples = std::move (context.missingSamples);

    // Set last, so each early return above leaves project absent; here error is still empty, which
    // marks success.
    conversion.project = projectRoot ("Bitwig Studio", conversion.applicationVersion, std::move (children));
    return conversion;
}
} // namespace tonvik
