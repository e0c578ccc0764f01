/*
 * Turns the optional texts and numbers of a project model into column values and reports the ones
 * that do not fit. Each conversion stands alone and keeps no state. findingsWithDroppedValues runs
 * the same range checks over the whole project, so a value is reported under exactly the rule that
 * turns it into none.
 */
#include "Library/Writing/StoredValues.h"

#include "Core/Findings/ImportFinding.h"
#include "Core/Bytes/NumberText.h"

#include <limits>

namespace StoredValues
{
namespace
{
// Both bounds count as inside. An absent text, or one that is no finite number, gives none with
// `dropped` false; only a finite number outside the range sets it. For pan, "1.0" is kept and
// "1.5" gives none with `dropped` true.
Number rangedNumber (const std::optional<std::string>& text, double low, double high)
{
    if (! text.has_value())
        return {};
    const auto value = tonvik::readFiniteDouble (*text);
    if (! value.has_value())
        return {};
    if (*value < low || *value > high)
        return { std::nullopt, true };
    return { value, false };
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Appends one element to a findings array text; false when the text is no array. */
bool appendFinding (std::string& findings, const char* code, const std::string& detail)
{
    if (findings.empty())
        findings = "[]";

    // The text is not parsed; only its outer brackets are checked. A text of blanks alone gives
    // npos, which has to be tested before it serves as an index.
    const auto open = findings.find_first_not_of (" \t\n\r");
    const auto close = findings.find_last_not_of (" \t\n\r");
    if (open == std::string::npos || findings[open] != '[' || findings[close] != ']' || open == close)
        return false;

    // Stays true while only blanks lie between the brackets: "[ ]" keeps it true, "[1]" ends the
    // loop with false. It tells addFinding whether the new element is the array's first.
    bool first = true;
    for (auto i = open + 1; i < close && first; ++i)
        first = isBlank (findings[i]);

    // The closing bracket and any blanks behind it are cut off here and put back after the new
    // element.
    auto tail = findings.substr (close);
    findings.resize (close);
    tonvik::tomodel::addFinding (findings, first, code, detail);
    findings += tail;
    return true;
}
} // namespace

std::optional<std::int64_t> trackMuted (const std::optional<std::string>& text)
{
    if (text == "true")
        return 1;
    if (text == "false")
        return 0;
    return std::nullopt;
}

std::optional<std::int64_t> channelMuted (const std::optional<std::string>& text)
{
    if (text == "true" || text == "1")
        return 1;
    if (text == "false" || text == "0")
        return 0;
    return std::nullopt;
}

Number volume (const std::optional<std::string>& text)
{
    return rangedNumber (text, 0.0, std::numeric_limits<double>::infinity());
}

Number pan (const std::optional<std::string>& text)
{
    return rangedNumber (text, 0.0, 1.0);
}

KeyZone keyZone (const tonvik::InstrumentSample& sample)
{
    // A single key gives none without a drop. With both present, 60 to 48 is a drop although each
    // key alone is in range.
    if (! sample.keyLow.has_value() || ! sample.keyHigh.has_value())
        return {};
    const auto low = *sample.keyLow;
    const auto high = *sample.keyHigh;
    if (low < 0 || high > 127 || low > high)
        return { std::nullopt, true };
    return { std::make_pair (low, high), false };
}

std::optional<std::int32_t> slot (const std::optional<std::int32_t>& value)
{
    if (value.has_value() && *value < 0)
        return std::nullopt;
    return value;
}

std::string findingsWithDroppedValues (const tonvik::Project& project)
{
    std::string findings = project.importFindings;
    bool isArray = true;
    // A failed append leaves the text as it was, and the flag then turns every later add into a
    // no-op.
    const auto add = [&] (const char* code, const std::string& detail)
    {
        if (isArray)
            isArray = appendFinding (findings, code, detail);
    };
    const auto levels = [&] (const std::string& where, const auto& owner)
    {
        // `dropped` implies that the text is present, so it can be dereferenced for the detail.
        if (volume (owner.volume).dropped)
            add (droppedValueCode, where + ": volume " + *owner.volume);
        if (pan (owner.pan).dropped)
            add (droppedValueCode, where + ": pan " + *owner.pan);
    };

    for (const auto& track : project.tracks)
        levels ("track " + track.dawId, track);
    for (const auto& channel : project.channels)
        levels ("channel " + channel.dawId, channel);

    for (std::size_t i = 0; i < project.clips.size(); ++i)
    {
        const auto& clip = project.clips[i];
        // An absent slot id and an empty one count alike. The number reported is the index among
        // all clips, not among scene clips.
        if (clip.placement == tonvik::Placement::scene && clip.slotDawId.value_or (std::string()).empty())
            add (clipWithoutSlotCode, "scene " + clip.sceneDawId.value_or (std::string()) + ", clip " + std::to_string (i));
    }

    for (std::size_t i = 0; i < project.instrumentSamples.size(); ++i)
    {
        const auto& sample = project.instrumentSamples[i];
        if (keyZone (sample).dropped)
            add (droppedValueCode, "instrument sample " + std::to_string (i) + ": keys " + std::to_string (*sample.keyLow)
                                       + " to " + std::to_string (*sample.keyHigh));
    }

    for (std::size_t i = 0; i < project.devices.size(); ++i)
    {
        const auto& device = project.devices[i];
        // slot() has no dropped flag; a value going in and none coming out means it was negative.
        if (device.slot.has_value() && ! slot (device.slot).has_value())
            add (droppedValueCode, "device " + std::to_string (i) + ": slot " + std::to_string (*device.slot));
    }
    return findings;
}
} // namespace StoredValues
