#pragma once

#include "FilterStudio/FilterStudioModel.h"
#include "FilterStudio/StudioMode.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** The filters the user chose in the Filter studio and the studio mode as the one-line JSON text kept under "filter_studio_filters". What the
    program rebuilds at run time (search, plugin projects, similar scores, content kind, the
    show-empty switch) is never written. Chip choices are written as label words, so the bit
    layout may change between versions. */
juce::String studioFiltersToText (const FilterStudioModel::Filters& filters, StudioMode mode);

/** Reads a text of studioFiltersToText over the given filters and mode: each key on its own,
    a missing or unacceptable value keeps what the caller passed. A text that is no JSON object
    is logged ("Setting | filter_studio_filters unreadable | " and its first 80 characters)
    and changes nothing; an empty text changes nothing. */
void studioFiltersFromText (const juce::String& text, FilterStudioModel::Filters& filters, StudioMode& mode);
