/*
 * Decodes one clip record into a "Clip" element. convertClip handles audio records briefly and
 * walks a MIDI record event by event; each event's size leads to the next, so one that cannot be
 * read gives up the whole clip. A clip with an empty name is the sign of failure, while groove,
 * shifted and beforeZero tell of records left out on purpose. audioOffset reads the source offset
 * of an audio record separately.
 */
#include "Core/Formats/Sonar/SonarClips.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tonvik::sonar
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

std::int32_t i32 (const Bytes& bytes, std::size_t at)
{
    return static_cast<std::int32_t> (readLe32 (bytes.data() + at));
}

std::string text (double value)
{
    return shortestNumberText (value, false).value_or ("");
}

double doubleAt (const Bytes& bytes, std::size_t at)
{
    const auto word = readLe64 (bytes.data() + at);
    double value;
    std::memcpy (&value, &word, sizeof value);
    return value;
}

/** The record's size for an event status, 0 for a status that cannot be read. */
std::size_t eventSize (std::uint8_t status)
{
    switch (status >> 4)
    {
        case 0x9: return 17;
        case 0xA: case 0xB: case 0xE: return 11;
        case 0xC: return 13;
        case 0xD: return 10;
        // Statuses 0x8 and 0xF end here as well. Without a size the next event cannot be found.
        default: return 0;
    }
}

// The fraction comes first and is always added: ticks 3 with 0x8000 give 3.5, ticks -1 with 0x8000
// give -0.5.
double shiftAt (const Bytes& bytes, std::size_t at)
{
    return static_cast<double> (i32 (bytes, at + 2)) + readLe16 (bytes.data() + at) / 65536.0;
}
} // namespace

SonarClipResult convertClip (const SonarClip& clip, bool newerVersion)
{
    const auto& data = clip.data;
    SonarClipResult result;
    if (data.size() < 38)
        return result;
    const auto start = i32 (data, 10);
    const auto length = readLe32 (data.data() + 34);

    const bool midi = data.size() >= 40 && data[38] == 0xFF && data[39] == 0xFF;
    if (! midi)
    {
        // The record ends before the two marker bytes could tell MIDI from audio, so it is left
        // unread.
        if (data.size() == 38 || (data.size() == 39 && data[38] == 0xFF))
            return result;
        result.audio = true;
        if (start < 0)
        {
            result.beforeZero = true;
            return result;
        }
        result.clip = xmlElement ("Clip", { { "time", text (start / 960.0) }, { "duration", text (length / 960.0) }, { "name", "" } });
        return result;
    }

    if (data.size() < 62)
        return result;
    const std::size_t r = data[60];
    if (data.size() < 132 + r)
        return result;
    const auto events = readLe32 (data.data() + 127 + r);
    // In an ordinary clip this byte is the first event's status. A 4 has upper half 0, which
    // eventSize does not read, so no readable event is mistaken for a groove clip.
    if (events != 0 && data.size() >= 140 + r && data[139 + r] == 4)
    {
        result.groove = true;
        return result;
    }
    // These fixed values lie behind the name, so they also confirm that the name length r was read
    // rightly.
    const bool headHolds = i32 (data, 61 + r) == 1 && i32 (data, 73 + r) == 1 && readLe16 (data.data() + 71 + r) == 0xFFFF
                        && readLe16 (data.data() + 83 + r) == 0xFFFF && data[122 + r] == 1
                        && (clip.early || readLe32 (data.data() + 123 + r) == 0xFFFFFFFFu);
    if (! headHolds)
        return result;

    const auto w = shiftAt (data, 65 + r);
    const auto e = shiftAt (data, 77 + r);
    double shift = 0;
    // The end shift may be zero or match the clip's length in scaled ticks; both count as
    // unshifted if the start shift is below one tick.
    const bool unshifted = std::abs (w) < 1 && (std::abs (e) < 1 || std::abs (e - w - length * clip.tickScale) < 1);
    if (! unshifted)
    {
        if (! newerVersion || clip.tickScale != 1.0 || w < 0)
        {
            result.shifted = true;
            return result;
        }
        // The clip moves right by the shift and its notes move left by it, so they keep their
        // place in the song: with start 960 and shift 480 the clip lies at 1.5 beats, and a note
        // at tick 600 at 0.125 beats inside it.
        shift = roundHalfAway (w).value_or (0);
    }
    const auto placed = static_cast<double> (start) + shift;
    if (placed < 0)
    {
        result.beforeZero = true;
        return result;
    }

    auto element = xmlElement ("Clip", { { "time", text (placed / 960.0) },
                                         { "duration", text (length / 960.0) },
                                         { "name", std::string (reinterpret_cast<const char*> (data.data() + 61), r) } });
    std::vector<XmlNode> notes;
    std::size_t q = 132 + r;
    for (std::uint32_t n = 0; n < events; ++n)
    {
        // 10 bytes is the smallest event; the full size is tested once the status is known.
        if (q + 10 > data.size() || data[q + 5] != 0xFF || data[q + 6] != 0xFF)
            return {};
        const auto status = data[q + 7];
        const auto size = eventSize (status);
        if (size == 0 || q + size > data.size())
            return {};
        switch (status >> 4)
        {
            case 0x9:
            {
                const auto t = static_cast<double> (i32 (data, q + 1)) - shift;
                if (t >= 0 && t < length)
                {
                    // Cuts a note at the clip's end: length 960, t 720 and duration 480 leave 240
                    // ticks, or 0.25 beats.
                    const auto duration = std::min (static_cast<double> (readLe32 (data.data() + q + 10)), length - t);
                    notes.push_back (xmlElement ("Note", { { "time", text (t / 960.0) },
                                                           { "duration", text (duration / 960.0) },
                                                           { "key", std::to_string (data[q + 8]) },
                                                           { "vel", text (data[q + 9] / 127.0) },
                                                           { "channel", std::to_string (status & 0x0F) } }));
                }
                else
                {
                    ++result.notesOutside;
                }
                break;
            }
            case 0xB: ++result.controllers; break;
            case 0xE: ++result.pitchBends; break;
            case 0xA: case 0xD: ++result.aftertouch; break;
            case 0xC:
                ++result.programChanges;
                if (data[q + 8] != 0xFF || data[q + 9] != 0xFF)
                {
                    // Unlike the empty results above, this one keeps the event counts gathered so
                    // far.
                    result.clip = {};
                    return result;
                }
                break;
            default: break;
        }
        q += size;
    }
    // The counted events must use up the record exactly; bytes left over mean that it was misread.
    if (q != data.size())
        return {};
    result.complete = true;
    if (! notes.empty())
        element.children.push_back (xmlElement ("Notes", { { "timeUnit", "beats" } }, std::move (notes)));
    result.clip = std::move (element);
    return result;
}

std::optional<double> audioOffset (const SonarClip& clip, std::uint32_t versionNumber)
{
    if (versionNumber != 32 && versionNumber != 26)
        return std::nullopt;
    const auto& data = clip.data;
    if (data.size() < 61)
        return std::nullopt;
    const std::size_t b = data[60];
    if (data.size() < b + 139)
        return std::nullopt;
    const auto x = doubleAt (data, b + 131);
    if (! std::isfinite (x))
        return std::nullopt;
    // Subtracting from 0.0 instead of negating turns a stored 0 into 0, not -0.
    return 0.0 - x;
}
} // namespace tonvik::sonar
