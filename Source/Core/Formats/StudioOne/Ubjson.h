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

/** A walk through one UBJSON entry that builds only the values asked for, for readers that take
    a few members of long arrays. It accepts exactly what readUbjson accepts: every call answers
    false at the first fault, and readUbjson of the same bytes then gives the fault's text.
    Depths count as in readUbjson, the top-level value at 0. */
class UbjsonWalk
{
public:
    UbjsonWalk (const std::uint8_t* bytes, std::size_t length) noexcept;

    /** The next marker, past any no-op bytes. */
    bool marker (std::uint8_t& next);

    /** A key's bytes, viewed in place, after its length marker. */
    bool key (std::uint8_t lengthMarker, std::string_view& text);

    /** The value after `marker` at `depth`: a number or integer as UbjsonValue::asNumber gives
        it, any other value passed over (and still checked) as nothing. */
    bool number (std::uint8_t marker, int depth, std::optional<double>& value);

    /** The value after `marker` at `depth`, built as readUbjson builds it. */
    bool value (std::uint8_t marker, int depth, UbjsonValue& value);

    /** True when the top-level value ended exactly at the end of the bytes. */
    bool atEnd() const noexcept { return position == length; }

private:
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t position = 0;
};
} // namespace tonvik
