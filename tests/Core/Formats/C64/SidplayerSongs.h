#pragma once

// Sidplayer song files built in code from the format's layout.

#include "Core/Formats/C64/SidplayerSong.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test::sidplayer
{
using Cmd = std::pair<std::uint8_t, std::uint8_t>;
using Voice = std::vector<Cmd>;
using Bytes = std::vector<std::uint8_t>;

enum Duration : std::uint8_t
{
    sixtyFourth = 0,
    utility = 1,
    whole = 2,
    half = 3,
    quarter = 4,
    eighth = 5,
    sixteenth = 6,
    thirtySecond = 7
};

constexpr std::uint8_t dotted = 0x20;
constexpr std::uint8_t tie = 0x40;
constexpr std::uint8_t triplet = 0x80;
constexpr std::uint8_t doubleDotted = 0xA0;

/** A note: `name` 1 (C) to 7 (B), octave field 0 the highest; `flags` dotted, tie, triplet. */
inline Cmd note (Duration duration, std::uint8_t name, std::uint8_t octave, std::uint8_t flags = 0, std::uint8_t accidental = 0)
{
    return { static_cast<std::uint8_t> ((duration << 2) | flags), static_cast<std::uint8_t> (name | (octave << 3) | (accidental << 6)) };
}

/** Middle C (key 60) and its neighbours on octave field 3. */
inline Cmd c4 (Duration duration = quarter, std::uint8_t flags = 0)
{
    return note (duration, 1, 3, flags);
}

inline Cmd rest (Duration duration = quarter, std::uint8_t flags = 0)
{
    return { static_cast<std::uint8_t> ((duration << 2) | flags), 0 };
}

const Cmd halt { 0x01, 0x4F };
inline Cmd tempo (std::uint8_t wholeJiffies) { return { 0x06, wholeJiffies }; }
inline Cmd measure (std::uint16_t number) { return { static_cast<std::uint8_t> (0x1E | ((number >> 8) << 6)), static_cast<std::uint8_t> (number & 0xFF) }; }
const Cmd jif { 0x3E, 0x00 };
inline Cmd repeatStart (std::uint8_t count) { return { 0x36, count }; }
const Cmd repeatEnd { 0x01, 0x0F };
inline Cmd define (std::uint8_t phrase) { return { 0x01, static_cast<std::uint8_t> ((phrase << 4) | 0x06) }; }
inline Cmd call (std::uint8_t phrase) { return { 0x01, static_cast<std::uint8_t> ((phrase << 4) | 0x02) }; }
const Cmd phraseEnd { 0x01, 0x2F };
const Cmd volume { 0x01, 0x03 }; // one of the sound commands

inline Bytes voiceBytes (const Voice& voice)
{
    Bytes out;
    for (const auto& [b0, b1] : voice)
        out.insert (out.end(), { b0, b1 });
    return out;
}

/** A ".mus" (or ".str") file of three voices, then `text` as the song's text part. */
inline Bytes musFile (const std::vector<Voice>& voices, const std::string& text = "")
{
    Bytes out = { 0x00, 0x00 };
    Bytes streams;
    for (const auto& voice : voices)
    {
        const auto bytes = voiceBytes (voice);
        out.push_back (static_cast<std::uint8_t> (bytes.size()));
        out.push_back (static_cast<std::uint8_t> (bytes.size() >> 8));
        streams.insert (streams.end(), bytes.begin(), bytes.end());
    }
    out.insert (out.end(), streams.begin(), streams.end());
    out.insert (out.end(), text.begin(), text.end());
    return out;
}
/** The voices of a song made of `voices`, read as the scan does first (or with the retry). */
inline std::vector<SidplayerVoice> voicesOf (const std::vector<Voice>& voices, bool lenientRetry = false)
{
    const auto bytes = musFile (voices);
    return readSidplayer (bytes.data(), bytes.size(), lenientRetry).voices;
}

/** "start-end:key" in jiffies of each note. */
inline std::string notesOf (const SidplayerVoice& voice)
{
    std::string text;
    for (const auto& n : voice.notes)
        text += std::to_string (n.startJiffy) + "-" + std::to_string (n.endJiffy) + ":" + std::to_string (n.key) + " ";
    return text;
}
} // namespace tonvik::test::sidplayer
