#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace tonvik
{
/** Replaces `target` with the bytes through a file beside it, named like it with `suffix`
    appended, that is renamed over it: a reader sees the old or the new content, never half a
    file. The file beside is deleted first and on every failure. */
bool replaceFileBeside (const juce::File& target, const void* data, std::size_t size, const char* suffix = ".neu");

/** The text with every LF written as CR LF, as the child files and the caches are stored. */
std::string withCrLf (const std::string& text);

/** The file's lines, each ended by LF, CR LF or a lone CR; empty lines are dropped. */
juce::StringArray nonEmptyLines (const juce::String& text);
} // namespace tonvik
