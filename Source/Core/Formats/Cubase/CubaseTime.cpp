/*
 * Turns times in seconds into ticks through the project's tempo, and reads the bar offset from the
 * raw file bytes. cubaseTicksAt does the conversion; the part and marker functions call it for
 * positions on a linear time base. A time the tempo data cannot place comes back as nothing: a
 * part is then refused whole, while a marker is skipped and counted in the findings.
 */
#include "Core/Formats/Cubase/CubaseTime.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace tonvik
{
namespace
{
constexpr double ticksPerQuarter = 480.0;

/** Slopes below this follow the plain tempo: the ramp formula divides by the slope. */
constexpr double flatSlope = 1e-12;

constexpr std::int32_t maxBarOffset = 999;

void finding (std::vector<ImportFinding>& findings, const char* code, std::int64_t count)
{
    if (count > 0)
        findings.push_back ({ code, std::to_string (count), count });
}

// Needs at least one point. The first must not lie after `seconds`, and time and ticks must both
// rise strictly from point to point, or the whole list is refused. The negated comparisons also
// turn away NaN, which a plain `<=` test would let through.
bool pointsValid (const std::vector<CubaseTempoPoint>& points, double seconds) noexcept
{
    const auto& first = points.front();
    if (! std::isfinite (first.time) || first.time > seconds || ! std::isfinite (first.ticks) || ! (first.beatLength > 0.0))
        return false;

    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto& before = points[i - 1];
        if (! std::isfinite (p.time) || ! std::isfinite (p.ticks) || ! (p.beatLength > 0.0) || ! (p.time > before.time)
            || ! (p.ticks > before.ticks))
            return false;
    }
    return true;
}
} // namespace

double cubaseRoundedTempo (double tempo) noexcept
{
    // A beat length of 0.7 s gives 60 / 0.7 = 85.71428..., which becomes 85.714.
    return std::round (tempo * 1000.0) / 1000.0;
}

std::optional<double> cubaseTicksAt (const CubaseDocument& document, double seconds) noexcept
{
    if (! std::isfinite (seconds) || seconds < 0.0)
        return std::nullopt;

    if (document.tempoMode == 1)
    {
        const auto tempo = cubaseRoundedTempo (static_cast<double> (document.fixedTempo));
        if (! (tempo > 0.0) || ! std::isfinite (tempo))
            return std::nullopt;
        // At a fixed tempo of 120, 2.5 s are 5 quarters, or 2400 ticks.
        return tempo * seconds / 60.0 * ticksPerQuarter;
    }

    if (document.tempoMode != 0)
        return std::nullopt;

    const auto& points = document.tempoPoints;
    if (points.empty() || ! pointsValid (points, seconds))
        return std::nullopt;

    // Finds the last point at or before `seconds`; a time exactly on a point belongs to that
    // point. pointsValid has made sure that the first one qualifies.
    std::size_t governing = 0;
    while (governing + 1 < points.size() && points[governing + 1].time <= seconds)
        ++governing;

    const auto& g = points[governing];
    const auto tempo = cubaseRoundedTempo (60.0 / g.beatLength);
    const auto elapsed = seconds - g.time;
    auto beats = elapsed * tempo / 60.0;

    // The kind of the next point decides how the tempo moves towards it: 1 is a ramp, a value
    // above 1 gives no result. Behind the last point its tempo simply continues.
    if (governing + 1 < points.size())
    {
        const auto& next = points[governing + 1];
        if (next.kind > 1)
            return std::nullopt;
        if (next.kind == 1)
        {
            const auto span = (next.ticks - g.ticks) / ticksPerQuarter;
            if (! (span > 0.0))
                return std::nullopt;
            // Tempo change per quarter note. From 120 to 140 over 4 quarters the slope is 5; one
            // second in, expm1 (5 / 60) * 24 gives about 2.086 quarters, or 1001 ticks, where the
            // steady tempo would give 960.
            const auto slope = (cubaseRoundedTempo (60.0 / next.beatLength) - tempo) / span;
            // A tempo that grows linearly with musical time: dT/dq = slope gives
            // q(t) = T0 / slope * (exp (slope * t / 60) - 1).
            if (std::abs (slope) > flatSlope)
                beats = std::expm1 (elapsed * slope / 60.0) * (tempo / slope);
        }
    }

    // Counts from the governing point's own ticks, so earlier segments need not be summed.
    const auto result = beats * ticksPerQuarter + g.ticks;
    if (! std::isfinite (result))
        return std::nullopt;
    return result;
}

