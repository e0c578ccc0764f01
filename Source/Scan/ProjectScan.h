#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Reading project files into the common model. For now only the path rule the library
    shares with the scan. */
namespace ProjectScan
{
/** A stored path (UTF-8 bytes) as the framework's text, the key under which paths are
    compared and mapped. The bytes are only decoded: no case folding, no change of separators.
    Cannot fail; bytes that are not valid UTF-8 are decoded as leniently as the framework
    decodes them. */
juce::String pathKey (const std::string& path);
} // namespace ProjectScan
