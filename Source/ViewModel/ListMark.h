#pragma once

#include <juce_core/juce_core.h>

/** What stands between the words of a list as the user's language writes it: ", " in the
    languages of Latin script, "、" in Japanese, which sets no blank after it. Lists of numbers
    keep ShownNumber::listSeparator, which keeps decimal commas apart. */
namespace ListMark
{
/** The mark of a language by the English name its translation file gives ("Japanese"). */
juce::String of (const juce::String& languageName);

/** The mark of the language whose translations are installed; ", " without any. */
juce::String current();

/** The items joined by the current mark. */
juce::String joined (const juce::StringArray& items);
} // namespace ListMark
