#pragma once

#include "Core/Formats/Acid/AcidDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::acid
{
struct Bus
{
    std::uint32_t id = 0;
    std::optional<std::string> name;
    /** Linear gain. */
    std::optional<double> volume;
    /** Already normalized to 0 to 1. */
    std::optional<double> pan;
};

/** The track's one mixer chunk, or nothing when there is not exactly one. */
std::optional<std::size_t> trackMixer (const AcidDocument& document, std::size_t track);

/** "Volume" and "Pan" of the track's mixer; none when anything on the track could automate them. */
std::vector<XmlNode> trackLevels (const AcidDocument& document, std::size_t track);

/** The type-3 bus records whose id is not 0 and unique, in file order. */
std::vector<Bus> buses (const AcidDocument& document);

/** One submix "Channel" per bus. */
std::vector<XmlNode> busChannels (const std::vector<Bus>& buses);

/** "acid_bus_" + the id of the bus the track's mixer sends to, or empty. */
std::string trackDestination (const AcidDocument& document, std::size_t track, const std::vector<Bus>& buses);
} // namespace tonvik::acid
