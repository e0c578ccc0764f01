#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Shows files with the desktop's own programs ("xdg-open"), the path passed as one argument
    and never through a shell, so no character of a file name can become a command; a file
    that may be run is opened like any other, never started. */
namespace FileOpening
{
/** Opens the folder that holds the file (or the folder itself). */
void reveal (const juce::File& file, const juce::String& opener = "xdg-open");

/** Opens the file with the program the desktop gives its type; when that fails, logs
    failureLine followed by the file's full path. */
void open (const juce::File& file, const juce::String& failureLine, const juce::String& opener = "xdg-open");

/** Opens the file as open() does and then tells `done` on the message thread whether it
    opened: false when the opener cannot be started or ends with an exit code other than 0. */
void tryOpen (const juce::File& file, std::function<void (bool opened)> done, const juce::String& opener = "xdg-open");
} // namespace FileOpening
