#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tonvik
{
/** Beats of a tick count as the shortest number text, without exponent; none when `ppq` is
    below 1 or the quotient needs an exponent. Every beat value of the FL Studio tree is this. */
std::optional<std::string> flTicksToBeats (std::uint32_t ticks, std::int32_t ppq);

namespace flstudio
{
/** Counted detail texts, one entry per distinct text in the order of first appearance. A
    damaged file can bring many distinct texts (a bad name per pattern), so the counting is
    indexed rather than searched. */
struct Tally
{
    std::vector<std::pair<std::string, std::int32_t>> entries;
    std::unordered_map<std::string, std::size_t> index;

    bool empty() const noexcept { return entries.empty(); }
};

/** Raises the count of exactly `key` by one, or appends it with count 1. */
void countUp (Tally& tally, std::string_view key);

/** The little-endian value of the first n bytes (0 to 4; 0 bytes give 0). */
std::uint32_t readLittle (const std::uint8_t* bytes, std::size_t n);

/** Lower-case hex digits, two per byte, of at most the first 24 bytes. */
std::string hexOf (const std::uint8_t* bytes, std::size_t n);

/** A name field: single-byte text up to its first zero byte when `ascii`, else UTF-16LE up to
    its first zero unit, as UTF-8. A control character, a byte from 0x80 up (single-byte) or a
    surrogate (UTF-16) makes it unreadable: the result is empty and `error` is "Bytes " + the
    field's hex. */
std::string readName (const std::uint8_t* bytes, std::size_t n, bool ascii, std::string& error);
} // namespace flstudio
} // namespace tonvik
