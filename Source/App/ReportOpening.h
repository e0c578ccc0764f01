#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Showing report files in the desktop's browser or text program. Message thread. */

/** Writes the web page of an export report beside it and, when `open` is set and the page was
    written, opens it; a failing opener is logged as "Export report | browser could not open | "
    and the page's path. */
void openReportAsWebPage (const juce::File& reportFile, bool open);

/** Hands a written plugin list to `opener`, or without one opens it with the program the
    desktop gives its type. */
void openPluginListReport (const juce::File& file, const std::function<void (const juce::File&)>& opener = {});
