/*
 * Turns the stored curve of a MIDI channel into a "Points" element in three steps that share no
 * state. curveTarget reads the curve head and names what the curve drives, curvePoints checks and
 * scales the point list, and pointsNode joins both results into one node. Each step gives nothing
 * instead of a partial result, so one bad point drops its whole curve. curvePoints never sees the
 * head, so its pitchBend flag has to agree with the expression that curveTarget chose.
 */
#include "Core/Formats/Bitwig/AutomationCurves.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

#include <string>

namespace tonvik::bitwig
{
std::optional<XmlNode> curveTarget (const BwDocument& document, const BwObject& head)
{
    const auto kind = integerOf (document, head, key::expressionKind);
    const auto channel = integerOf (document, head, key::curveChannel);
    const auto controller = integerOf (document, head, key::controller);
    // The unsigned cast checks both ends at once: -1 turns into a huge number and fails the same
    // test as 128.
    const bool controllerUsable = controller && static_cast<std::uint64_t> (*controller) <= 127;

    const char* expression = nullptr;

    // A missing kind compares unequal to every number, so expression stays null and the head is
    // refused below.
    if (kind == 0)
        expression = "pitchBend";
    else if (kind == 1)
        expression = "channelPressure";
    else if (kind == 2 && controllerUsable)
        expression = "channelController";

    if (expression == nullptr || ! channel || static_cast<std::uint64_t> (*channel) > 15)
        return std::nullopt;

    XmlNode target;
    target.name = "Target";
    target.attributes.emplace_back ("expression", expression);
    target.attributes.emplace_back ("channel", std::to_string (*channel));

    // Kind 2 gets this far only with a usable controller, so the optional can be read without
    // another check.
    if (kind == 2)
        target.attributes.emplace_back ("controller", std::to_string (*controller));

    return target;
}

std::optional<std::vector<CurvePoint>> curvePoints (const BwDocument& document, const BwObject& holder, bool pitchBend)
{
    std::vector<CurvePoint> points;
    const double lowest = pitchBend ? -1.0 : 0.0;

    for (const auto* point : document.childList (holder, key::items))
    {
        // Foreign or null entries are skipped, while a faulty point object ends the whole curve.
        if (point == nullptr || point->classId != cls::curvePoint)
            continue;

        if (document.fieldsOf (*point).empty())
            return std::nullopt;

        const auto time = numberOf (document, *point, key::position);
        const auto value = numberOf (document, *point, key::pointValue);
        const auto segmentKind = integerOf (document, *point, key::segmentKind);
        const auto shape = numberOf (document, *point, key::shape);
        // A missing segment kind is not a hold; the point is then treated as a ramp.
        const bool hold = segmentKind == 0;

        // A time or value that is not a number passes here; the points writer refuses it.
        if (! time || *time < 0.0 || ! value || *value > 1.0 || *value < lowest)
            return std::nullopt;

        // An absent shape also compares unequal to 0.0, so a ramp needs a stored shape of 0; a
        // hold's shape is ignored.
        if ((segmentKind && *segmentKind >= 2) || (! hold && shape != 0.0))
            return std::nullopt;

        // Pitch bend -1 becomes 0, the centre 0 becomes 0.5 and 1 stays 1.
        points.push_back ({ *time, pitchBend ? (*value + 1.0) * 0.5 : *value, hold });
    }

    return points;
}

std::optional<XmlNode> pointsNode (XmlNode target, const std::vector<CurvePoint>& points)
{
    XmlNode node;
    node.name = "Points";
    node.children.reserve (points.size() + 1);
    node.children.push_back (std::move (target));

    for (const auto& point : points)
    {
        auto time = numberText (point.time);
        auto value = numberText (point.value);

        if (time.empty() || value.empty())
            return std::nullopt;

        XmlNode realPoint;
        realPoint.name = "RealPoint";
        realPoint.attributes.emplace_back ("time", std::move (time));
        realPoint.attributes.emplace_back ("value", std::move (value));
        realPoint.attributes.emplace_back ("interpolation", point.hold ? "hold" : "linear");
        node.children.push_back (std::move (realPoint));
    }

    return node;
}
} // namespace tonvik::bitwig
