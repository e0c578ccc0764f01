#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvik::ableton
{
/** The name Live shows for a built-in device class ("Eq8" is "EQ Eight"); an unknown class
    keeps its own name. The table is built once, thread-safely, on first use. */
std::string abletonDeviceName (std::string_view className);

/** The role of a VST2 plugin from its stored category: "2" is "instrument", "1" and "3" to "8"
    are "audioFX", every other text has no role. */
std::optional<std::string> roleFromVst2Category (std::string_view category);
} // namespace tonvik::ableton
