#pragma once

#include <juce_core/juce_core.h>

/** Creates `folder` with any missing parents. A folder that is already there, or that another
    process or thread creates meanwhile, counts as created: two first starts at once both get
    their data folder. Fails with the system's message when a level cannot be made, or when a
    file stands where a folder should. */
juce::Result createFolder (const juce::File& folder);
