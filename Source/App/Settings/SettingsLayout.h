#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What every settings page shares: the frame, the title line and the section headers. */
namespace SettingsLayout
{
inline constexpr int sideInset = 24;
inline constexpr int topInset = 18;
inline constexpr int titleBlock = 38;
inline constexpr int headerBand = 28;
inline constexpr int headerGap = 6;
inline constexpr int sectionGap = 12;
inline constexpr int rowHeight = 48;
inline constexpr int controlWidth = 240;
inline constexpr int controlHeight = 28;
inline constexpr int switchWidth = 34;
inline constexpr int switchHeight = 20;

/** The page bounds without the frame's margins. */
juce::Rectangle<int> contentArea (juce::Rectangle<int> pageBounds);

/** Draws the title and its one-line summary; returns the area below them. */
juce::Rectangle<int> drawTitle (juce::Graphics&, juce::Rectangle<int> area, const juce::String& title,
                                const juce::String& summary);

/** The section's name in capitals over a rule along the band's bottom. */
void drawSectionHeader (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text);

/** Takes up to `height` from the top of the area (what is left when it is shorter). */
juce::Rectangle<int> take (juce::Rectangle<int>& area, int height);
} // namespace SettingsLayout
