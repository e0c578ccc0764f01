#pragma once

#include <juce_core/juce_core.h>

/** The same answer as a.compareNatural (b, false), without decoding and classifying every
    character through the C library while both texts are plain ASCII, which is what sorting
    thousands of project names spends its time on. */
int compareNaturalIgnoringCase (const juce::String& a, const juce::String& b) noexcept;
