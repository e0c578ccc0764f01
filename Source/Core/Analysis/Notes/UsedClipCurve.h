#pragma once

#include "Core/Analysis/Notes/UsedPoint.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One automation curve of a clip use as it sounds; the target texts stay as written. */
struct UsedClipCurve
{
    /** "pitchBend", "channelController", "channelPressure" or "polyPressure". */
    std::string expression;

    std::optional<std::string> channel;
    std::optional<std::string> controller;
    std::optional<std::string> key;
    std::optional<std::string> unit;

    /** Times in ticks from the start of the use. */
    std::vector<UsedPoint> points;

    bool operator== (const UsedClipCurve&) const = default;
};
} // namespace tonvik
