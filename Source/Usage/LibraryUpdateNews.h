#pragma once

#include <juce_core/juce_core.h>

/** The one line about what is new, closing the box of a finished library update. */
namespace LibraryUpdateNews
{
/** The translated line for a version; empty for versions without one. */
juce::String sentenceFor (const juce::String& version);

/** The line of the running version. */
juce::String sentence();
} // namespace LibraryUpdateNews
