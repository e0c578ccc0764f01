/*
 * Compares version texts part by part as digit strings, so a long part cannot overflow a number.
 */
#include "Usage/VersionCompare.h"

namespace VersionCompare
{
bool readable (const juce::String& version)
{
    return version.isNotEmpty() && version.containsOnly ("0123456789.") && ! version.startsWithChar ('.')
           && ! version.endsWithChar ('.') && ! version.contains ("..");
}

bool isNewer (const juce::String& candidate, const juce::String& current)
{
    if (! readable (candidate) || ! readable (current))
        return false;
    const auto a = juce::StringArray::fromTokens (candidate, ".", "");
    const auto b = juce::StringArray::fromTokens (current, ".", "");
    for (int i = 0; i < std::max (a.size(), b.size()); ++i)
    {
        // Parts longer than a 64-bit number compare by length first, then digit by digit.
        auto left = i < a.size() ? a[i].trimCharactersAtStart ("0") : juce::String();
        auto right = i < b.size() ? b[i].trimCharactersAtStart ("0") : juce::String();
        // Without leading zeros the longer part is the larger: "10" beats "9" by length, while
        // "007" and "7" are equal. A part "0" becomes empty and so equals a missing one.
        if (left.length() != right.length())
            return left.length() > right.length();
        if (left != right)
            return left.compare (right) > 0;
    }
    // Reached when no part differs: an equal version is not newer.
    return false;
}
} // namespace VersionCompare
