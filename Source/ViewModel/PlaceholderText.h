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

/** `name` as it goes into a translated `text` in the place of `placeholder`. German joins every
    word of a name that leads a compound with hyphens ("FL-Studio-Datei" from "DAW-Datei" and "FL
    Studio"); everywhere else, and in the other languages, the name keeps its own spaces. The
    language is that of the installed translations. */
juce::String nameInCompound (const juce::String& text, const char* placeholder, const juce::String& name);
