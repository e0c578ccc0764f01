#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The 15 lower-case words whose appearance anywhere in a name marks drums: "kick", "snare",
    "hat", "drum", "perc", "clap", "tom", "cymbal", "ride", "crash", "shaker", "maraca",
    "rim", "conga", "bongo". */
const std::vector<std::string>& drumWords();

/** Whether the name, lowered in ASCII, holds a drum word anywhere, also inside longer words
    ("Custom lead" and "Hats 2" count). */
bool containsDrumWord (std::string_view name);

/** Names where the caller keeps them; a null entry is an absent name. */
using NameRefs = std::span<const std::optional<std::string>* const>;

/** Whether any present name holds a drum word; absent names are skipped. */
bool namesSayDrums (const std::vector<std::optional<std::string>>& names);
bool namesSayDrums (NameRefs names);

/** The names of the list as NameRefs, valid while the list is. */
std::vector<const std::optional<std::string>*> nameRefs (const std::vector<std::optional<std::string>>& names);

/** Whether a lower-case word names a drum instrument product: it begins with "ezdrummer" or
    "ultrabeat", or is exactly "battery". Byte for byte; callers lower the word. */
bool isDrumProductWord (std::string_view word) noexcept;
} // namespace tonvik
