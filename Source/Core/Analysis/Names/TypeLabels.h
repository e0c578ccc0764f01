#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** What a type label says of a clip or sample. */
enum class TypeAxis : std::int32_t
{
    instrument = 0,
    role = 1,
    contains = 2, ///< the drum sounds a clip plays
    form = 3      ///< one-shot or loop; samples only
};

/** One label word the Filter studio knows. Its bit in a label mask is 1 shifted left by its
    index in typeLabels; only the word is ever stored, so the order is fixed. */
struct TypeLabel
{
    std::string_view label;
    TypeAxis axis;
};

/** The 23 label words in the order every label list is sorted by. */
inline constexpr std::array<TypeLabel, 23> typeLabels { {
    { "drums", TypeAxis::instrument },  { "percussion", TypeAxis::instrument },
    { "bass", TypeAxis::instrument },   { "keys", TypeAxis::instrument },
    { "guitar", TypeAxis::instrument }, { "strings", TypeAxis::instrument },
    { "brass", TypeAxis::instrument },  { "vocal", TypeAxis::instrument },
    { "synth", TypeAxis::instrument },  { "fx", TypeAxis::instrument },
    { "chords", TypeAxis::role },       { "pad", TypeAxis::role },
    { "melody", TypeAxis::role },       { "pluck", TypeAxis::role },
    { "arp", TypeAxis::role },
    { "kick", TypeAxis::contains },     { "snare", TypeAxis::contains },
    { "hihat", TypeAxis::contains },    { "tom", TypeAxis::contains },
    { "cymbal", TypeAxis::contains },   { "perc", TypeAxis::contains },
    { "oneshot", TypeAxis::form },      { "loop", TypeAxis::form },
} };

/** The bits of every label of one axis. */
constexpr std::uint32_t typeAxisBits (TypeAxis axis) noexcept
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < typeLabels.size(); ++i)
        if (typeLabels[i].axis == axis)
            bits |= 1u << i;
    return bits;
}

/** "drums" and "percussion": the instruments whose clips say which drum sounds they hold. */
inline constexpr std::uint32_t drumInstrumentBits = 0x3;

/** An item with none of these bits has no type in the studio's sense. */
inline constexpr std::uint32_t instrumentOrRoleBits = typeAxisBits (TypeAxis::instrument) | typeAxisBits (TypeAxis::role);

/** The index of exactly this word in typeLabels (0 to 22), or -1; case matters. */
std::int32_t typeLabelIndex (std::string_view label) noexcept;

/** The labels of one axis in table order. */
std::vector<std::string_view> axisLabels (TypeAxis axis);

/** The English display text of a label, the translation key of its chip; a word outside the
    table comes back as given (the view then refers to the caller's text). */
std::string_view labelText (std::string_view label) noexcept;

/** The English text that says where a label came from, for its source code; an unknown code
    comes back as given. */
std::string_view sourceText (std::string_view code) noexcept;
} // namespace tonvik
