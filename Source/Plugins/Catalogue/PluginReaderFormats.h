#pragma once

#include <string_view>

namespace tonvik
{
/** True for the 18 format keys whose readers record plugins ("dawproject", "bitwig",
    "ableton", "reaper", "studioone", "logic", "garageband", "flstudio", "cubase", "nuendo",
    "tracktion", "renoise", "mixcraft", "maschine", "sonar", "audition", "reason", "protools");
    exact, case-sensitive. Other formats have no plugin data to count. */
bool hasPluginReader (std::string_view sourceFormat);

/** False for the format keys whose projects are stored without their content being read
    ("logic", "garageband", "protools", "digitalperformer"): their counts of tracks and
    samples are not known, not zero. Exact, case-sensitive. */
bool hasContentReader (std::string_view sourceFormat);
} // namespace tonvik
