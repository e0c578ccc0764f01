/*
 * Turns a finished export plan into a Live set by editing a parsed template tree in place and
 * handing it over for packing. writeAbletonSet sets the tempo and signature first, then lets the
 * track writer fill in the tracks, renumbers the automation targets, adds the locators and packs
 * the result. Tempo and signature live in two places, the parameter's manual value and its
 * envelope on the master track, and both must be found or the write stops. Tempo events travel
 * beside the tree, keyed by the element they belong to, while signature events are appended to it
 * directly.
 */
#include "Export/Ableton/AbletonSetWriter.h"

#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Export/Ableton/AbletonPack.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Ableton/AbletonTrackXml.h"
#include "Export/Run/XmlChildren.h"

#include <cmath>

using abletonXml::childPath;
using abletonXml::number;
using abletonXml::setValue;

namespace
{
constexpr std::int32_t maxLiveNumerator = 99;
constexpr std::int32_t maxLiveDenominator = 16;

bool isLiveDenominator (std::int32_t denominator)
{
    return denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
}

bool isLiveSignature (std::int32_t numerator, std::int32_t denominator)
{
    return isLiveDenominator (denominator) && numerator >= 1 && numerator <= maxLiveNumerator;
}

// Made once: an identifier made from a text looks it up in a shared pool under a lock.
const juce::Identifier idAttribute ("Id");
const juce::Identifier timeAttribute ("Time");
const juce::Identifier valueAttribute ("Value");

void addEvent (XmlChildren& events, const char* name, int id, double time, const juce::String& value)
{
    auto& event = events.add (name);
    event.setAttribute (idAttribute, id);
    event.setAttribute (timeAttribute, number (time));
    event.setAttribute (valueAttribute, value);
}

/** Live's tempo envelope ramps between its events, so a jump is written as the old tempo
    held up to the jump's time followed by the new one at the same time. */
std::vector<AbletonFloatEvent> liveTempoEvents (const tonvikExport::TempoRampSplitResult& points, double baseTempo)
{
    std::vector<AbletonFloatEvent> events;
    events.reserve (points.size());
    bool havePrevious = false;
    double previousTime = 0;
    double previousTempo = 0;
    bool previousJump = false;

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& point = points.point (i);
        // Tempo and signature points share one list, so each of the two writers picks out its own
        // kind.
        if (point.kind != "tempo")
            continue;

        const auto time = points.beats[i];
        const auto tempo = points.tempos[i];

        // A skipped point leaves the previous values alone, so a held tempo carries on across it
        // to the next usable point.
        if (! time || ! tempo || *time < 0 || *tempo <= 0)
            continue;

        // The form belongs to the earlier point: a "jump" holds its tempo until the next one. With
        // 120 as a jump at beat 0 and 90 at beat 16, the events are 120 at 0, 120 at 16 and 90 at
        // 16. Without the middle one Live would slide from 120 to 90 over the 16 beats.
        if (havePrevious && previousJump && previousTime < *time && previousTempo != *tempo)
            events.push_back ({ (int) events.size(), *time, previousTempo });

        events.push_back ({ (int) events.size(), *time, *tempo });
        havePrevious = true;
        previousTime = *time;
        previousTempo = *tempo;
        previousJump = point.form == "jump";
    }

    // The template's own events were removed by envelopeEventsFor, so a plan without usable tempo
    // points still needs one event here.
    if (events.empty())
        events.push_back ({ 0, 0, baseTempo });
    return events;
}

void writeSignatureEvents (juce::XmlElement& parent, const tonvikExport::TempoRampSplitResult& points, const tonvikExport::Plan& plan,
                           AbletonSetWriteResult& result)
{
    XmlChildren events;
    int id = 0;

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& point = points.point (i);
        if (point.kind != "signature" || ! point.time || point.numerator <= 0 || point.denominator <= 0)
            continue;

        const auto time = points.beats[i];

        if (! time || *time < 0)
            continue;

        const auto signature = liveSignatureFor (point.numerator, point.denominator);

        // A refused change is only reported; the signature before it stays in force, and the ids
        // of the written events have no gap.
        if (! signature.accepted)
        {
            result.omitted.push_back ({ tonvikExport::signatureChangeItem (point),
                                        TRANS ("A time signature change that Live cannot show was left out").toStdString(),
                                        tonvikExport::signatureChangeWhere (point) });
            continue;
        }

        addEvent (events, "EnumEvent", id++, *time, juce::String (liveSignatureNumber (signature.numerator, signature.denominator)));
    }

    // No change was written, so the envelope gets the plan's own signature at time 0.
    // writeAbletonSet has already checked that Live accepts it.
    if (id == 0)
        addEvent (events, "EnumEvent", 0, 0, juce::String (liveSignatureNumber (plan.numerator, plan.denominator)));
    events.appendTo (parent);
}

