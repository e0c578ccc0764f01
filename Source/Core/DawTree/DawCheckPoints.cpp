// Which automation the project model can carry: tempo and time-signature curves in beats,
// note expressions inside notes, MIDI controller curves in clips or on arrangement tracks, and
// plain clip transposition. Everything else is left out here, with a note where the user
// would miss it.

#include "Core/DawTree/DawCheckState.h"
#include "Core/DawTree/DawProjectSubset.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace tonvik::dawcheck
{
namespace
{
bool oneOf (const std::string* value, std::initializer_list<std::string_view> names) noexcept
{
    return value != nullptr && std::find (names.begin(), names.end(), *value) != names.end();
}

std::optional<double> numberAttribute (const XmlNode& node, std::string_view name) noexcept
{
    const auto* text = node.findAttribute (name);
    return text != nullptr ? readFiniteDouble (*text) : std::nullopt;
}

bool isSignatureNumber (const std::string* text) noexcept
{
    if (text == nullptr)
        return false;

    const auto value = xsIntValue (*text);
    return value && *value >= 1;
}

/** Whether each point of a beat-timed tempo or signature curve can be kept. A point's time
    must not fall behind the last point kept, so that what is kept stays in order; where jumps
    are allowed, points at one time are a step: the first ends what came before, the last holds. */
std::vector<bool> keptCurvePoints (const XmlNode& points, std::size_t first, bool tempoLike, bool jumpsAllowed)
{
    std::vector<bool> kept;
    kept.reserve (points.children.size() - first);
    std::optional<double> previous;

    for (auto i = first; i < points.children.size(); ++i)
    {
        const auto& point = points.children[i];
        const auto time = numberAttribute (point, "time");
        const bool timeGood = time && *time >= 0.0
                              && (! previous || *time > *previous || (jumpsAllowed && *time == *previous));
        bool good = false;

        if (tempoLike)
        {
            const auto value = numberAttribute (point, "value");
            good = timeGood && point.name == "RealPoint" && value && *value > 0.0;
        }
        else
        {
            good = timeGood && point.name == "TimeSignaturePoint" && isSignatureNumber (point.findAttribute ("numerator"))
                   && isSignatureNumber (point.findAttribute ("denominator"));
        }

        if (good)
            previous = time;

        kept.push_back (good);
    }

    return kept;
}

/** The container with only the points that can be kept, its Target first when it has one. */
XmlNode withKeptPoints (const XmlNode& points, std::size_t first, const std::vector<bool>& kept)
{
    XmlNode out (points.name, points.attributes);
    out.children.reserve (static_cast<std::size_t> (std::count (kept.begin(), kept.end(), true)) + first);

    for (std::size_t i = 0; i < first; ++i)
        out.children.push_back (points.children[i]);

    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i])
            out.children.push_back (points.children[first + i]);

    return out;
}
} // namespace

bool fixedTempoCurve (const XmlNode& points, const CheckState& state)
{
    const auto& kids = points.children;
    const std::size_t first = (! kids.empty() && kids.front().name == "Target") ? 1 : 0;
    const auto tempo = readFiniteDouble (state.tempoValue);

    if (! tempo || first >= kids.size())
        return false;

    return std::all_of (kids.begin() + static_cast<std::ptrdiff_t> (first), kids.end(),
                        [&tempo] (const XmlNode& point)
                        {
                            const auto value = numberAttribute (point, "value");
                            return point.name == "RealPoint" && value && *value == *tempo;
                        });
}

