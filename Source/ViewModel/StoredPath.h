#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Names taken from a stored project path. Stored paths need not be absolute, so these do
    not go through juce::File. A trailing "/" (a bundle) is ignored. */
namespace StoredPath
{
/** The last piece without its extension; a name whose only dot leads stays whole. */
juce::String title (const std::string& path);

/** The last piece's extension without its dot, as stored; empty when it has none. */
juce::String extension (const std::string& path);
} // namespace StoredPath
