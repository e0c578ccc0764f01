#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Lookups in a read song's chunk tree.
namespace tonvik::reason
{
/** All chunks below `chunk`, at any depth and in pre-order, whose id is exactly `id`. */
std::vector<std::uint64_t> descendants (const ReasonDocument& document, std::uint64_t chunk, std::string_view id);

/** The first chunk below `chunk` with that id, or nothing. */
std::optional<std::uint64_t> firstDescendant (const ReasonDocument& document, std::uint64_t chunk, std::string_view id);

/** The first direct child of `chunk` with that id, or nothing. */
std::optional<std::uint64_t> childWithId (const ReasonDocument& document, std::uint64_t chunk, std::string_view id);
} // namespace tonvik::reason
