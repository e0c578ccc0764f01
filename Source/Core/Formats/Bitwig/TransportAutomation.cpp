#include "Core/Formats/Bitwig/TransportAutomation.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tonvik::bitwig
{
namespace
{
/** The points listed by every holder of this class, in table order; nothing when any entry is
    no point of the kind. Sets `listed` for every entry met. */
std::optional<std::vector<const BwObject*>> collectPoints (const BwDocument& document, std::int32_t holderClass,
                                                          std::int32_t pointClass, bool& listed)
{
    std::vector<const BwObject*> points;

    for (std::size_t id = 1; id < document.objects.size(); ++id)
    {
        const auto& holder = document.objects[id];

        if (holder.classId != holderClass)
            continue;

        for (const auto* point : document.childList (holder, key::items))
        {
            listed = true;

            if (point == nullptr || point->classId != pointClass)
                return std::nullopt;

            points.push_back (point);
        }
    }

    return points;
}

std::optional<double> timeOf (const BwDocument& document, const BwObject& point)
{
    const auto time = numberOf (document, point, key::position);

    if (! time || ! std::isfinite (*time) || *time < 0.0)
        return std::nullopt;

    return time;
}

double timeOrZero (const BwDocument& document, const BwObject& point)
{
    return numberOf (document, point, key::position).value_or (0.0);
}

/** Sorted by time, points at one time in the order they are listed; false when two share a
    time and `sharedTimes` is not set. */
bool sortedByTime (const BwDocument& document, std::vector<const BwObject*>& points, bool sharedTimes)
{
    const auto time = [&] (const BwObject* point) { return timeOrZero (document, *point); };
    std::stable_sort (points.begin(), points.end(), [&] (const BwObject* a, const BwObject* b) { return time (a) < time (b); });

    if (sharedTimes)
        return true;

    for (std::size_t i = 1; i < points.size(); ++i)
        if (! (time (points[i]) > time (points[i - 1])))
            return false;

    return true;
}

std::optional<XmlNode> tempoNode (const BwDocument& document, std::vector<const BwObject*> points)
{
    for (const auto* point : points)
    {
        const auto tempo = numberOf (document, *point, key::tempoPointValue);
        const auto segment = integerOf (document, *point, key::segmentKind);

        if (! hasFields (document, point) || ! timeOf (document, *point) || ! tempo || ! std::isfinite (*tempo) || ! (*tempo > 0.0)
            || (segment && *segment != 0 && *segment != 1))
            return std::nullopt;
    }

    // Two points at one time are a step: a ramp into that time ends at the first, the last holds.
    if (! sortedByTime (document, points, true))
        return std::nullopt;

    auto node = xmlElement ("TempoAutomation", { { "unit", "bpm" }, { "timeUnit", "beats" } });

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& point = *points[i];
        const auto tempo = *numberOf (document, point, key::tempoPointValue);
        const bool holds = integerOf (document, point, key::segmentKind) == 0;
        const auto* next = i + 1 < points.size() ? points[i + 1] : nullptr;
        const bool ramps = ! holds && next != nullptr && timeOrZero (document, *next) > timeOrZero (document, point)
                           && *numberOf (document, *next, key::tempoPointValue) != tempo;

        auto realPoint = xmlElement ("RealPoint");
        addNumber (realPoint, "time", numberOf (document, point, key::position));
        addNumber (realPoint, "value", tempo);
        realPoint.attributes.emplace_back ("interpolation", ramps ? "linear" : "hold");
        node.children.push_back (std::move (realPoint));
    }

    return node;
}

std::optional<XmlNode> signatureNode (const BwDocument& document, std::vector<const BwObject*> points)
{
    for (const auto* point : points)
    {
        const auto packed = integerOf (document, *point, key::timeSignaturePointValue);

        if (! hasFields (document, point) || ! timeOf (document, *point) || ! packed || ! readBitwigTimeSignature (*packed))
            return std::nullopt;
    }

    if (! sortedByTime (document, points, false))
        return std::nullopt;

    auto node = xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } });

    for (const auto* point : points)
    {
        const auto [numerator, denominator] = *readBitwigTimeSignature (*integerOf (document, *point, key::timeSignaturePointValue));
        auto signature = xmlElement ("TimeSignaturePoint");
        addNumber (signature, "time", numberOf (document, *point, key::position));
        signature.attributes.emplace_back ("numerator", std::to_string (numerator));
        signature.attributes.emplace_back ("denominator", std::to_string (denominator));
        node.children.push_back (std::move (signature));
    }

    return node;
}
} // namespace

std::vector<XmlNode> transportAutomation (const BwDocument& document, bool& tempoAutomated, bool& signatureAutomated)
{
    std::vector<XmlNode> nodes;
    bool tempoListed = false;
    bool signatureListed = false;

    auto tempoPoints = collectPoints (document, cls::tempoAutomation, cls::tempoPoint, tempoListed);
    auto tempo = tempoPoints ? tempoNode (document, std::move (*tempoPoints)) : std::nullopt;

    if (tempoListed)
        nodes.push_back (tempo ? std::move (*tempo) : xmlElement ("TempoAutomation"));

    auto signaturePoints = collectPoints (document, cls::timeSignatureAutomation, cls::timeSignaturePoint, signatureListed);
    auto signature = signaturePoints ? signatureNode (document, std::move (*signaturePoints)) : std::nullopt;

    if (signatureListed)
        nodes.push_back (signature ? std::move (*signature) : xmlElement ("TimeSignatureAutomation"));

    tempoAutomated = tempoAutomated || tempoListed;
    signatureAutomated = signatureAutomated || signatureListed;
    return nodes;
}
} // namespace tonvik::bitwig
