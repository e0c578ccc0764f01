#pragma once

#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** Whether the bytes are a Live set kept unpacked: "<?xml" after an optional UTF-8 byte-order
    mark and white space, and "Ableton" as the root element. Sets kept in git are often stored
    so (a clean filter unpacks them), and Live opens them as it opens packed ones. */
bool isUnpackedLiveSet (const std::uint8_t* bytes, std::size_t size) noexcept;

/** The tree of a Live set in XML, packed with gzip or kept unpacked. None on failure, with
    `error` "Nicht entpackbar: " or "Kein lesbares XML: " and the reason; bytes that are neither
    gzip nor an unpacked set fail as gzip does. */
std::optional<XmlNode> readLiveSetXml (const std::uint8_t* bytes, std::size_t size, std::string& error);
} // namespace tonvik
