/*
 * Runs a paint callback on a software renderer that notes the typeface of each glyph it draws, so
 * tests can see which fonts the text really used.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tonvik::test
{
/** The typeface family of every glyph a paint drew, in paint order. */
inline juce::StringArray drawnFamilies (const std::function<void (juce::Graphics&)>& paint, int width, int height)
{
    struct Recorder : juce::LowLevelGraphicsSoftwareRenderer
    {
        // Keeps only a reference to the list, which therefore has to outlive the recorder.
        Recorder (const juce::Image& image, juce::StringArray& out) : juce::LowLevelGraphicsSoftwareRenderer (image), families (out) {}
        void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
        {
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
            families.add (getFont().getTypefaceName());
        }
        juce::StringArray& families;
    };
    juce::StringArray families;
    // Sizes below 1 are raised to 1 so that the image is valid.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    Recorder recorder (image, families);
    juce::Graphics g (recorder);
    paint (g);
    return families;
}
} // namespace tonvik::test
