#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

/** A stored text (UTF-8 bytes, possibly holding zero bytes) as a display string. */
inline juce::String storedText (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
