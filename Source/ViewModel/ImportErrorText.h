#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The error text a reader gave for a project file, as the add-projects dialog and its log
    show it: one sentence per DAW ("Cubase file not readable: the file is cut off at byte 120")
    in the user's language, whether the reader wrote it in German or in English. Texts of no
    known form come back as they are.

    Pure and without state; any thread. */
juce::String importErrorText (const juce::String& storedError);

/** As importErrorText, but nothing for a text of no known form. */
std::optional<juce::String> knownImportErrorText (const juce::String& storedError);

/** The detail a reader gave after its DAW's prefix, in the user's language; nothing for a
    detail of no known form. */
std::optional<juce::String> knownReaderDetailText (const juce::String& detail);
