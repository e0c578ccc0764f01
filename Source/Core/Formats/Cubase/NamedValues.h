#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The compact trees of named values that hold the step sequencer's patterns and a pattern
// track's attributes. Big-endian throughout:
//   list   u32 entry count, then the entries
//   entry  text name, u16 type, value: 1 an 8-byte integer, 4 an 8-byte double, 8 a text,
//          2 a u16 list marker (always 6) and a nested list
//   text   u32 byte count, then the bytes
namespace tonvik::cubase
{
/** The deepest list nesting below the outermost list. */
inline constexpr int maxNamedValueDepth = 16;

/** The fewest bytes one entry takes: an empty name, a type and the smallest value. */
inline constexpr std::size_t minNamedValueEntry = 7;

struct NamedValue
{
    enum class Kind
    {
        integer,
        real,
        text,
        list
    };

    std::string name;
    Kind kind = Kind::list;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<NamedValue> children;

    /** The first direct child named exactly `childName`, or null. */
    const NamedValue* find (std::string_view childName) const noexcept;
};

/** Reads one list from `position`, which must lie before `end`, as an unnamed list node, and
    leaves `position` after it. Throws Failure ("Drum pattern byte N: ...") on malformed data. */
NamedValue readNamedValues (const std::uint8_t* bytes, std::size_t& position, std::size_t end);

std::optional<std::int64_t> integer (const NamedValue* node) noexcept;

/** Only finite reals. */
std::optional<double> real (const NamedValue* node) noexcept;

/** The child is missing, or an integer 0 or a real 0.0 (either sign). */
bool zeroOrMissing (const NamedValue& node, std::string_view name) noexcept;

/** The child is missing or a list without children. */
bool emptyOrMissing (const NamedValue& node, std::string_view name) noexcept;

/** The child when it is a list, else null. */
const NamedValue* sublist (const NamedValue& node, std::string_view name) noexcept;

/** Every child's name is one of `names`. */
bool onlyKnown (const NamedValue& node, std::initializer_list<const char*> names) noexcept;

/** A decimal text of 1 to 6 ASCII digits. */
std::optional<std::int64_t> index (std::string_view text) noexcept;

/** Ticks of one step for a step resolution code: 3 a sixteenth, 2 an eighth, 9 a sixteenth
    triplet. */
std::optional<int> stepTicks (std::optional<std::int64_t> code) noexcept;

/** The step length of one lane of a pattern, in ticks. */
std::optional<int> laneTicks (const NamedValue& lane, const NamedValue& pattern) noexcept;

/** A real tick position as a whole number from 0 to 1e12, when it lies within 0.001 of one. */
std::optional<std::int64_t> ticks (const NamedValue* node) noexcept;

/** The MIDI velocity of a step: 127 without "Velocity", else 1 to 127 from a real 0 to 1. */
std::optional<int> velocity (const NamedValue& step) noexcept;

/** Whether a pattern track's attribute tree has the one shape the roll-out supports. */
bool treeMeasured (const NamedValue& tree) noexcept;

/** No "Swing", or a swing of exactly 0, 0.25 or 0.5. */
bool patternSwingMeasured (const NamedValue& pattern) noexcept;
} // namespace tonvik::cubase
