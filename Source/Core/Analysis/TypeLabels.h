#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tonvik
{
/** What kind of thing a label word says. */
enum class LabelCategory : std::int32_t
{
    type = 0,
    role = 1,
    drumPart = 2,
    form = 3
};

/** One label word the Filter studio knows. */
struct TypeLabel
{
    std::string_view word;
    LabelCategory category;
};

/** The 23 label words in the order every label list is sorted by. */
inline constexpr std::array<TypeLabel, 23> typeLabels { {
    { "drums", LabelCategory::type },     { "percussion", LabelCategory::type },
    { "bass", LabelCategory::type },      { "keys", LabelCategory::type },
    { "guitar", LabelCategory::type },    { "strings", LabelCategory::type },
    { "brass", LabelCategory::type },     { "vocal", LabelCategory::type },
    { "synth", LabelCategory::type },     { "fx", LabelCategory::type },
    { "chords", LabelCategory::role },    { "pad", LabelCategory::role },
    { "melody", LabelCategory::role },    { "pluck", LabelCategory::role },
    { "arp", LabelCategory::role },
    { "kick", LabelCategory::drumPart },  { "snare", LabelCategory::drumPart },
    { "hihat", LabelCategory::drumPart }, { "tom", LabelCategory::drumPart },
    { "cymbal", LabelCategory::drumPart },{ "perc", LabelCategory::drumPart },
    { "oneshot", LabelCategory::form },   { "loop", LabelCategory::form },
} };

/** The index of exactly this word in typeLabels (0 to 22), or -1. */
std::int32_t typeLabelIndex (std::string_view word) noexcept;
} // namespace tonvik
