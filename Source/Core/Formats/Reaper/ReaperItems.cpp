/*
 * Converts one item of a track: picks its take, reads offset and rate, checks lane, times and
 * source, and hands the rest to the audio or MIDI step. A skipped item is counted and still
 * returns true; false means that a number could not be read and result.error says why. The checks
 * run in a fixed order and the first that applies ends the work, so their order decides which
 * finding a skipped item falls under.
 */
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reaper/ReaperConversionState.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tonvik::reaper
{
namespace
{
/** A lane mask read as a number, as the unsigned 64-bit word REAPER wrote. */
std::uint64_t laneMask (double value) noexcept
{
    // Goes through the signed type, so that -1 becomes a word with all 64 bits set.
    if (value < 0.0)
        return static_cast<std::uint64_t> (truncatedInt64 (value));
    // Casting 2^64 or more to the unsigned type would be undefined. The negated comparison catches
    // NaN as well.
    if (! (value < 18446744073709551616.0))
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t> (value);
}

enum class Lane
{
    // An item in a silent or unclear lane is counted and skipped, while a failed one ends the
    // whole conversion.
    plays,
    silent,
    unclear,
    failed
};

/** Whether an item of a fixed-lane track lies in a lane that plays. */
Lane laneOf (ConversionState& state, const Token& track, const Token& item)
{
    const auto* position = entry (item, "YPOS");
    const auto* solo = entry (track, "LANESOLO");
    if (position == nullptr || solo == nullptr || position->values.size() < 2)
        return Lane::unclear;
    auto& error = state.result.error;
    const double top = number (*position, 0, error);
    if (! error.empty())
        return Lane::failed;
    const double height = number (*position, 1, error);
    if (! error.empty())
        return Lane::failed;
    if (height <= 0.0)
        return Lane::unclear;
    // The lane number is the item's top divided by its height: top 0.5 and height 0.25 give lane
    // 2.
    const auto lane = roundHalfAway (top / height);
    if (! lane || *lane < 0.0)
        return Lane::unclear;
    // Each value of LANESOLO holds the play bits of 32 lanes.
    const double word = std::floor (*lane / 32.0);
    // Compared as doubles before the cast, so a huge lane number cannot overflow the index.
    if (word >= static_cast<double> (solo->values.size()))
        return Lane::unclear;
    const auto wordIndex = static_cast<std::size_t> (word);
    const auto bit = static_cast<int> (*lane - word * 32.0);
    const auto mask = laneMask (number (*solo, wordIndex, error));
    if (! error.empty())
        return Lane::failed;
    // Lane 35 is bit 3 of the second value. A mask of 5 has bits 0 and 2 set, so in the first
    // value lanes 0 and 2 play.
    return (mask & 0xFFFFFFFFu & (std::uint64_t { 1 } << bit)) != 0 ? Lane::plays : Lane::silent;
}

bool isAudioKind (std::string_view kind) noexcept
{
    // "SECTION" belongs here although its audio is not attached: its clip is still placed, with
    // the reason in the reference.
    return kind == "WAVE" || kind == "VORBIS" || kind == "MP3" || kind == "FLAC" || kind == "SECTION";
}

/** The item's value of a timing line, 0 without the line. */
double timing (ConversionState& state, const Token& item, std::string_view name)
{
    const auto* line = entry (item, name);
    return line == nullptr ? 0.0 : number (*line, 0, state.result.error);
}
} // namespace

std::vector<Take> takes (const Token& item)
{
    // Starts with one take because lines before the first "TAKE" belong to it. Each "TAKE" line
    // opens another that receives the lines after it.
    std::vector<Take> list (1);
    for (const auto& child : item.children)
    {
        // Fetched anew for every line, since emplace_back may move the list and leave an older
        // reference dangling.
        auto& take = list.back();
        if (child.name == "TAKE")
        {
            auto& added = list.emplace_back();
            added.selected = first (&child) == "SEL";
            added.empty = first (&child) == "NULL";
        }
        else if (child.name == "SOURCE")
            take.source = &child;
        else if (child.name == "SOFFS")
            take.offsetLine = &child;
        else if (child.name == "PLAYRATE")
            take.rateLine = &child;
        else if (child.name == "NAME")
            take.name = first (&child);
        else if (child.name == "SM")
            take.stretchMarkers = true;
    }
    return list;
}

bool addItemLook (ConversionState& state, const Token& item, XmlNode& clip)
{
    if (first (entry (item, "MUTE")) == "1")
        clip.attributes.emplace_back ("enable", "false");

    const auto* colour = entry (item, "COLOR");
    if (colour == nullptr || colour->values.size() < 2 || colour->values[1] != "B")
        return true;
    const auto n = truncatedInt64 (number (*colour, 0, state.result.error));
    if (! state.result.error.empty())
        return false;
    // Unlike track colours, item colours are written as 0xRRGGBB under the marker bit 24.
    if ((n & 0x1000000) != 0)
    {
        // Holds "#", six digits and the closing zero. 0x1FF8000 has the marker bit and gives
        // "#ff8000"; without that bit no colour is written.
        char text[8] {};
        std::snprintf (text, sizeof text, "#%06x", static_cast<unsigned> (n & 0xFFFFFF));
        clip.attributes.emplace_back ("color", text);
    }
    return true;
}

bool convertItem (ConversionState& state, const Token& track, const Token& item, std::vector<XmlNode>& clips,
                  std::size_t laneIndex)
{
    auto list = takes (item);
    state.count (tonvik::finding ("reaper_takes_nicht_aktiv"), static_cast<std::int64_t> (list.size()) - 1);
    // The first selected take wins; when none is selected, the item's first take is used.
    auto* take = &list.front();
    for (auto& candidate : list)
    {
        if (candidate.selected)
        {
            take = &candidate;
            break;
        }
    }

    auto& error = state.result.error;
    if (take->offsetLine != nullptr)
    {
        take->offsetSeconds = number (*take->offsetLine, 0, error);
        if (take->offsetLine->values.size() >= 2)
        {
            take->offsetQuarters = number (*take->offsetLine, 1, error);
            take->hasOffsetQuarters = true;
        }
    }
    if (take->rateLine != nullptr)
    {
        take->rate = number (*take->rateLine, 0, error);
        if (take->rateLine->values.size() >= 3)
            take->pitchShifted = number (*take->rateLine, 2, error) != 0.0;
    }
    // Has to be checked before laneOf, which takes any text in the shared error for a failure of
    // its own.
    if (! error.empty())
        return false;

    if (first (entry (track, "FREEMODE")) == "2")
    {
        const auto lane = laneOf (state, track, item);
        if (lane == Lane::failed)
            return false;
        if (lane == Lane::unclear)
        {
            state.count (tonvik::finding ("reaper_lanes_unklar"), 1);
            return true;
        }
        if (lane == Lane::silent)
        {
            state.count (tonvik::finding ("reaper_lanes_stumm"), 1);
            return true;
        }
    }

    const double position = timing (state, item, "POSITION");
    if (! error.empty())
        return false;
    const double length = timing (state, item, "LENGTH");
    if (! error.empty())
        return false;
    // The negated test refuses a NaN rate along with zero and negative ones. A length of 0 passes.
    if (position < 0.0 || length < 0.0 || ! (take->rate > 0.0))
    {
        state.count (tonvik::finding ("reaper_clip_zeit_nicht_belegt"), 1);
        return true;
    }

    // The clip steps rely on this check: past it the source is not null and has a value 0.
    if (take->empty || take->source == nullptr || take->source->values.empty() || take->source->values[0] == "EMPTY")
    {
        state.count (tonvik::finding ("reaper_clips_ohne_inhalt"), 1);
        return true;
    }
    const std::string_view kind = take->source->values[0];

    // Refers to the local take list, so the clip steps must not keep it beyond their call.
    const PlacedItem placed { item, *take, position, length };
    if (isAudioKind (kind))
        return convertAudioItem (state, placed, clips, laneIndex);
    if (kind == "MIDI" || kind == "MIDIPOOL")
        return convertMidiItem (state, placed, clips);
    state.countUnread (kind);
    return true;
}
} // namespace tonvik::reaper
