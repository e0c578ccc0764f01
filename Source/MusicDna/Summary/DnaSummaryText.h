#pragma once

#include <juce_core/juce_core.h>

/** One written description of the user's music. An empty headline stands for none. */
struct MusicDnaSummaryText
{
    juce::String headline;

    /** Exactly three when it comes from a checked answer. */
    juce::StringArray paragraphs;

    /** Three to five short reasons. */
    juce::StringArray why;

    /** Mode name and date; filled only when a stored text is shown. */
    juce::String byline;
};
