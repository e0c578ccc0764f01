#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** Containers a UBJSON value may nest, the top level counting as depth 0: a container at this
    depth or deeper is refused, so a hostile entry cannot exhaust the stack. */
inline constexpr int maxUbjsonDepth = 65;

struct UbjsonMember;

/** One value of a UBJSON entry; it owns its children. Members a kind does not use stay empty. */
struct UbjsonValue
{
    enum class Kind
    {
        null,
        trueValue,
        falseValue,
        integer,
        number,
        character,
        string,
        array,
        object
    };

    Kind kind = Kind::null;
    std::int64_t integer = 0;
    double number = 0.0;

    /** A string's bytes as stored; for a character, its one byte. */
    std::string text;
    std::vector<UbjsonValue> items;

    /** In stored order; a repeated key stays as a second member. */
    std::vector<UbjsonMember> members;

    /** The value of the first member named exactly `key`; nullptr when this is no object or has none. */
    const UbjsonValue* find (std::string_view key) const noexcept;

    /** An integer (converted) or a number; nothing for every other kind. */
    std::optional<double> asNumber() const noexcept;
};

/** One member of an object: its key as stored and its value. */
struct UbjsonMember
{
    std::string first;
    UbjsonValue second;
};

struct UbjsonReadResult
{
    /** Present exactly on success. */
    std::optional<UbjsonValue> value;

    /** Empty on success; otherwise an English text ending in the zero-based byte position. */
    std::string error;
};

/** Reads the plain (non-optimised) UBJSON form the songs use: one value, no-op bytes allowed
    around values, nothing after the top-level value. The optimised container forms and
    high-precision numbers are refused. Never throws for bad input. */
UbjsonReadResult readUbjson (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