std::optional<DawNode> readPoints (const XmlNode& points, DawNode& parent, CheckState& state)
{
    const auto& kids = points.children;
    const bool targetFirst = ! kids.empty() && kids.front().name == "Target";
    const bool isTempo = points.name == "TempoAutomation";
    const bool isSignature = points.name == "TimeSignatureAutomation";

    const auto mark = [&state] (bool tempo, bool signature)
    {
        state.tempoAutomated = state.tempoAutomated || tempo;
        state.timeSignatureAutomated = state.timeSignatureAutomated || signature;
        state.automationDropped = true;
    };

    // Converters write an empty curve to say only that the tempo or signature changes: the
    // changes are carried elsewhere or named by a finding of their own, so nothing counts here.
    if (kids.empty() && (isTempo || isSignature))
    {
        mark (isTempo, isSignature);
        return std::nullopt;
    }

    if (kids.empty() || ! (targetFirst || isTempo || isSignature))
    {
        state.errors.push_back ("<Points>: first child must be <Target>");
        return std::nullopt;
    }

    bool tempoLike = isTempo;
    bool signatureLike = isSignature;
    const std::string* expression = nullptr;

    if (targetFirst)
    {
        const bool anotherTarget = std::any_of (kids.begin() + 1, kids.end(),
                                                [] (const XmlNode& kid) { return kid.name == "Target"; });

        if (anotherTarget)
        {
            if (isTempo || isSignature)
            {
                mark (isTempo, isSignature);
                return std::nullopt;
            }

            state.errors.push_back ("<Points>: <Target> appears more than once");
        }

        const auto& target = kids.front();
        expression = target.findAttribute ("expression");

        if (const auto* parameter = target.findAttribute ("parameter"))
        {
            if (state.tempoIds.contains (*parameter))
            {
                if (! fixedTempoCurve (points, state))
                    state.tempoAutomated = true;

                tempoLike = true;
            }

            if (state.timeSignatureIds.contains (*parameter))
            {
                state.timeSignatureAutomated = true;
                signatureLike = true;
            }
        }
    }

    const std::size_t firstPoint = targetFirst ? 1 : 0;

    // A curve holding only its Target is as empty as one without: it says no more than that
    // the tempo or signature changes.
    if ((isTempo || isSignature) && kids.size() == firstPoint)
    {
        mark (tempoLike, signatureLike);
        return std::nullopt;
    }

    if (tempoLike || signatureLike)
    {
        const auto* timeUnit = points.findAttribute ("timeUnit");

        if (timeUnit != nullptr && *timeUnit == "beats")
        {
            if (kids.size() == firstPoint)
            {
                ++state.droppedParts;
                mark (tempoLike, signatureLike);
                return std::nullopt;
            }

            const auto kept = keptCurvePoints (points, firstPoint, tempoLike, isTempo || isSignature);
            const auto keptCount = std::count (kept.begin(), kept.end(), true);
            const auto bad = static_cast<int> (static_cast<std::ptrdiff_t> (kept.size()) - keptCount);

            if (bad == 0)
                return readElement (points, state);

            state.droppedParts += bad;

            // A bad point leaves only itself out; the rest of the course still holds.
            if (keptCount > 0)
                return readElement (withKeptPoints (points, firstPoint, kept), state);

            mark (tempoLike, signatureLike);
            return std::nullopt;
        }

        // Curves not in beats cannot be placed on the beat grid; a curve that only repeats the
        // fixed tempo loses nothing.
        if (isTempo && fixedTempoCurve (points, state))
            return std::nullopt;

        if (isTempo || isSignature)
        {
            mark (isTempo, isSignature);
            ++state.droppedParts;
        }

        return std::nullopt;
    }

    const bool inNote = state.noteDepth >= 1;
    const auto automation = "Automation " + (expression != nullptr ? *expression : std::string());
    const bool midi = oneOf (expression, { "pitchBend", "channelController", "channelPressure", "polyPressure" });

    if (! inNote && oneOf (expression, { "gain", "pan", "timbre", "formant", "pressure" }))
    {
        parent.findings.push_back (automation);
        return std::nullopt;
    }

    const bool noteExpression = inNote && oneOf (expression, { "transpose", "pressure", "timbre", "pan", "gain" });
    const auto* ownTrack = points.findAttribute ("track");
    const auto track = ownTrack != nullptr ? std::string_view (*ownTrack) : state.currentTrack();
    const bool onTrack = state.inArrangement && state.trackIds.contains (track);

    if (midi && ! inNote && state.clipDepth == 0 && ! onTrack)
    {
        parent.findings.push_back (automation);
        return std::nullopt;
    }

    if ((midi && ! inNote) || noteExpression)
    {
        for (auto i = firstPoint; i < kids.size(); ++i)
        {
            const auto& point = kids[i];

            if (point.name != "RealPoint")
            {
                if (! inNote && state.clipDepth == 0)
                    parent.findings.push_back (automation);
                else
                    parent.unsupported.push_back ("Ausdruck mit <" + point.name + ">");

                return std::nullopt;
            }

            if (point.findAttribute ("time") == nullptr || point.findAttribute ("value") == nullptr)
            {
                parent.findings.push_back (automation);
                return std::nullopt;
            }
        }

        return readElement (points, state);
    }

    // Parameter automation without an expression is noted at the parameter's own element.
    if (expression == nullptr)
        return std::nullopt;

    if (*expression == "pitchBend" && inNote)
    {
        parent.unsupported.push_back ("Automation pitchBend");
        return std::nullopt;
    }

    if (*expression != "transpose")
        return std::nullopt;

    std::string targeted;

    for (const auto& [name, value] : kids.front().attributes)
    {
        if (name == "expression")
            continue;

        if (! targeted.empty())
            targeted += ", ";

        targeted += name;
    }

    if (! targeted.empty())
    {
        parent.unsupported.push_back ("Transponierung mit " + targeted);
        return std::nullopt;
    }

    for (auto i = firstPoint; i < kids.size(); ++i)
    {
        if (kids[i].name != "RealPoint")
        {
            parent.unsupported.push_back ("Transponierung mit <" + kids[i].name + ">");
            return std::nullopt;
        }
    }

    return readElement (points, state);
}
} // namespace tonvik::dawcheck
