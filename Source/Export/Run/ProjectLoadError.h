#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

namespace tonvikExportRun
{
/** What an export says when the stored project could not be loaded from `library`, in the
    user's language, from the loader's text (which the log keeps): that the library is damaged
    and what to do, that the project is no longer there, or which file could not be read. */
juce::String projectLoadError (const juce::String& loadError, const juce::File& library);

/** What an export says when `reader` could not open `library`: which file, why and what to do,
    as the window's start page says it. */
juce::String libraryReadError (const TonvikDatabase& reader, const juce::File& library);
} // namespace tonvikExportRun
