/*
 * Recognises drums by searching lowered names for fixed words, ending at the first hit.
 */
#include "Core/Analysis/DrumWords.h"

#include "Core/Analysis/AsciiLower.h"

namespace tonvik
{
const std::vector<std::string>& drumWords()
{
    // Built on the first call and shared afterwards. Entries must be lower case, because they are
    // compared with lowered text.
    static const std::vector<std::string> words {
        "kick", "snare", "hat", "drum", "perc", "clap", "tom", "cymbal",
        "ride", "crash", "shaker", "maraca", "rim", "conga", "bongo"
    };
    return words;
}

bool containsDrumWord (std::string_view name)
{
    const auto lowered = asciiLower (name);
    for (const auto& word : drumWords())
        if (lowered.find (word) != std::string::npos)
            return true;

    return false;
}

bool namesSayDrums (const std::vector<std::optional<std::string>>& names)
{
    for (const auto& name : names)
        if (name && containsDrumWord (*name))
            return true;

    return false;
}

// "ezdrummer3" passes as a prefix match, while "battery4" does not, since that word must match
// whole.
bool isDrumProductWord (std::string_view word) noexcept
{
    return word.starts_with ("ezdrummer") || word.starts_with ("ultrabeat") || word == "battery";
}
} // namespace tonvik
