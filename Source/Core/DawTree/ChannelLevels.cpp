/*
 * Turns a channel's Volume and Pan children into number texts. Both functions fetch their level
 * through steadyLevel, then test its unit and, where it matters, its range. A level that fails any
 * step yields nothing, not a default.
 */
#include "Core/DawTree/ChannelLevels.h"

#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik::tomodel
{
namespace
{
struct Level
{
    double value = 0;
    std::string unit;
};

// The check leaves a finding on a level it found automated; a fixed value would misstate it.
std::optional<Level> steadyLevel (const DawNode& channel, std::string_view name)
{
    const auto* level = firstChild (channel, name);

    if (level == nullptr || ! level->findings.empty())
        return std::nullopt;

    const auto* valueText = level->findAttribute ("value");

    if (valueText == nullptr)
        return std::nullopt;

    const auto value = readFiniteDouble (*valueText);

    if (! value)
        return std::nullopt;

    // A missing unit becomes an empty string, which matches none of the units tested below, so
    // such a level is refused.
    return Level { *value, text (*level, "unit").value_or ("") };
}
} // namespace

std::optional<std::string> channelVolume (const DawNode& channel)
{
    const auto level = steadyLevel (channel, "Volume");

    if (! level)
        return std::nullopt;

    if (level->unit == "linear" && level->value >= 0)
        return plainNumberText (level->value);

    // 0 dB gives 1, 20 dB gives 10 and -20 dB gives 0.1; the power is never negative, so no sign
    // test is needed.
    if (level->unit == "decibel")
        return plainNumberText (std::pow (10.0, level->value / 20.0));

    return std::nullopt;
}

std::optional<std::string> channelPan (const DawNode& channel)
{
    const auto level = steadyLevel (channel, "Pan");

    if (! level || level->unit != "normalized" || level->value < 0 || level->value > 1)
        return std::nullopt;

    return plainNumberText (level->value);
}
} // namespace tonvik::tomodel
