#pragma once

#include "Core/Formats/Acid/AcidDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Checks the header and splits the file into its block tree. Errors: acid::kNotAProject,
    "corrupt ACID block tree". Pure. */
AcidRead readAcid (const std::uint8_t* bytes, std::size_t length);

namespace acid
{
/** A project's first 16 bytes, "riff" and Sony's GUID tail, and the refusal of any other head. */
inline constexpr std::array<std::uint8_t, 16> kRiff { 0x72, 0x69, 0x66, 0x66, 0x2e, 0x91, 0xcf, 0x11,
                                                      0xa5, 0xd6, 0x28, 0xdb, 0x04, 0xc1, 0x00, 0x00 };
inline constexpr const char* kNotAProject = "not an ACID project";

/** Deepest list nesting below the top level. */
inline constexpr int kMaxListDepth = 64;

/** True when [start, end) of the document bytes splits exactly into chunks; appends each to the
    block list and its index to `children`. */
bool parseChildren (AcidDocument& document, std::uint64_t start, std::uint64_t end, std::vector<std::size_t>& children, int depth);

/** Each byte as two lower-case hex digits, in stored order. */
std::string hexId (const std::uint8_t* sixteenBytes);

/** Every block below `block` (not itself) whose id is `id`, in pre-order. */
std::vector<std::size_t> descendants (const AcidDocument& document, std::size_t block, const std::string& id);

/** Little-endian UTF-16 as UTF-8, up to a zero unit; nothing for an odd count, a range outside
    the buffer or a broken surrogate pair. */
std::optional<std::string> utf16 (const std::uint8_t* bytes, std::uint64_t length, std::uint64_t offset, std::uint64_t byteCount);

/** Little-endian reads at a block's data offset; the caller checks the data size first. */
std::uint16_t u16 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at);
std::uint32_t u32 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at);
std::uint64_t u64 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at);
float f32 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at);
double f64 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at);

/** A block's data as UTF-16 text at `at` of `byteCount` bytes, checked against the data size. */
std::optional<std::string> blockText (const AcidDocument& document, const AcidBlock& block, std::uint64_t at, std::uint64_t byteCount);

/** The first direct child of `block` with this id and list flag, or nothing. */
std::optional<std::size_t> firstChild (const AcidDocument& document, std::size_t block, const std::string& id, bool isList);
} // namespace acid
} // namespace tonvik