// Takes the result by value and hands it back, so remarks and omissions gathered before the stop
// still reach the caller along with the error.
AbletonSetWriteResult stopped (AbletonSetWriteResult result, const juce::String& message)
{
    result.error = message.toStdString();
    return result;
}
} // namespace

LiveSignature liveSignatureFor (std::int32_t numerator, std::int32_t denominator)
{
    LiveSignature signature;
    auto n = numerator;
    auto d = denominator;
    bool halved = false;

    // Halving both parts keeps the bar length: 12/64 becomes 6/32 and then 3/16. 7/32 cannot be
    // halved, stays above 16 and is refused below. A denominator of 0 or less skips the loop and
    // is refused there too.
    while (d > maxLiveDenominator && n % 2 == 0 && d % 2 == 0)
    {
        n /= 2;
        d /= 2;
        halved = true;
    }

    if (! isLiveSignature (n, d))
        return signature;

    return { n, d, true, halved };
}

std::int32_t liveSignatureNumber (std::int32_t numerator, std::int32_t denominator)
{
    std::int32_t log2 = 0;

    // Counts the doublings from 1 up to the denominator, 3 for 8. The limit of 30 keeps the shift
    // inside a 32-bit int.
    while ((1 << log2) < denominator && log2 < 30)
        ++log2;

    // Numerators 1 to 99 fill 0 to 98, so each denominator has a block of 99 numbers to itself:
    // 4/4 gives 3 + 198 = 201 and 6/8 gives 5 + 297 = 302.
    return (numerator - 1) + 99 * log2;
}

juce::XmlElement* envelopeEventsFor (juce::XmlElement* parameter, juce::XmlElement* envelopes, juce::StringRef eventName)
{
    const auto* target = parameter != nullptr ? parameter->getChildByName ("AutomationTarget") : nullptr;

    if (target == nullptr || envelopes == nullptr || ! target->hasAttribute ("Id"))
        return nullptr;

    // The link is the id's text, compared as it stands. Parameter and envelope must therefore
    // carry matching ids at the time of the call; a later renumbering changes both together.
    const auto id = target->getStringAttribute ("Id");

    for (auto* envelope : envelopes->getChildIterator())
    {
        const auto* pointee = childPath (envelope, "EnvelopeTarget/PointeeId");

        if (pointee == nullptr || ! pointee->hasAttribute ("Value") || pointee->getStringAttribute ("Value") != id)
            continue;

        auto* events = childPath (envelope, "Automation/Events");

        // The first envelope that points at the parameter decides; no further one is tried when
        // its events are of another kind.
        if (events == nullptr || events->getChildByName (eventName) == nullptr)
            return nullptr;

        // The check for the event name has to come before this, because the call removes the very
        // events it looks for.
        events->deleteAllChildElements();
        return events;
    }

    return nullptr;
}

bool writeLocators (juce::XmlElement& liveSet, const tonvikExport::Plan& plan)
{
    auto* locators = childPath (&liveSet, "Locators/Locators");
    auto id = abletonNextPointeeId (liveSet);

    if (locators == nullptr || id <= 0)
        return false;

    for (const auto& marker : plan.markers)
    {
        // A marker that is passed over uses up no id.
        if (! std::isfinite (marker.beat) || marker.beat < 0)
            continue;

        auto* locator = locators->createNewChildElement ("Locator");
        locator->setAttribute ("Id", juce::String (id++));
        locator->createNewChildElement ("LomId")->setAttribute ("Value", "0");
        locator->createNewChildElement ("Time")->setAttribute ("Value", number (marker.beat));
        locator->createNewChildElement ("Name")->setAttribute ("Value", juce::String::fromUTF8 (marker.name.c_str()));
        locator->createNewChildElement ("Annotation")->setAttribute ("Value", "");
        locator->createNewChildElement ("IsSongStart")->setAttribute ("Value", "false");
    }

    // The child exists here, since abletonNextPointeeId returned a value above 0 for it.
    liveSet.getChildByName ("NextPointeeId")->setAttribute ("Value", juce::String (id));
    return true;
}

