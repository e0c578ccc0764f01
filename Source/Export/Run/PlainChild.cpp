/*
 * Turns names into single path steps and checks that a path stays below its folder.
 */
#include "Export/Run/PlainChild.h"

#include "Core/Bytes/SafeFileName.h"

namespace tonvik
{
juce::File plainChild (const juce::File& folder, const juce::String& name, const char* fallback)
{
    return folder.getChildFile (juce::String::fromUTF8 (safeFileName (name.toStdString(), fallback).c_str()));
}

std::string visibleFileName (const std::string& name, const std::string& fallback)
{
    auto plain = safeFileName (name, fallback);
    for (auto& c : plain)
    {
        // Stops at the first other character, so a cleaned "..a.b" becomes "__a.b" and keeps its
        // inner dot.
        if (c != '.')
            break;
        c = '_';
    }
    return plain;
}

bool liesInside (const juce::File& folder, const juce::File& path)
{
    // An unset folder holds nothing, and a folder does not lie inside itself.
    if (folder == juce::File() || ! path.isAChildOf (folder))
        return false;
    const auto steps = juce::StringArray::fromTokens (path.getRelativePathFrom (folder), juce::File::getSeparatorString(), {});
    for (const auto& step : steps)
        if (step.isEmpty() || step == "." || step == "..")
            return false;
    return true;
}
} // namespace tonvik
