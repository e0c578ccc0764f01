#include "Core/Formats/Ableton/LiveTempo.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/LiveTracks.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/LastAtEachTime.h"

#include <algorithm>
#include <set>

namespace tonvik
{
using namespace ableton;

namespace
{
constexpr std::int64_t timeSignatureCodes = 495;

struct TempoPoint
{
    double time = 0;
    double bpm = 0;
};

/** Shortest form, falling back to plain digits where the shortest would need an exponent. */
std::string numberText (double value)
{
    if (auto text = shortestNumberText (value, false))
        return *text;

    return plainNumberText (value).value_or ("0");
}

bool acceptedTime (double time)
{
    return time >= 0 || time == abletonStartTime;
}

/** One of the main track's mixer parameters, or null. */
const XmlNode* mixerParameter (const XmlNode& mainTrack, std::string_view parameter)
{
    return firstChild (mixerOf (mainTrack), parameter);
}

/** The automation id of one of the main track's mixer parameters, or null. */
const std::string* targetIdOf (const XmlNode& mainTrack, std::string_view parameter)
{
    return attributeOf (firstChild (mixerParameter (mainTrack, parameter), "AutomationTarget"), "Id");
}

/** The events of one of the main track's mixer parameters over the arrangement. */
struct ParameterCurve
{
    /** The parameter follows a curve rather than its fixed value, even one without events. */
    bool present = false;
    NodeList events;
};

ParameterCurve parameterCurve (const XmlNode& mainTrack, std::string_view parameter, std::string_view eventName)
{
    ParameterCurve curve;
    if (const auto* target = targetIdOf (mainTrack, parameter))
    {
        for (const auto* envelope : envelopesFor (mainTrack, *target))
        {
            curve.present = true;
            for (const auto* event : children (path (envelope, { "Automation", "Events" }), eventName))
                curve.events.push_back (event);
        }
    }
    if (curve.present)
        return curve;
    // Live 8 and 9 keep the curve inside the parameter; there every parameter holds one, so
    // only one with an event counts.
    curve.events = children (path (mixerParameter (mainTrack, parameter), { "ArrangerAutomation", "Events" }), eventName);
    curve.present = ! curve.events.empty();
    return curve;
}

/** A time signature event with a readable time, its "Value" text as written. */
struct SignatureEvent
{
    double time = 0;
    const std::string* value = nullptr;
};

/** The signature events that have a value and a readable time, in time order; events at one
    time keep their order in the set. */
std::vector<SignatureEvent> signatureCourse (const NodeList& events)
{
    std::vector<SignatureEvent> course;

    for (const auto* event : events)
    {
        const auto* value = event->findAttribute ("Value");
        const auto time = numberOf (event->findAttribute ("Time"));

        if (value != nullptr && time)
            course.push_back ({ *time, value });
    }

    std::stable_sort (course.begin(), course.end(), [] (const SignatureEvent& a, const SignatureEvent& b) { return a.time < b.time; });
    return course;
}

XmlNode signaturePoint (std::string time, std::pair<int, int> signature)
{
    return element ("TimeSignaturePoint", { { "time", std::move (time) },
                                            { "numerator", std::to_string (signature.first) },
                                            { "denominator", std::to_string (signature.second) } });
}

bool readSignatureCurve (const XmlNode& mainTrack, std::vector<XmlNode>& points)
{
    const auto curve = parameterCurve (mainTrack, "TimeSignature", "EnumEvent");

    for (const auto* event : curve.events)
    {
        const auto* timeText = event->findAttribute ("Time");
        const auto* valueText = event->findAttribute ("Value");
        const auto time = numberOf (timeText);
        const auto signature = valueText != nullptr ? timeSignatureOfCode (*valueText) : std::nullopt;

        if (! time || ! acceptedTime (*time) || ! signature)
            return false;

        points.push_back (signaturePoint (numberText (*time), *signature));
    }

    if (curve.present && points.empty())
        return false;

    const auto timeOf = [] (const XmlNode& point)
    {
        const auto* time = point.findAttribute ("time");
        return numberOf (time).value_or (0);
    };

    std::stable_sort (points.begin(), points.end(), [&] (const XmlNode& a, const XmlNode& b) { return timeOf (a) < timeOf (b); });

    for (auto& point : points)
        if (auto* time = firstAttribute (point.attributes, "time"); time != nullptr && *time == "-63072000")
            *time = "0";

    return true;
}
} // namespace

std::optional<std::pair<int, int>> timeSignatureOfCode (std::string_view code)
{
    const auto value = readStrictInteger (code);

    if (! value || *value < 0 || *value >= timeSignatureCodes)
        return std::nullopt;

    const auto v = static_cast<int> (*value);
    return std::pair { v % 99 + 1, 1 << (v / 99) };
}

LiveTempoMap tempoMap (const XmlNode& mainTrack)
{
    LiveTempoMap map;
    const auto* tempoParameter = mixerParameter (mainTrack, "Tempo");
    const auto* manualText = valueOf (tempoParameter, "Manual");
    const auto curve = parameterCurve (mainTrack, "Tempo", "FloatEvent");

    if (! curve.present)
    {
        const auto manualValue = numberOf (manualText);

        if (! manualValue || *manualValue <= 0)
            return map;

        map.baseTempo = *manualText;
    }
    else
    {
        std::vector<TempoPoint> points;
        bool invalid = false;

        for (const auto* event : curve.events)
        {
            const auto* timeText = event->findAttribute ("Time");
            const auto* valueText = event->findAttribute ("Value");
            const auto time = numberOf (timeText);
            const auto bpm = numberOf (valueText);

            if (time && bpm && *bpm > 0 && acceptedTime (*time))
                points.push_back ({ *time, *bpm });
            else
                invalid = true;
        }

        if (points.empty())
            return map;

        std::stable_sort (points.begin(), points.end(), [] (const TempoPoint& a, const TempoPoint& b) { return a.time < b.time; });

        const bool startEvent = points.front().time == abletonStartTime;

        for (auto& point : points)
            if (point.time == abletonStartTime)
                point.time = 0;

        // The tempo that plays from the start: a step at beat 0 leaves the start event at once,
        // and the last point there holds. Without the start event, a curve with a bad event
        // leaves the start unknown.
        const auto atStart = std::find_if (points.rbegin(), points.rend(), [] (const TempoPoint& p) { return p.time == 0; });

        if (atStart != points.rend() && (startEvent || ! invalid))
            map.baseTempo = numberText (atStart->bpm);

        if (invalid)
            return map;

        if (map.baseTempo.empty())
            map.baseTempo = numberText (points.front().bpm);

        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const auto& point = points[i];
            const auto ramps = i + 1 < points.size() && points[i + 1].time > point.time && points[i + 1].bpm != point.bpm;
            map.tempoPoints.push_back (element ("RealPoint", { { "time", numberText (point.time) },
                                                               { "value", numberText (point.bpm) },
                                                               { "interpolation", ramps ? "linear" : "hold" } }));
        }
    }

