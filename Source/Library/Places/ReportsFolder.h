#pragma once

#include "Library/Places/TonvikPaths.h"

#include <juce_core/juce_core.h>

/** "reports" in the data folder, where report files that are only shown (plugin lists and
    their pages) are written. Per user and readable by its owner alone: the shared temporary
    folder would let another user make the folder, or a link of the same name, first. */
namespace ReportsFolder
{
/** The folder, created with mode 0700 when missing and set to 0700 when it exists; an empty
    file when it cannot be made or is not a folder of its own (a link is refused). */
juce::File ensure (const TonvikPaths& paths = {});

/** Names tried before writeNewFile gives up: "NAME", "NAME2", ... */
inline constexpr int maxNumberedNames = 1000;

/** Writes the text (UTF-8, no byte-order mark, every line end as `lineEnd`) into a file of
    `folder` made by this call: `base` + `extension`, else `base` followed by 2, 3 ... when the
    name is taken. An existing file or link of the name is never written through. The file, or
    an empty file when none could be made or written. */
juce::File writeNewFile (const juce::File& folder, const juce::String& base, const juce::String& extension,
                         const juce::String& text, const juce::String& lineEnd = "\n");
} // namespace ReportsFolder
