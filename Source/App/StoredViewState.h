#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <set>
#include <vector>

/** How the main window reads its view settings back. Nothing stored can fail here: a value
    that does not read gives the default. Pure. */
namespace StoredViewState
{
/** A number only when the text is not empty and made of "-0123456789", clamped to
    low .. high; anything else gives `fallback`. */
int number (const juce::String& text, int low, int high, int fallback);

/** On unless the text is exactly "0" (so a missing row is on). */
bool flag (const juce::String& text);

/** The text split at ","; empty text gives no pieces, ",," an empty one. */
juce::StringArray pieces (const juce::String& text);

/** The open tree sections: "recent", "favorites" and "folders", changed by pairs key=0 or
    key=1 of the known keys; the first pair of a key wins. */
std::set<juce::String> openSections (const juce::String& text);

/** The strings of a JSON array; nothing for any other text. */
std::vector<juce::String> expandedFolders (const juce::String& text);

/** Lines (line feed or carriage return), blank ones dropped; no other check. */
juce::StringArray recentSearches (const juce::String& text);

/** "x,y" with two numbers; nothing otherwise. */
std::optional<juce::Point<int>> point (const juce::String& text);
} // namespace StoredViewState
