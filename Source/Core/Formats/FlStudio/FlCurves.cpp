/*
 * Turns a pattern's controller points into one pitch-bend and one controller curve per channel,
 * and counts the points and curves that do not arrive. patternCurves groups the points by channel
 * once, then runs curve twice for each asked channel, with valueText scaling every value to 0..1.
 * countCurveLosses repeats that conversion for the channels with notes, so its counts of dropped
 * curves come from the same code that builds them. The functions share no state beyond their
 * arguments.
 */
#include "Core/Formats/FlStudio/FlCurves.h"

#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tonvik::flstudio
{
namespace
{
using Points = std::vector<const FlController*>;

bool isPitchBend (const FlController& point)
{
    return point.kind == 4 && point.mode == 0;
}

bool isController (const FlController& point)
{
    return point.kind == 1 && point.mode == 128;
}

/** The largest controller value of the channel's plugin; 0 when it takes no controller curve. */
std::int64_t controllerRange (const FlGathered& gathered, std::uint32_t channel)
{
    // The number comes from a point and may lie past the gathered channels; 0 then makes unusable
    // count the point as not carried.
    if (channel >= gathered.channels.size())
        return 0;
    // FL itself spells the MIDI plugin "MIDI Out", older notes "MIDI out".
    const auto plugin = asciiLower (gathered.channels[channel].pluginName);
    if (plugin == "flex")
        return 65535;
    if (plugin == "midi out")
        return 127;
    return 0;
}

// The channel and controller numbers are constants, so the node does not tell which FL channel it
// came from; only the list it is put in does.
XmlNode target (bool pitch)
{
    XmlNode node { "Target", {}, {}, {} };
    if (pitch)
        node.attributes = { { "expression", "pitchBend" }, { "channel", "0" } };
    else
        node.attributes = { { "expression", "channelController" }, { "channel", "0" }, { "controller", "1" } };
    return node;
}

std::optional<std::string> valueText (const FlController& point, bool pitch, std::int64_t range)
{
    if (pitch)
    {
        // Spreads -200..200 cents over 0..1 with no bend at 0.5: 100 cents give 0.75, while 250
        // give 1.125 and are refused.
        const auto value = point.value / 400.0 + 0.5;
        return value >= 0 && value <= 1 ? shortestNumberText (value, false) : std::nullopt;
    }
    if (range == 127)
        return midi7ToNormalized (point.value);
    // Only the range 65535 gets this far, since curve returns early on 0.
    if (point.value < 0 || point.value > 65535)
        return std::nullopt;
    return shortestNumberText (point.value / 65535.0, false);
}

std::optional<XmlNode> curve (const FlGathered& gathered, const Points& points, std::uint32_t channel, std::int32_t ppq,
                              bool pitch, bool& lost)
{
    const auto range = pitch ? 0 : controllerRange (gathered, channel);
    // Leaves lost unset, because countCurveLosses already counts these points one by one through
    // unusable.
    if (! pitch && range == 0)
        return std::nullopt;

    XmlNode curve { "Points", {}, { target (pitch) }, {} };
    for (const auto* point : points)
    {
        // Skipped points do not drop the curve; this test must agree with unusable, or points
        // would be counted wrongly.
        if (point->flags != 0 || ! (pitch ? isPitchBend (*point) : isController (*point)))
            continue;
        auto time = flTicksToBeats (point->position, ppq);
        auto value = valueText (*point, pitch, range);
        // A time that cannot be converted drops the curve just as a bad value does.
        if (! time || ! value)
        {
            lost = true;
            return std::nullopt;
        }
        curve.children.push_back ({ "RealPoint", { { "time", std::move (*time) }, { "value", std::move (*value) },
                                                   { "interpolation", "hold" } }, {}, {} });
    }
    // The target is the first child, so a size of 1 means that no point matched.
    if (curve.children.size() == 1)
        return std::nullopt;
    return curve;
}

// The pointers lead into pattern.controllers, which must outlive the map unchanged. Each channel
// keeps its points in stored order; nothing sorts them by time.
std::unordered_map<std::uint32_t, Points> pointsByChannel (const FlPattern& pattern)
{
    std::unordered_map<std::uint32_t, Points> points;
    for (const auto& point : pattern.controllers)
        points[point.channel].push_back (&point);
    return points;
}

/** A point that no curve can take, whatever the notes. */
bool unusable (const FlGathered& gathered, const FlController& point)
{
    if (isPitchBend (point))
        return point.flags != 0;
    if (isController (point))
        return point.flags != 0 || controllerRange (gathered, point.channel) == 0;
    return true;
}
} // namespace

// Notes on channels 3, 1, 3 give 1, 3. countCurveLosses needs this order for its binary search.
std::vector<std::uint32_t> noteChannels (const FlPattern& pattern)
{
    std::vector<std::uint32_t> channels;
    channels.reserve (pattern.notes.size());
    for (const auto& note : pattern.notes)
        channels.push_back (note.channel);
    std::sort (channels.begin(), channels.end());
    channels.erase (std::unique (channels.begin(), channels.end()), channels.end());
    return channels;
}

PatternCurves patternCurves (const FlGathered& gathered, const FlPattern& pattern, const std::vector<std::uint32_t>& channels,
                             std::int32_t ppq)
{
    PatternCurves result;
    const auto points = pointsByChannel (pattern);
    for (const auto channel : channels)
    {
        // Added before the lookup, so a channel without points still gets an empty list and the
        // lists stay in step with the channels; curvePoints relies on it for front.
        auto& curves = result.curves.emplace_back();
        const auto found = points.find (channel);
        if (found == points.end())
            continue;
        bool lostPitch = false, lostController = false;
        if (auto pitchBend = curve (gathered, found->second, channel, ppq, true, lostPitch))
            curves.push_back (std::move (*pitchBend));
        if (auto controller = curve (gathered, found->second, channel, ppq, false, lostController))
            curves.push_back (std::move (*controller));
        // Adds 0 or 1, so curves are counted, however many bad points they hold.
        result.lostPitchBends += lostPitch;
        result.lostControllers += lostController;
    }
    return result;
}

std::vector<XmlNode> curvePoints (const FlGathered& gathered, const FlPattern& pattern, std::uint32_t channel, std::int32_t ppq)
{
    return std::move (patternCurves (gathered, pattern, { channel }, ppq).curves.front());
}

void countCurveLosses (const FlGathered& gathered, std::int32_t ppq, std::vector<ImportFinding>& findings)
{
    std::int64_t notCarried = 0, lostPitchBends = 0, lostControllers = 0;
    for (const auto& pattern : gathered.patterns)
    {
        const auto channels = noteChannels (pattern);
        // An out-of-range value of a usable kind is not counted here but through its dropped curve
        // below.
        for (const auto& point : pattern.controllers)
            if (! std::binary_search (channels.begin(), channels.end(), point.channel) || unusable (gathered, point))
                ++notCarried;
        if (channels.empty())
            continue;
        const auto curves = patternCurves (gathered, pattern, channels, ppq);
        lostPitchBends += curves.lostPitchBends;
        lostControllers += curves.lostControllers;
    }

    const auto add = [&] (const char* code, std::int64_t count, const char* text)
    {
        if (count > 0)
            findings.push_back ({ code, std::to_string (count) + text, count });
    };
    add (tonvik::finding ("fl_beugung_ueber_zwei_halbtoene"), lostPitchBends, " Beugungskurven reichen weiter als 200 Cent und fehlen ganz");
    add (tonvik::finding ("fl_regler_wert_ungueltig"), lostControllers, " Reglerkurven mit Wert ausserhalb des Bereichs ihres Instruments");
    add (tonvik::finding ("fl_kurven_nicht_gedeutet"), notCarried, " Kurvenpunkte anderer Art oder auf Kanaelen ohne Noten nicht uebernommen");
}
} // namespace tonvik::flstudio
