#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

namespace tonvik
{
/** The colour of a stored "#RRGGBB" or "#RRGGBBAA" text (alpha 255 without its pair).
    No text gives no colour and leaves `unreadable` alone; any other text gives no colour and
    sets `unreadable`, so a page load can log its unreadable colours once. */
std::optional<juce::Colour> readColour (const std::optional<std::string>& text, bool& unreadable);

/** The neutral colour of tracks and clips without a readable colour of their own. */
inline const juce::Colour neutralClipColour { 0xFF7A8494 };

/** The colour of sections whose marker has no readable colour. */
inline const juce::Colour neutralSectionColour { 0xFFA85C00 };
} // namespace tonvik
