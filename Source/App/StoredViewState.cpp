/*
 * Turns stored setting texts into typed view state, replacing what does not read with a default or
 * leaving it out. number() and point() share one test for numeric text, and openSections() and
 * point() both split through pieces(). Nothing is kept between calls, so the order of calls does
 * not matter.
 */
#include "App/StoredViewState.h"

namespace StoredViewState
{
namespace
{
bool isNumberText (const juce::String& text)
{
    // Tests which characters occur, not their order: "-" alone passes, and getIntValue() then
    // reads it as 0.
    return text.isNotEmpty() && text.containsOnly ("-0123456789");
}
} // namespace

int number (const juce::String& text, int low, int high, int fallback)
{
    if (! isNumberText (text))
        return fallback;
    return juce::jlimit (low, high, text.getIntValue());
}

bool flag (const juce::String& text)
{
    return text != "0";
}

juce::StringArray pieces (const juce::String& text)
{
    juce::StringArray result;
    result.addTokens (text, ",", {});
    return result;
}

std::set<juce::String> openSections (const juce::String& text)
{
    std::set<juce::String> open { "recent", "favorites", "folders" };
    std::set<juce::String> seen;
    for (const auto& piece : pieces (text))
    {
        const int equals = piece.indexOfChar ('=');
        if (equals < 0)
            continue;
        const auto key = piece.substring (0, equals);
        const auto value = piece.substring (equals + 1);
        const bool known = key == "all" || key == "recent" || key == "favorites" || key == "folders";
        // The tests run left to right and only a valid pair reaches seen.insert(), so a bad pair
        // does not use up its key: "recent=2,recent=0" skips the first pair and closes "recent"
        // with the second.
        if (! known || (value != "0" && value != "1") || ! seen.insert (key).second)
            continue;
        if (value == "1")
            open.insert (key);
        else
            open.erase (key);
    }
    return open;
}

std::vector<juce::String> expandedFolders (const juce::String& text)
{
    std::vector<juce::String> folders;
    const auto parsed = juce::JSON::parse (text);
    if (const auto* array = parsed.getArray())
        for (const auto& element : *array)
            if (element.isString())
                folders.push_back (element.toString());
    return folders;
}

juce::StringArray recentSearches (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n\r", {});
    juce::StringArray kept;
    for (const auto& line : lines)
        if (line.trim().isNotEmpty())
            kept.add (line);
    return kept;
}

std::optional<juce::Point<int>> point (const juce::String& text)
{
    const auto parts = pieces (text);
    // "10,20,30" gives three pieces and "10, 20" holds a space, so neither is a point.
    if (parts.size() != 2 || ! isNumberText (parts[0]) || ! isNumberText (parts[1]))
        return std::nullopt;
    return juce::Point<int> (parts[0].getIntValue(), parts[1].getIntValue());
}
} // namespace StoredViewState
