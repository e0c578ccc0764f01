#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace tonvik
{
/** Writes a file whole, replacing what was in it; true only when every byte was written and
    flushed. Meant for temporary files that are moved into place afterwards. */
bool writeWholeFile (const juce::File& file, const void* data, std::size_t size);
} // namespace tonvik
