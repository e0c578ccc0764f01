#pragma once

#include "Core/Formats/Tracker/TrackerSong.h"

#include <cstdint>

namespace tonvik::tracker
{
/** A pattern cell as the module library's pattern interface reports it. */
struct RawCell
{
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t volumeCommand = 0;
    std::uint8_t effect = 0;
    std::uint8_t volumeValue = 0;
    std::uint8_t parameter = 0;
};

/** Effect numbers of the library's pattern interface that the reduction looks at. */
namespace effect
{
inline constexpr std::uint8_t arpeggio = 1;
inline constexpr std::uint8_t portamentoUp = 2;
inline constexpr std::uint8_t portamentoDown = 3;
inline constexpr std::uint8_t tonePortamento = 4;
inline constexpr std::uint8_t vibrato = 5;
inline constexpr std::uint8_t tonePortamentoVolume = 6;
inline constexpr std::uint8_t vibratoVolume = 7;
inline constexpr std::uint8_t sampleOffset = 10;
inline constexpr std::uint8_t positionJump = 12;
inline constexpr std::uint8_t volume = 13;
inline constexpr std::uint8_t patternBreak = 14;
inline constexpr std::uint8_t retrigger = 15;
inline constexpr std::uint8_t speed = 16;
inline constexpr std::uint8_t tempo = 17;
inline constexpr std::uint8_t modExtended = 19;
inline constexpr std::uint8_t s3mExtended = 20;
inline constexpr std::uint8_t keyOff = 25;
inline constexpr std::uint8_t fineVibrato = 26;
inline constexpr std::uint8_t extraFinePortamento = 28;
inline constexpr std::uint8_t delayCut = 33;
/** Widens the parameter of the command in the row above. */
inline constexpr std::uint8_t extendedParameter = 34;
// Automatic portamento and tone portamento over a duration come with later versions of the
// library, whose formats the version of this system does not load; no cell carries them yet.
inline constexpr std::uint8_t autoPortamentoUp = 50;
inline constexpr std::uint8_t autoPortamentoDown = 51;
inline constexpr std::uint8_t autoFinePortamentoUp = 52;
inline constexpr std::uint8_t autoFinePortamentoDown = 53;
inline constexpr std::uint8_t tonePortamentoDuration = 55;
} // namespace effect

/** Volume-column command numbers of the same interface. */
namespace volumeCommand
{
inline constexpr std::uint8_t volume = 1;
inline constexpr std::uint8_t vibratoSpeed = 7;
inline constexpr std::uint8_t vibratoDepth = 8;
inline constexpr std::uint8_t tonePortamento = 11;
inline constexpr std::uint8_t portamentoUp = 12;
inline constexpr std::uint8_t portamentoDown = 13;
inline constexpr std::uint8_t sampleOffset = 15;
} // namespace volumeCommand

/** The library's note values of key-off, note cut and note fade. */
inline constexpr std::uint8_t noteKeyOff = 255;
inline constexpr std::uint8_t noteCut = 254;
inline constexpr std::uint8_t noteFade = 253;

/** Reduces one cell to its note, volume, delay, cut, portamento and effect facts. */
TrackerCell reduceCell (const RawCell& raw);
} // namespace tonvik::tracker