    map.ok = readSignatureCurve (mainTrack, map.signaturePoints);
    return map;
}

XmlNode readTransport (const XmlNode& liveSet, const XmlNode& mainTrack, const LiveTempoMap& tempo,
                       std::vector<ImportFinding>& findings)
{
    auto transport = element ("Transport");
    const std::string* tempoText = tempo.baseTempo.empty() ? nullptr : &tempo.baseTempo;

    if (tempoText == nullptr && tempo.ok)
    {
        tempoText = valueOf (mixerParameter (mainTrack, "Tempo"), "Manual");

        if (tempoText == nullptr)
            tempoText = valueOf (path (&liveSet, { "Mixer", "Tempo" }), "Manual");
    }

    if (tempoText != nullptr)
        transport.children.push_back (element ("Tempo", { { "unit", "bpm" }, { "value", *tempoText } }));
    else
        findings.push_back ({ tonvik::finding ("tempo_nicht_lesbar"),
                              tempo.ok ? "Project tempo is missing from both supported locations"
                                       : "An automation event is invalid; project tempo is left unknown",
                              std::nullopt });

    const auto* signatureParameter = mixerParameter (mainTrack, "TimeSignature");
    const auto curve = parameterCurve (mainTrack, "TimeSignature", "EnumEvent");
    const auto course = signatureCourse (curve.events);

    // The set starts in the signature in force at beat 0 once every event there has passed;
    // without an event that early, in the earliest one.
    const SignatureEvent* start = nullptr;

    for (const auto& event : course)
        if (start == nullptr || event.time <= 0)
            start = &event;

    // A curve without a usable event overrides the fixed value: Live ignores the fixed field then.
    const std::string* chosen = start != nullptr ? start->value : nullptr;

    if (chosen == nullptr && ! curve.present)
        chosen = valueOf (signatureParameter, "Manual");

    if (chosen == nullptr)
        findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"),
                              "Projekt-Taktart fehlt: die Kurve traegt kein brauchbares Ereignis, und das Manual-Feld gilt neben einer Kurve nicht",
                              std::nullopt });
    else if (const auto signature = timeSignatureOfCode (*chosen))
        transport.children.push_back (element ("TimeSignature", { { "numerator", std::to_string (signature->first) },
                                                                  { "denominator", std::to_string (signature->second) } }));
    else
        findings.push_back ({ tonvik::finding ("taktart_kodierung_unbekannt"),
                              "Projekt-Taktart " + *chosen + " nicht uebernommen: passt nicht zu ableton-taktart@1", std::nullopt });

    // Of several events at one time only the last plays; the others change nothing.
    const auto playing = lastAtEachTime (course, [] (const SignatureEvent& event) { return event.time == abletonStartTime ? 0.0 : event.time; });
    std::set<std::pair<int, int>> distinct;

    for (const auto& event : playing)
        if (const auto signature = timeSignatureOfCode (*event.value))
            distinct.insert (*signature);

    // A readable course is carried as points; only a course that cannot be read loses its changes.
    if (start != nullptr && distinct.size() > 1 && ! tempo.ok)
    {
        const auto changes = static_cast<std::int64_t> (distinct.size() - 1);
        findings.push_back ({ tonvik::finding ("taktart_wechsel_nicht_uebernommen"),
                              "Die Taktart wechselt im Verlauf; nicht uebernommen: " + std::to_string (changes), changes });
    }

    // The empty curves the arrangement gets in their place only say that the tempo changes.
    if (! tempo.ok && (curve.present || parameterCurve (mainTrack, "Tempo", "FloatEvent").present))
        findings.push_back ({ tonvik::finding ("tempoverlauf_nicht_lesbar"), "", std::nullopt });

    return transport;
}

std::vector<XmlNode> tempoAutomation (const LiveTempoMap& tempo)
{
    std::vector<XmlNode> automation;

    if (! tempo.ok)
    {
        automation.push_back (element ("TempoAutomation"));
        automation.push_back (element ("TimeSignatureAutomation"));
        return automation;
    }

    if (! tempo.tempoPoints.empty())
    {
        auto lane = element ("TempoAutomation", { { "timeUnit", "beats" } });
        lane.children = tempo.tempoPoints;
        automation.push_back (std::move (lane));
    }

    if (! tempo.signaturePoints.empty())
    {
        auto lane = element ("TimeSignatureAutomation", { { "timeUnit", "beats" } });
        lane.children = tempo.signaturePoints;
        automation.push_back (std::move (lane));
    }

    return automation;
}
} // namespace tonvik