std::optional<CubasePart> cubaseLinearPartInTicks (const CubaseDocument& document, const CubasePart& part)
{
    if (part.playStartOffset != 0.0)
        return std::nullopt;

    const auto start = cubaseTicksAt (document, part.start);
    // The end is converted as a position of its own, because under a changing tempo a length in
    // ticks depends on where it starts.
    const auto end = cubaseTicksAt (document, part.start + part.length);
    if (! start || ! end)
        return std::nullopt;

    auto copy = part;
    copy.start = *start;
    copy.length = *end - *start;

    for (auto& note : copy.notes)
    {
        // Note times are relative to the part, so they are made absolute for the conversion and
        // relative again afterwards. At a fixed 120, a note 0.5 s into a part at 10 s becomes
        // 10080 - 9600 = 480 ticks.
        const auto noteStart = cubaseTicksAt (document, part.start + note.time);
        const auto noteEnd = cubaseTicksAt (document, (part.start + note.time) + note.length);
        // One note that cannot be converted refuses the whole part, so no part comes back with
        // mixed units.
        if (! noteStart || ! noteEnd)
            return std::nullopt;
        note.time = *noteStart - *start;
        note.length = *noteEnd - *noteStart;
    }

    copy.skippedEvents += static_cast<std::int32_t> (copy.events.size());
    copy.events.clear();
    return copy;
}

std::vector<XmlNode> cubaseMarkerNodes (const CubaseDocument& document, std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> nodes;
    std::int64_t withoutTempo = 0;
    std::int64_t ranges = 0;
    // Starts from the markers already counted as unreadable in the document, so one finding covers
    // both.
    std::int64_t unreadable = document.unreadableMarkers;

    for (const auto& marker : document.markers)
    {
        if (marker.range)
        {
            ++ranges;
            continue;
        }

        // Without a linear time base the position is already in ticks.
        auto position = std::optional<double> (marker.position);
        if (marker.linear)
        {
            position = cubaseTicksAt (document, marker.position);
            if (! position)
            {
                ++withoutTempo;
                continue;
            }
        }

        // Written in quarter notes: 720 ticks become 1.5.
        const auto time = shortestNumberText (*position / ticksPerQuarter, true);
        if (! time)
        {
            ++unreadable;
            continue;
        }

        XmlNode node;
        node.name = "Marker";
        node.attributes.emplace_back ("time", *time);
        if (! marker.name.empty())
            node.attributes.emplace_back ("name", marker.name);
        nodes.push_back (std::move (node));
    }

    finding (findings, tonvik::finding ("cubase_marker_ohne_tempo"), withoutTempo);
    finding (findings, tonvik::finding ("cubase_bereich_nicht_uebernommen"), ranges);
    finding (findings, tonvik::finding ("cubase_marker_nicht_lesbar"), unreadable);
    return nodes;
}

std::optional<std::int32_t> cubaseBarOffset (const std::uint8_t* bytes, std::size_t length,
                                             const std::optional<std::string>& application,
                                             const std::optional<std::string>& version, const cubase::ByteMarks* marks)
{
    constexpr auto setup = cubaseBarOffsetPattern;

    if (bytes == nullptr || ! application || ! application->starts_with ("Cubase") || ! version)
        return std::nullopt;

    // The leading number as the C library reads it: blanks, a sign, digits; 0 without digits.
    const auto major = std::strtol (version->c_str(), nullptr, 10);
    if (length < setup.size() || major < 13 || major > 16)
        return std::nullopt;

    const auto search = [&] (std::size_t from)
    { return marks != nullptr ? marks->find (from, length, setup) : cubase::findBytes (bytes, from, length, setup); };
    // The pattern must occur exactly once; a second match leaves open which record counts, so
    // nothing is returned.
    const auto p = search (0);
    if (! p || search (*p + 1))
        return std::nullopt;

    // Distance from the pattern's start to the field, which lies 4 bytes further on from version
    // 15. The 12 bytes needed there are 8 checked for shape and 4 for the value.
    const std::size_t o = major <= 14 ? 96 : 100;
    if (length - *p < o + 12)
        return std::nullopt;

    const auto* field = bytes + *p + o;
    if (! cubase::bytesAt (field, 0, 7, cubase::sequence ("\0\0\0\x06\0\0\0")) || field[7] > 1)
        return std::nullopt;

    // The cast restores the sign: 0xFFFFFFFE is an offset of -2.
    const auto offset = static_cast<std::int32_t> (readBe32 (field + 8));
    if (offset < -maxBarOffset || offset > maxBarOffset)
        return std::nullopt;
    return offset;
}
} // namespace tonvik
