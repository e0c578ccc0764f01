#pragma once

#include "Core/Model/Project.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"

#include <juce_core/juce_core.h>

namespace tonvik::test
{
/** A library opened in a fresh data folder of the test home, with its settings. */
struct OpenLibrary
{
    OpenLibrary();
    TonvikPaths paths;
    TonvikLibrary library;
    AppConfig config { library };

    /** Stores a setting and waits until it is written. */
    void store (const juce::String& key, const juce::String& value);

    /** Stores a project of that format for the file (made when missing) and waits; its uid. */
    juce::String storeProject (const juce::File& file, const juce::String& format);
    /** Stores the project as it is given and waits; its uid. */
    juce::String storeProject (tonvik::Project project);
};

/** Runs the message loop until the library's write queue is idle. */
bool waitUntilWritten (TonvikLibrary& library, int timeoutMs = 10000);
} // namespace tonvik::test
