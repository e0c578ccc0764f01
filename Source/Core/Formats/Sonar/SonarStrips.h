#pragma once

#include "Core/Formats/Sonar/SonarDocument.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the device and level readers share about mixer strips (index entries of kind 0x2007).
namespace tonvik::sonar
{
inline constexpr std::uint32_t stripKind = 0x2007;

/** The strip's name: the first length-prefixed text after a u32 0x20030000 inside the strip
    block [offset, end), terminator included in the length; empty when there is none. */
std::string stripName (const std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint64_t end);

/** Strips are tied to tracks only by name, and only a name exactly one track has ties. Built
    once per read, so matching many strips against many tracks stays linear. */
class TrackNames
{
public:
    explicit TrackNames (const std::vector<SonarTrack>& tracks);

    /** The index of the one track of that name, byte for byte; none for no or several. */
    std::optional<std::size_t> match (const std::string& name) const;

private:
    // The index of the track of that name, or none when several have it.
    std::map<std::string, std::optional<std::size_t>> byName;
};
} // namespace tonvik::sonar
