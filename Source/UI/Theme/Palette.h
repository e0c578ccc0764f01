#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one dark palette. Every view paints with these names; a change of look is a change
    of these constants. Like juce::Colours they are dynamically initialised objects, so they
    must not be read by other static initialisers. */
namespace Palette
{
inline const juce::Colour background    { (juce::uint32) 0xFF17191C };
inline const juce::Colour surface       { (juce::uint32) 0xFF1A1D21 };
inline const juce::Colour raised        { (juce::uint32) 0xFF212429 };
inline const juce::Colour inset         { (juce::uint32) 0xFF121417 };
inline const juce::Colour outline       { (juce::uint32) 0xFF333840 };
inline const juce::Colour outlineStrong { (juce::uint32) 0xFF454B56 };
inline const juce::Colour text          { (juce::uint32) 0xFFE6E8EA };
inline const juce::Colour textSecondary { (juce::uint32) 0xFFB4B9C0 };
inline const juce::Colour textMuted     { (juce::uint32) 0xFF8B9099 };
inline const juce::Colour textFaint     { (juce::uint32) 0xFF6A7078 };
inline const juce::Colour accent        { (juce::uint32) 0xFFFF8C00 };
inline const juce::Colour accentBright  { (juce::uint32) 0xFFFFA12E };
inline const juce::Colour accentDeep    { (juce::uint32) 0xFFA85C00 };
inline const juce::Colour accentTint    { (juce::uint32) 0xFF2A1F10 };
inline const juce::Colour onAccent      { (juce::uint32) 0xFF1C1206 };
inline const juce::Colour warning       { (juce::uint32) 0xFFECD23C };
inline const juce::Colour danger        { (juce::uint32) 0xFFE04040 };
inline const juce::Colour success       { (juce::uint32) 0xFF4CAF50 };
inline const juce::Colour hoverWash     { (juce::uint32) 0x09FFFFFF };
inline const juce::Colour scrim         { (juce::uint32) 0xD10A0B0D };

/** Alpha factor of every colour of a disabled control of our own. */
inline constexpr float disabledAlpha = 0.38f;

/** The colour as a disabled control draws it (alpha times 0.38) or unchanged when enabled. */
inline juce::Colour forState (juce::Colour colour, bool enabled)
{
    return enabled ? colour : colour.withMultipliedAlpha (disabledAlpha);
}
} // namespace Palette
