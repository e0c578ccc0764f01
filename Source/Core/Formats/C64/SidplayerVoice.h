#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** One note on the song's shared clock; a beat is a quarter note. */
struct SidplayerNote
{
    double beat = 0.0;
    double length = 0.0;
    std::uint8_t key = 0;
    std::uint64_t startJiffy = 0;
    std::uint64_t endJiffy = 0;
};

/** A tempo command: the whole note lasts `value` jiffies (0 meaning 256). */
struct SidplayerTempo
{
    double beat = 0.0;
    std::uint8_t value = 0;
    std::uint8_t valueEighths = 0;
    /** The whole-note length of triplets at this tempo. */
    std::uint8_t tripletWhole = 0;
    double bpm = 0.0;
    std::uint64_t jiffy = 0;
};

/** A measure-number command, 0 to 1023. */
struct SidplayerMarker
{
    double beat = 0.0;
    std::uint16_t number = 0;
    std::uint64_t jiffy = 0;
};

/** One voice of a Sidplayer song after scheduling. */
struct SidplayerVoice
{
    /** Taken part in the pass without a problem. */
    bool readable = false;
    /** Lenient pass only: the voice failed or was cut; its notes stop at `endJiffy`. */
    bool endedEarly = false;
    std::uint64_t endJiffy = 0;
    /** The voice ran a JIF command, which changes the clock in a way not carried out here. */
    bool usesJif = false;
    bool tempoUnreadable = false;
    bool soundCommandsIgnored = false;
    bool usesUtilityLength = false;
    bool usesSixtyFourths = false;
    std::vector<SidplayerNote> notes;
    /** The tempo commands this voice gave to the song's shared tempo list. */
    std::vector<SidplayerTempo> tempos;
    std::vector<SidplayerMarker> markers;
    std::uint64_t problems = 0;
};

struct SidplayerRead
{
    /** One per voice stream in file order; empty when `error` is set. */
    std::vector<SidplayerVoice> voices;
    /** Empty on success. */
    std::string error;
};

namespace sidplayer_detail
{
/** One two-byte command as stored: b0 first. */
using Command = std::pair<std::uint8_t, std::uint8_t>;
using CommandList = std::vector<Command>;

constexpr std::size_t maxDepth = 5;
constexpr std::size_t maxOpenDefinitions = 5;
constexpr std::size_t maxExpandedCommands = 1000000;
constexpr std::uint64_t maxScheduleSteps = 10000000;
constexpr std::uint8_t noMark = 255;

inline bool isHalt (const Command& c)
{
    return c.first == 0x01 && c.second == 0x4F;
}
} // namespace sidplayer_detail
} // namespace tonvik
