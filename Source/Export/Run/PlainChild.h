#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** `folder`'s child named `name` after tonvik::safeFileName (`fallback` when nothing is left):
    always a file or folder directly inside `folder`, whatever the name holds. */
juce::File plainChild (const juce::File& folder, const juce::String& name, const char* fallback);

/** True when `path` lies below `folder` without any "." or ".." step; the check every export
    makes before it writes, so that no name can place a file elsewhere. */
bool liesInside (const juce::File& folder, const juce::File& path);
} // namespace tonvik
