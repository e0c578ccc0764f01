/*
 * Recognises drums by searching lowered names for fixed words. Both namesSayDrums overloads end in
 * the one taking pointers, so names can be tested where they lie without copying their text.
 */
#include "Core/Analysis/Names/DrumWords.h"

#include "Core/Analysis/Names/AsciiLower.h"

#include <array>

namespace tonvik
{
const std::vector<std::string>& drumWords()
{
    static const std::vector<std::string> words {
        "kick", "snare", "hat", "drum", "perc", "clap", "tom", "cymbal",
        "ride", "crash", "shaker", "maraca", "rim", "conga", "bongo"
    };
    return words;
}

bool containsDrumWord (std::string_view name)
{
    // Expects text already lowered, as the words are lower case; a match may lie anywhere inside
    // it.
    const auto holdsWord = [] (std::string_view lowered)
    {
        for (const auto& word : drumWords())
            if (lowered.find (word) != std::string_view::npos)
                return true;
        return false;
    };

    // Clip and track names are short: lowered on the stack, asked of every clip twice.
    constexpr std::size_t shortName = 64;
    // A name of 64 bytes still fits the array below; from 65 on, a lowered string is made, which
    // lives until holdsWord returns.
    if (name.size() > shortName)
        return holdsWord (asciiLower (name));

    // Left uninitialised, so the view below must cover just the name.size() bytes written.
    std::array<char, shortName> lowered;
    for (std::size_t i = 0; i < name.size(); ++i)
        lowered[i] = asciiLowerByte (name[i]);
    return holdsWord (std::string_view (lowered.data(), name.size()));
}

bool namesSayDrums (const std::vector<std::optional<std::string>>& names)
{
    // The temporary pointer list lasts until this call returns, so the span over it stays valid.
    return namesSayDrums (NameRefs (nameRefs (names)));
}

std::vector<const std::optional<std::string>*> nameRefs (const std::vector<std::optional<std::string>>& names)
{
    std::vector<const std::optional<std::string>*> refs;
    refs.reserve (names.size());
    for (const auto& name : names)
        refs.push_back (&name);
    return refs;
}

bool namesSayDrums (NameRefs names)
{
    // The pointer is tested before the optional it leads to; either may be empty.
    for (const auto* name : names)
        if (name != nullptr && *name && containsDrumWord (**name))
            return true;

    return false;
}

bool isDrumProductWord (std::string_view word) noexcept
{
    return word.starts_with ("ezdrummer") || word.starts_with ("ultrabeat") || word == "battery";
}
} // namespace tonvik
