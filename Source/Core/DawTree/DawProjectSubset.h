#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tonvik
{
/** What an attribute value of the accepted DAWproject subset must look like.
    The numbers are stored values; keep them. */
enum class DawValueType : std::int32_t
{
    Text = 0,          ///< anything, also empty
    Decimal = 1,       ///< a finite number as readFiniteDouble reads it
    Integer = 2,       ///< xs:int: optional sign, digits, -2147483648 through 2147483647
    Boolean = 3,       ///< "true", "false", "1" or "0"
    Id = 4,            ///< ASCII letter or "_", then letters, digits, "_", "-", "."
    IdReference = 5,   ///< Id syntax; names the id of a Track
    TimeUnit = 6,      ///< "beats" or "seconds"
    Unit = 7,          ///< linear, normalized, percent, decibel, hertz, semitones, seconds, beats, bpm
    ContentType = 8,   ///< empty, or content words separated by single spaces
    Interpolation = 9  ///< "hold" or "linear"
};

/** One attribute an element rule looks at. */
struct DawAttributeRule
{
    std::string_view name;
    DawValueType type = DawValueType::Text;
    bool required = false;
};

/** What the check accepts of one element. The lists point at static data. */
struct DawElementRule
{
    std::string_view name;

    /** The only attributes looked at and carried into the checked tree, in this order. */
    std::span<const DawAttributeRule> attributes;

    /** Children read (checked recursively); others are passed over unless they are contents. */
    std::span<const std::string_view> allowedChildren;

    /** Count rules, over all children of that name, read or passed over. */
    std::span<const std::string_view> exactlyOnce;
    std::span<const std::string_view> atMostOnce;
    std::span<const std::string_view> atLeastOne;

    /** When set, timeline children are read as contents and their number must lie in
        minContents..maxContents; 2147483647 stands for no limit. */
    bool acceptsContents = false;
    std::int32_t minContents = 0;
    std::int32_t maxContents = 0;
};

/** The most attributes any rule of the subset names. */
inline constexpr std::size_t maxDawRuleAttributes = 10;

/** The accepted subset: 44 element rules. Constant data, safe to read from any thread, also
    during static initialisation. */
extern const std::array<DawElementRule, 44> dawProjectSubset;

/** The fields a metadata tree may hold: Title, Artist, Genre, Comment. */
extern const std::array<std::string_view, 4> dawProjectMetadataFields;

/** The first rule whose element name equals `name` byte for byte (case-sensitive), or nullptr. */
const DawElementRule* dawProjectRule (std::string_view name) noexcept;

/** True when `value` is accepted as `type`: exactly when checkValue gives no reason. */
bool acceptsValue (DawValueType type, std::string_view value) noexcept;

/** Empty when `value` is accepted as `type`; otherwise the reason, such as
    "is not a finite number" or "is outside xs:int". Nothing is trimmed; comparisons are exact. */
std::string checkValue (DawValueType type, std::string_view value);

/** The value of an Integer text ("+007" gives 7, "-0" gives 0); absent whenever checkValue
    (DawValueType::Integer, text) refuses it. */
std::optional<std::int32_t> xsIntValue (std::string_view text) noexcept;
} // namespace tonvik
