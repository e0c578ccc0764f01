#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace tonvik
{
/** `folder`'s child named `name` after tonvik::safeFileName (`fallback` when nothing is left):
    always a file or folder directly inside `folder`, whatever the name holds. */
juce::File plainChild (const juce::File& folder, const juce::String& name, const char* fallback);

/** tonvik::safeFileName of `name` with each leading "." made "_": the name of a folder or file
    an export makes for the user to find, which a file manager would hide behind a dot. */
std::string visibleFileName (const std::string& name, const std::string& fallback);

/** True when `path` lies below `folder` without any "." or ".." step; the check every export
    makes before it writes, so that no name can place a file elsewhere. */
bool liesInside (const juce::File& folder, const juce::File& path);
} // namespace tonvik
