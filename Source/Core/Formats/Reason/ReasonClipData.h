#pragma once

#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  The payloads of a sequencer clip: its head, its notes and its automation points. Times are
    ticks, 15,360 to the beat; numbers are big-endian; note and point lists count in
    variable-length numbers of one to four bytes, seven bits each, most significant first. */
namespace tonvik::reason
{
struct ClipHead
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;

    /** 0 to 255 bytes, as stored. */
    std::string name;

    bool muted = false;

    /** 0 when not stored. */
    std::uint32_t loopLength = 0;
    bool loopOff = false;
};

struct Note
{
    /** From the clip's start. */
    std::uint32_t time = 0;
    std::uint32_t duration = 0;

    /** 0 to 127 each. */
    std::uint32_t key = 0;
    std::uint32_t velocity = 0;

    /** 0 plays, 1 is muted, anything else has no known meaning. */
    std::uint32_t marking = 0;

    bool operator== (const Note&) const = default;
};

struct Point
{
    /** From the clip's start. */
    std::uint32_t time = 0;

    /** Raw; its meaning is the lane's. */
    std::uint32_t value = 0;

    /** Any of the ten bytes after the value is not zero: a ramp or other shape. */
    bool extra = false;

    bool operator== (const Point&) const = default;
};

/** Notes left out of the clips, summed over a song. */
struct NoteCounts
{
    std::uint64_t muted = 0;
    std::uint64_t otherMarking = 0;

    /** Playing notes that start at or after their clip's end. */
    std::uint64_t beyondEnd = 0;
};

/** The head of a clip, or nothing when its name or muted byte is not in the payload. */
std::optional<ClipHead> readClipHead (const std::uint8_t* payload, std::size_t size);

/** The notes of a clip in stored order; nothing when any of them cannot be read. */
std::optional<std::vector<Note>> readNotes (const std::uint8_t* payload, std::size_t size);

/** The automation points of a clip in stored order; nothing when any of them cannot be read. */
std::optional<std::vector<Point>> readPoints (const std::uint8_t* payload, std::size_t size);

/** The Clip element of a note clip in beats, with its Notes (also when empty); the notes it
    leaves out are counted. Nothing when a number cannot be written as text. */
std::optional<XmlNode> noteClip (const ClipHead& head, const std::vector<Note>& notes, NoteCounts& counts);

/** Ticks as a beat text; nothing when it cannot be written. */
std::optional<std::string> beatText (double ticks);
} // namespace tonvik::reason
