#pragma once

#include "MusicDna/DnaFilter.h"
#include "MusicDna/Summary/DnaSummaryText.h"

#include <juce_core/juce_core.h>

/** The stored description for a filter with its byline (mode name and the day it was
    written); a text with an empty headline when none is stored for it. */
MusicDnaSummaryText dnaStoredSummary (const juce::File& storeFile, const DnaFilter& filter);

/** The translated name of a description mode; "Overview" for any unknown one. */
juce::String dnaModeName (const juce::String& mode);
