#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tonvik
{
/** Writes a file completely to the temporary file it is given; the error text, empty on success. */
using BulkFileWriter = std::function<juce::String (const juce::File& temporary)>;

/** Writes `fileName` into `folder` (created when missing) through a temporary file beside it,
    then moves it to the first free name for it ("name", "name(2)", ... before the extension),
    never over a file that is there. The name goes through tonvik::safeFileName first, and no
    path outside `folder` is ever written ("The file name leaves the target folder"). Sets
    `published` to the final file on success. Errors: the folder's, naming it and the system's
    reason, the writer's own, "The file could not be renamed"; no temporary file is left behind. */
juce::String publishFile (const juce::File& folder, const juce::String& fileName, const BulkFileWriter& write,
                          juce::File* published = nullptr);

/** A writer that copies `source`: "The file could not be copied" when it cannot. */
BulkFileWriter copyOf (const juce::File& source);
} // namespace tonvik
