#pragma once

#include "Core/Analysis/Notes/UsedNote.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The sounding notes of a clip in the form the plan reads them: a few fixed fields per note
    instead of a tonvik::UsedNote with its texts and lists, so that a clip of many notes is
    read, kept and released at the cost of its numbers alone. */
namespace tonvikExport
{
/** One sounding note of a clip, as an export carries it. */
struct SoundingNote
{
    /** Ticks from the start of the clip. */
    std::int64_t time = 0;

    /** Ticks. */
    std::int64_t duration = 0;

    /** MIDI note number, 1 to 127 velocity and 0 to 15 channel; each is 0 where `readable`
        is false or the note gave none. */
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
    std::uint8_t channel = 0;

    /** Whether the note gave a velocity and a channel at all: the plan then uses its own and
        says so. */
    bool hasVelocity = false;
    bool hasChannel = false;

    /** False when the key, channel or velocity the note gave lies outside its range or does
        not read: the plan leaves such a note out. */
    bool readable = true;

    bool operator== (const SoundingNote&) const = default;
};

/** The sounding notes of a project's top-level clips taken apart from their analyses: entry i
    belongs to clip i, and a clip without an entry (none, or past the end) keeps the notes of
    its analysis. */
using SoundingNoteLists = std::vector<std::optional<std::vector<SoundingNote>>>;

/** MIDI velocities by their text: a project uses few distinct velocity texts, and reading each
    note's anew would cost most of reading the notes. One thread at a time. */
class VelocityTexts
{
public:
    /** 1 to 127, or none for a text that does not read as a number from 0 to 1. */
    std::optional<std::uint8_t> of (std::string_view text)
    {
        // Neighbouring notes mostly share their velocity.
        if (last != nullptr && last->first == text)
            return last->second;
        return lookUp (text);
    }

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator() (std::string_view text) const noexcept { return std::hash<std::string_view>() (text); }
    };
    using Known = std::unordered_map<std::string, std::optional<std::uint8_t>, Hash, std::equal_to<>>;

    std::optional<std::uint8_t> lookUp (std::string_view text);

    Known known;
    const Known::value_type* last = nullptr;
};

/** Sets `note` from its numbers and its velocity text (none when it gave none); a key, channel
    or velocity out of range makes it unreadable. Made in place: a clip's notes are read by the
    ten thousand. */
inline void setSoundingNote (SoundingNote& note, std::int64_t time, std::int64_t duration, std::int32_t key,
                             std::optional<std::int32_t> channel, std::optional<std::string_view> velocity,
                             VelocityTexts& velocities)
{
    note = SoundingNote();
    note.time = time;
    note.duration = duration;
    if (key >= 0 && key <= 127)
        note.key = (std::uint8_t) key;
    else
        note.readable = false;

    note.hasChannel = channel.has_value();
    if (note.hasChannel && *channel >= 0 && *channel < 16)
        note.channel = (std::uint8_t) *channel;
    else if (note.hasChannel)
        note.readable = false;

    note.hasVelocity = velocity.has_value();
    if (note.hasVelocity)
    {
        const auto midi = velocities.of (*velocity);
        note.velocity = midi.value_or (0);
        note.readable = note.readable && midi.has_value();
    }
}

SoundingNote soundingNoteOf (const tonvik::UsedNote& note, VelocityTexts& velocities);
} // namespace tonvikExport
