#pragma once

#include <juce_core/juce_core.h>

/** Whether the file system that holds `place`, or would hold it once made (that of the nearest
    folder above it that exists), takes no writes: mounted read-only. */
bool onReadOnlyDisk (const juce::File& place);
