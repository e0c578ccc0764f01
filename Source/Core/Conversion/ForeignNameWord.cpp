/*
 * Looks through the words of a name from left to right and returns at the first marker word or
 * "new project" pair.
 */
#include "Core/Conversion/ForeignNameWord.h"

#include "Core/Analysis/Names/WordsOf.h"

#include <algorithm>
#include <array>

namespace tonvik
{
std::string foreignNameWord (std::string_view text)
{
    static constexpr std::array<std::string_view, 12> markers { "remake",  "remade",  "feat",    "ft",
                                                                "pack",    "untitled", "test",   "probe",
                                                                "example", "template", "vorlage", "demo" };
    const auto words = wordsOf (text);
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        if (std::find (markers.begin(), markers.end(), words[i]) != markers.end())
            return words[i];
        // "new" alone is no marker. Since each position is settled before the next, "New Project
        // Demo" gives "new project", not "demo".
        if (words[i] == "new" && i + 1 < words.size() && words[i + 1] == "project")
            return "new project";
    }
    return {};
}
} // namespace tonvik
