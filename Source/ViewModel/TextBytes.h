#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string_view>

/** Hashing and comparing texts by their UTF-8 bytes, for maps keyed by texts: the framework's
    own hash and comparison decode every character, and equal texts hold equal bytes. */
struct TextBytesHash
{
    std::size_t operator() (const juce::String& text) const noexcept { return std::hash<std::string_view>() (text.toRawUTF8()); }
};

struct SameTextBytes
{
    bool operator() (const juce::String& a, const juce::String& b) const noexcept
    {
        return std::string_view (a.toRawUTF8()) == std::string_view (b.toRawUTF8());
    }
};
