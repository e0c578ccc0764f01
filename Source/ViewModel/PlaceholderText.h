#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>
#include <vector>

/** A translated text with its upper-case placeholder words ("COUNT", "TRACK", ...) replaced.

    All words are replaced in one pass over the text, so a replacement that itself holds a
    placeholder word (a track named "FIRST") is shown as it is. Where two words start at the
    same place, the longer one wins. */
juce::String withPlaceholders (const juce::String& text,
                               std::initializer_list<std::pair<const char*, juce::String>> values);

/** The same with the values gathered at run time. */
juce::String withPlaceholders (const juce::String& text, const std::vector<std::pair<const char*, juce::String>>& values);
