/*
 * Decodes the binary payloads of clips, notes and automation points and builds the clip element
 * for notes. The readers check each length before they read and return nothing for a malformed
 * payload, never a partial list. Times are stored as distances, which readNotes and readPoints add
 * up to absolute ticks. noteClip takes the head and the notes read before, turns ticks into beats
 * through beatText and counts the notes it leaves out.
 */
#include "Core/Formats/Reason/ReasonClipData.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonLimits.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik::reason
{
namespace
{
// Times are added up in 64 bits and tested against this limit before they are stored in 32.
constexpr std::uint64_t maxTick = 0xFFFFFFFFu;

/** A variable-length number at `at`, moving `at` past it; nothing when it is malformed or runs
    past the payload. */
std::optional<std::uint32_t> readVarNumber (const std::uint8_t* payload, std::size_t size, std::size_t& at)
{
    // Seven bits per byte, highest group first; a set top bit means that another byte follows.
    // 0x81 0x00 gives 128, and four bytes hold at most 28 bits.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (at >= size)
            return std::nullopt;
        const auto byte = payload[at++];
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0)
            return value;
    }
    // Reached when the fourth byte still announces another one.
    return std::nullopt;
}
} // namespace

std::optional<std::string> beatText (double ticks)
{
    return shortestNumberText (ticks / ticksPerBeat, false);
}

std::optional<ClipHead> readClipHead (const std::uint8_t* payload, std::size_t size)
{
    if (size < 26)
        return std::nullopt;
    const std::size_t nameLength = payload[24];
    // The byte after the name holds the mute flag and must exist too, so a name that ends exactly
    // at the payload's end is refused.
    if (25 + nameLength >= size)
        return std::nullopt;
    ClipHead head;
    head.position = readBe32 (payload + 5);
    head.length = readBe32 (payload + 9);
    head.name.assign (reinterpret_cast<const char*> (payload + 25), nameLength);
    head.muted = payload[25 + nameLength] != 0;
    // The two loop fields are optional: a payload that ends before them still gives a head, with
    // those members left at their defaults.
    if (29 + nameLength + 4 <= size)
        head.loopLength = readBe32 (payload + 29 + nameLength);
    if (33 + nameLength + 4 <= size)
        head.loopOff = readBe32 (payload + 33 + nameLength) != 0;
    return head;
}

std::optional<std::vector<Note>> readNotes (const std::uint8_t* payload, std::size_t size)
{
    if (size < 10)
        return std::nullopt;
    std::size_t at = 9;
    // The first note's time stands before the notes; each note then ends with the distance to the
    // next one.
    const auto start = readVarNumber (payload, size, at);
    if (! start)
        return std::nullopt;
    const auto count = readBe32 (payload + 5);
    std::vector<Note> notes;
    // Each note takes at least five bytes, so a count the payload cannot hold reserves nothing.
    if (count <= size / 5)
        notes.reserve (count);
    std::uint64_t time = *start;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Tested before a note is read, so the distance after the last note may pass the limit
        // without harm. `at` never exceeds `size`, so the subtraction cannot wrap.
        if (time > maxTick || size - at < 3)
            return std::nullopt;
        Note note;
        note.key = payload[at];
        note.velocity = payload[at + 1];
        if (note.key >= 128 || note.velocity >= 128)
            return std::nullopt;
        at += 2;
        const auto duration = readVarNumber (payload, size, at);
        // The marking and at least one byte of the distance must still follow.
        if (! duration || size - at < 2)
            return std::nullopt;
        note.marking = payload[at++];
        const auto distance = readVarNumber (payload, size, at);
        if (! distance)
            return std::nullopt;
        note.time = static_cast<std::uint32_t> (time);
        note.duration = *duration;
        notes.push_back (note);
        // Distances run from start to start, independent of the duration: a start of 0 and a
        // distance of 240 put the second note at 240.
        time += *distance;
    }
    return notes;
}

std::optional<std::vector<Point>> readPoints (const std::uint8_t* payload, std::size_t size)
{
    if (size < 18)
        return std::nullopt;
    const auto count = readBe32 (payload + 14);
    std::vector<Point> points;
    // A point takes at least 15 bytes, one for the distance and 14 fixed ones; a larger count
    // reserves nothing and fails in the loop when the payload runs out.
    if (count <= size / 15)
        points.reserve (count);
    std::size_t at = 18;
    std::uint64_t time = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Here the distance stands before its point, unlike in the notes, so the first one counts
        // from 0.
        const auto distance = readVarNumber (payload, size, at);
        if (! distance || size - at < 14)
            return std::nullopt;
        time += *distance;
        if (time > maxTick)
            return std::nullopt;
        Point point;
        point.time = static_cast<std::uint32_t> (time);
        point.value = readBe32 (payload + at);
        // Ten bytes follow the value; one that is not zero is enough to set the flag, and their
        // content is not kept.
        for (std::size_t b = 4; b < 14; ++b)
            point.extra = point.extra || payload[at + b] != 0;
        points.push_back (point);
        at += 14;
    }
    return points;
}

// Gives nothing only when a number cannot be written as text; skipped notes merely raise a count,
// and a clip without notes still gets its empty "Notes" node.
std::optional<XmlNode> noteClip (const ClipHead& head, const std::vector<Note>& notes, NoteCounts& counts)
{
    auto notesNode = xmlElement ("Notes");
    for (const auto& note : notes)
    {
        // The order of the tests decides the count: a muted note beyond the clip's end counts as
        // muted only.
        if (note.marking == 1)
        {
            ++counts.muted;
            continue;
        }
        if (note.marking != 0)
        {
            ++counts.otherMarking;
            continue;
        }
        // Note times count from the clip's start. With a length of 3840, a note at 3840 is left
        // out, while one at 3839 stays with its full duration, even past the end.
        if (note.time >= head.length)
        {
            ++counts.beyondEnd;
            continue;
        }
        const auto time = beatText (note.time);
        const auto duration = beatText (note.duration);
        const auto velocity = shortestNumberText (note.velocity / 127.0, false);
        if (! time || ! duration || ! velocity)
            return std::nullopt;
        notesNode.children.push_back (xmlElement ("Note", { { "time", *time }, { "duration", *duration }, { "channel", "0" },
                                                            { "key", std::to_string (note.key) }, { "vel", *velocity } }));
    }

    const auto time = beatText (head.position);
    const auto duration = beatText (head.length);
    if (! time || ! duration)
        return std::nullopt;
    auto clip = xmlElement ("Clip", { { "time", *time }, { "duration", *duration } });
    if (! head.name.empty())
        clip.attributes.emplace_back ("name", head.name);
    if (head.muted)
        clip.attributes.emplace_back ("enable", "false");
    // A loop is written only when it is shorter than the clip and not switched off; a loop as long
    // as the clip adds no attributes.
    if (head.loopLength != 0 && head.loopLength < head.length && ! head.loopOff)
    {
        const auto loopEnd = beatText (head.loopLength);
        if (! loopEnd)
            return std::nullopt;
        clip.attributes.emplace_back ("loopStart", "0");
        clip.attributes.emplace_back ("loopEnd", *loopEnd);
    }
    clip.children.push_back (std::move (notesNode));
    return clip;
}
} // namespace tonvik::reason
