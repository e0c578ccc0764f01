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

/** Sorts by time, points at one time in the order they are listed. */
void sortByTime (const BwDocument& document, std::vector<const BwObject*>& points)
{
    const auto time = [&] (const BwObject* point) { return timeOrZero (document, *point); };
    std::stable_sort (points.begin(), points.end(), [&] (const BwObject* a, const BwObject* b) { return time (a) < time (b); });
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
    sortByTime (document, points);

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

/** Unlike a tempo point, a meter that cannot be read moves nothing after it: such a point is
    written with what it holds, for the project check to leave out, alone and counted. */
XmlNode signatureNode (const BwDocument& document, std::vector<const BwObject*> points)
{
    // Two points at one time are a step: the first ends the meter before, the last holds.
    sortByTime (document, points);
    auto node = xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } });

    for (const auto* point : points)
    {
        auto signature = xmlElement ("TimeSignaturePoint");
        addNumber (signature, "time", numberOf (document, *point, key::position));

        if (const auto packed = integerOf (document, *point, key::timeSignaturePointValue))
        {
            if (const auto meter = readBitwigTimeSignature (*packed))
            {
                signature.attributes.emplace_back ("numerator", std::to_string (meter->first));
                signature.attributes.emplace_back ("denominator", std::to_string (meter->second));
            }
        }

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
    auto signature = signaturePoints ? std::optional (signatureNode (document, std::move (*signaturePoints))) : std::nullopt;

    if (signatureListed)
        nodes.push_back (signature ? std::move (*signature) : xmlElement ("TimeSignatureAutomation"));

    tempoAutomated = tempoAutomated || tempoListed;
    signatureAutomated = signatureAutomated || signatureListed;
    return nodes;
}
} // namespace tonvik::bitwig
