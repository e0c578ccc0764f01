#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace ImportText
{
/** " · ", the separator of the dialog's summary lines. */
juce::String separator();

/** The translation of a key that holds characters beyond ASCII, given as UTF-8. */
juce::String translatedUtf8 (const char* key);

/** The translated template with its upper-case placeholder words replaced in one pass, so a
    value that itself holds a placeholder word (a folder named "TOTAL") is shown as it is, and
    "UNCHANGED" is never taken for "CHANGED". Where two words start at the same place, the
    longer one wins. */
juce::String fill (const juce::String& translated, std::initializer_list<std::pair<const char*, juce::String>> values);
} // namespace ImportText
