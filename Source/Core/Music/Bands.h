#pragma once

#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tonvik
{
/** The pitch band of a clip, from the sum of its lowest and highest note. */
enum class PitchBand : std::int32_t
{
    onePitch = 0, ///< lowest equals highest
    low = 1,      ///< sum up to 107
    middle = 2,   ///< sum 108 to 131
    high = 3      ///< sum 132 and more
};

/** How many bars a clip really plays. */
enum class LengthBand : std::int32_t
{
    underOneBar = 0,
    oneBar = 1,
    upToTwoBars = 2,
    upToFourBars = 3,
    upToEightBars = 4,
    upToSixteenBars = 5,
    overSixteenBars = 6
};

/** What is known of a project's tempo. */
enum class TempoState : std::int32_t
{
    oneTempo = 0,
    varies = 1,     ///< the project automates its tempo
    notGiven = 2,
    unreadable = 3  ///< unreadable or not above 0
};

/** Reasons "tonumfang@1 fehlt" when either note is absent, "ungueltiger Tonumfang" when
    highest lies below lowest. */
Value<PitchBand> pitchBand (std::optional<std::int32_t> lowest, std::optional<std::int32_t> highest);

/** The band of the used ticks in bars of the time signature. Reasons, in this order:
    "wie-benutzt@1 fehlt", "Taktart wechselt", "Taktart fehlt", then those of barLength. */
Value<LengthBand> lengthBand (std::optional<std::int64_t> usedTicks, std::string_view numerator,
                              std::string_view denominator, bool signatureVaries);

/** Always known: varies when automated (whatever the text), else by the tempo text. */
Value<TempoState> tempoState (std::string_view tempo, bool tempoAutomated);

/** 0 below 90 bpm, 1 below 110, 2 below 130, 3 below 150, else 4 (NaN too). */
std::int32_t tempoBand (double bpm) noexcept;
} // namespace tonvik
