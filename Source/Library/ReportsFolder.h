#pragma once

#include "Library/TonvikPaths.h"

#include <juce_core/juce_core.h>

/** "reports" in the data folder, where report files that are only shown (plugin lists and
    their pages) are written. Per user and readable by its owner alone: the shared temporary
    folder would let another user make the folder, or a link of the same name, first. */
namespace ReportsFolder
{
/** The folder, created with mode 0700 when missing and set to 0700 when it exists; an empty
    file when it cannot be made or is not a folder of its own (a link is refused). */
juce::File ensure (const TonvikPaths& paths = {});
} // namespace ReportsFolder