AbletonSetWriteResult writeAbletonSet (const tonvikExport::Plan& plan, const juce::File& file, const juce::String& templateText)
{
    auto result = startProjectWriteResult (plan);

    if (! plan.complete || ! std::isfinite (plan.baseTempo) || plan.baseTempo <= 0 || file == juce::File() || templateText.isEmpty())
        return stopped (std::move (result), TRANS ("Export plan, target, or Live template is invalid"));

    // The opening signature is checked as it stands, without the halving that liveSignatureFor
    // applies to later changes.
    if (! isLiveSignature (plan.numerator, plan.denominator))
        return stopped (std::move (result), TRANS ("The time signature cannot be represented safely in Live 10"));

    auto root = juce::parseXML (templateText);
    auto* liveSet = root != nullptr ? root->getChildByName ("LiveSet") : nullptr;
    auto* master = liveSet != nullptr ? liveSet->getChildByName ("MasterTrack") : nullptr;
    // childPath passes null through, so a text that does not parse, a missing set or a missing
    // master track all end in the one check of tempoManual. Past that check liveSet and master are
    // known to exist.
    auto* tempoParameter = childPath (master, "DeviceChain/Mixer/Tempo");
    auto* tempoManual = childPath (tempoParameter, "Manual");

    if (tempoManual == nullptr)
        return stopped (std::move (result), TRANS ("The Live 10 template has no expected tempo structure"));

    tempoManual->setAttribute ("Value", number (plan.baseTempo));
    auto* envelopes = childPath (master, "AutomationEnvelopes/Envelopes");
    auto* tempoEvents = envelopeEventsFor (tempoParameter, envelopes, "FloatEvent");

    if (tempoEvents == nullptr)
        return stopped (std::move (result), TRANS ("Tempo cannot be set at both locations in the Live 10 template"));

    const auto points = tonvikExport::tempoPointsForTarget (plan.tempoChanges, plan.baseTempo, tonvikExport::TempoRampTarget::linearInBeats);
    addTempoRampRemarks (points, result);
    AbletonFloatEvents floatEvents;
    // The key is the address of the emptied element inside the tree. It stays valid when root is
    // moved into writeAbletonPack, because only the owning pointer moves, but the element must not
    // be deleted or replaced before then.
    floatEvents[tempoEvents] = liveTempoEvents (points, plan.baseTempo);

    auto* signatureParameter = childPath (master, "DeviceChain/Mixer/TimeSignature");
    auto* signatureEvents = envelopeEventsFor (signatureParameter, envelopes, "EnumEvent");

    if (signatureEvents == nullptr)
        return stopped (std::move (result), TRANS ("The time signature cannot be set in the Live 10 template"));

    setValue (signatureParameter, "Manual", juce::String (liveSignatureNumber (plan.numerator, plan.denominator)));
    writeSignatureEvents (*signatureEvents, points, plan, result);

    AbletonNoteEvents noteEvents;

    // The order matters: the tracks are inserted first, so that the renumbering covers their
    // targets and references along with those of the master track. The tempo and signature
    // envelopes were looked up earlier and follow their parameters through it.
    if (! writeAbletonTracks (*liveSet, plan, file, abletonGroupTrackTemplateText(), noteEvents, result)
        || ! renumberAbletonTargets (*liveSet))
        return stopped (std::move (result), TRANS ("The Live 10 template has an incomplete track structure"));

    if (! writeLocators (*liveSet, plan))
        return stopped (std::move (result), TRANS ("The Live 10 template has no locator structure"));

    // Unlike the stops above, a failed pack does not return at once: the error is stored and the
    // result is still finished against the plan.
    if (const auto error = writeAbletonPack (std::move (root), noteEvents, file, floatEvents); error.isNotEmpty())
        result.error = error.toStdString();

    finishProjectWriteResult (plan, result);
    return result;
}
