#pragma once

#include "MusicDna/Summary/DnaSummaryText.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** What the summary box of the Music DNA tab shows for the current filter. */
struct MusicDnaSummaryView
{
    enum State : std::int32_t
    {
        nothing = 0,
        writing = 1,
        stored = 2,
        message = 3
    };

    std::int32_t state = nothing;

    /** Filled in the stored state. */
    MusicDnaSummaryText text;

    /** Filled in the message state. */
    juce::String messageText;
};
