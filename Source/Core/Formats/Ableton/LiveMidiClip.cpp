#include "Core/Formats/Ableton/LiveMidiClip.h"

#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik
{
using namespace ableton;

namespace
{
constexpr int pitchBendTarget = 0;
constexpr int channelPressureTarget = 1;
constexpr int firstControllerTarget = 2;
constexpr int unsupportedTarget = 130;

std::optional<std::string> ratioText (double value, double range)
{
    return shortestNumberText (value / range, false);
}

/** A velocity 0 to 127 as 0 to 1; nothing outside that range. */
std::optional<std::string> velocityText (const std::string* text)
{
    const auto value = numberOf (text);

    if (! value || *value < 0 || *value > 127)
        return std::nullopt;

    return ratioText (*value, 127);
}

/** The smallest controller table number whose entry carries `id`, or nothing. */
std::optional<int> targetNumber (const XmlNode* controllers, const std::string& id)
{
    constexpr std::string_view prefix = "ControllerTargets.";
    std::optional<int> found;

    for (const auto* entry : children (controllers, ""))
    {
        if (! std::string_view (entry->name).starts_with (prefix))
            continue;

        const auto digits = std::string_view (entry->name).substr (prefix.size());
        const auto number = readStrictInteger (digits);

        // Only the canonical decimal spelling names an entry ("ControllerTargets.09" does not).
        if (! number || *number < 0 || *number > unsupportedTarget || std::to_string (*number) != digits)
            continue;

        const auto* entryId = entry->findAttribute ("Id");

        if (entryId != nullptr && *entryId == id && (! found || *number < *found))
            found = static_cast<int> (*number);
    }

    return found;
}

std::optional<std::string> pointValue (int target, const std::string* text)
{
    const auto value = numberOf (text);

    if (! value)
        return std::nullopt;

    const auto whole = std::floor (*value) == *value;

    if (target == pitchBendTarget)
    {
        if (*value < -8192 || *value > 8191)
            return std::nullopt;

        return whole ? midi14ToNormalized (static_cast<std::int32_t> (*value) + 8192) : ratioText (*value + 8192, 16383);
    }

    if (*value < 0 || *value > 127)
        return std::nullopt;

    return whole ? midi7ToNormalized (static_cast<std::int32_t> (*value)) : ratioText (*value, 127);
}

XmlNode targetOf (int number)
{
    if (number == pitchBendTarget)
        return element ("Target", { { "expression", "pitchBend" }, { "channel", "0" } });

    if (number == channelPressureTarget)
        return element ("Target", { { "expression", "channelPressure" }, { "channel", "0" } });

    return element ("Target", { { "expression", "channelController" }, { "channel", "0" },
                                { "controller", std::to_string (number - firstControllerTarget) } });
}

/** The "Points" lane of one clip envelope, or nothing when it carries nothing usable. */
std::optional<XmlNode> envelopePoints (const XmlNode& envelope, const XmlNode* controllers, ClipCounts& counts)
{
    const auto* id = valueOf (firstChild (&envelope, "EnvelopeTarget"), "PointeeId");
    const auto number = id != nullptr ? targetNumber (controllers, *id) : std::nullopt;

    if (! number || *number == unsupportedTarget)
    {
        ++counts.unsupportedTargets;
        return std::nullopt;
    }

    const auto events = children (path (&envelope, { "Automation", "Events" }), "");

    // Curved segments cannot be expressed as linear points; the whole envelope stays out.
    for (const auto* event : events)
    {
        if (event->findAttribute ("CurveControl1X") != nullptr)
        {
            ++counts.bentEnvelopes;
            return std::nullopt;
        }
    }

    std::vector<XmlNode> points;
    std::optional<std::string> startValue;

    for (const auto* event : events)
    {
        if (event->name != "FloatEvent")
            continue;

        const auto* timeText = event->findAttribute ("Time");
        const auto time = numberOf (timeText);
        const auto value = pointValue (*number, event->findAttribute ("Value"));

        if (! time)
        {
            ++counts.invalidPoints;
        }
        else if (! value)
        {
            ++counts.invalidPoints;

            if (*time < 0)
                startValue.reset();
        }
        else if (*time < 0)
        {
            startValue = value;
        }
        else
        {
            points.push_back (element ("RealPoint", { { "time", *timeText }, { "value", *value }, { "interpolation", "linear" } }));
        }
    }

    if (startValue)
        points.insert (points.begin(), element ("RealPoint", { { "time", "0" }, { "value", *startValue }, { "interpolation", "linear" } }));

    if (points.empty())
        return std::nullopt;

    auto lane = element ("Points");
    lane.children.reserve (points.size() + 1);
    lane.children.push_back (targetOf (*number));

    for (auto& point : points)
        lane.children.push_back (std::move (point));

    return lane;
}
} // namespace

ClipResult readMidiClip (const XmlNode& clip, const XmlNode* controllers, std::uint64_t first, std::uint64_t second,
                         ClipCounts& counts, const std::string& notesId)
{
    auto result = readAbletonClip (clip, first, second, counts);

    if (! result.clip)
        return result;

    auto notes = element ("Notes", { { "id", notesId } });

    for (const auto* keyTrack : children (path (&clip, { "Notes", "KeyTracks" }), "KeyTrack"))
    {
        const auto* key = valueOf (keyTrack, "MidiKey");

        if (key == nullptr)
            return { std::nullopt, "KeyTrack: MidiKey is missing" };

        for (const auto* event : children (firstChild (keyTrack, "Notes"), "MidiNoteEvent"))
        {
            const auto* enabled = event->findAttribute ("IsEnabled");

            if (enabled != nullptr && (*enabled == "0" || *enabled == "false"))
            {
                ++counts.disabledNotes;
                continue;
            }

            for (const auto* name : { "IsEnabled", "Probability", "VelocityDeviation" })
                if (event->findAttribute (name) == nullptr)
                    countUpFinding (counts.missingNoteAttributes, name);

            const auto* time = event->findAttribute ("Time");
            const auto* duration = event->findAttribute ("Duration");
            const auto velocity = velocityText (event->findAttribute ("Velocity"));

            if (time == nullptr || duration == nullptr || ! velocity)
            {
                ++counts.excludedNotes;
                continue;
            }

            auto note = element ("Note", { { "time", *time }, { "duration", *duration }, { "key", *key },
                                           { "channel", "0" }, { "vel", *velocity } });

            if (const auto release = velocityText (event->findAttribute ("OffVelocity")))
                note.attributes.emplace_back ("rel", *release);

            notes.children.push_back (std::move (note));
        }
    }

    std::vector<XmlNode> lanes;

    for (const auto* envelope : children (path (&clip, { "Envelopes", "Envelopes" }), "ClipEnvelope"))
        if (auto points = envelopePoints (*envelope, controllers, counts))
            lanes.push_back (std::move (*points));

    auto& out = *result.clip;

    if (lanes.empty())
    {
        out.children.push_back (std::move (notes));
    }
    else
    {
        auto wrapper = element ("Lanes");
        wrapper.children.push_back (std::move (notes));

        for (auto& lane : lanes)
            wrapper.children.push_back (std::move (lane));

        out.children.push_back (std::move (wrapper));
    }

    return result;
}
} // namespace tonvik
