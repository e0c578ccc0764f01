#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace tonvik::test
{
/** One run of text as a paint drew it: consecutive glyphs on one baseline, in one colour.
    Spaces are not drawn by the framework, so `text` holds the characters without them. */
struct PaintedRun
{
    juce::String text;
    juce::Colour colour;
    float height = 0.0f;
    juce::Rectangle<float> bounds;
};

/** What a paint drew as text, read back from the glyphs it sent to the renderer. */
class PaintedText
{
public:
    std::vector<PaintedRun> runs;

    /** Every character drawn, in paint order, without spaces. */
    juce::String all() const
    {
        juce::String joined;
        for (const auto& run : runs)
            joined << run.text;
        return joined;
    }

    static juce::String squeezed (const juce::String& text)
    {
        return text.removeCharacters (" \n\t");
    }

    /** The text was drawn (spaces and line breaks ignored). */
    bool has (const juce::String& text) const { return all().contains (squeezed (text)); }

    /** The first run that holds the text, or nullptr. */
    const PaintedRun* find (const juce::String& text) const
    {
        const auto wanted = squeezed (text);
        for (const auto& run : runs)
            if (run.text.contains (wanted))
                return &run;
        return nullptr;
    }

    /** The colour of the first run holding the text; transparent when none does. */
    juce::Colour colourOf (const juce::String& text) const
    {
        const auto* run = find (text);
        return run != nullptr ? run->colour : juce::Colour();
    }
};

namespace detail
{
// Glyph numbers belong to a typeface; the characters are found by laying out a known set.
inline juce::juce_wchar characterOf (const juce::Font& font, int glyph)
{
    static std::map<juce::String, std::map<int, juce::juce_wchar>> tables;
    const auto key = font.getTypefaceName() + "|" + font.getTypefaceStyle();
    auto found = tables.find (key);
    if (found == tables.end())
    {
        juce::String charset;
        for (juce::juce_wchar c = 33; c < 127; ++c)
            charset << juce::String::charToString (c);
        // The Japanese list mark, which no Latin face has: a fallback face draws it.
        charset << juce::String::fromUTF8 ("…·×–äöüßéèàçñÄÖÜ、");
        juce::Font plain (font.getTypefaceName(), 20.0f, juce::Font::plain);
        plain.setTypefaceStyle (font.getTypefaceStyle());
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        plain.getGlyphPositions (charset, glyphs, offsets);
        std::map<int, juce::juce_wchar> table;
        for (int i = 0; i < glyphs.size() && i < charset.length(); ++i)
            table.emplace (glyphs[i], charset[i]);
        found = tables.emplace (key, std::move (table)).first;
    }
    const auto c = found->second.find (glyph);
    return c != found->second.end() ? c->second : (juce::juce_wchar) '?';
}

class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    RecordingRenderer (const juce::Image& image, PaintedText& out) : juce::LowLevelGraphicsSoftwareRenderer (image), text (out) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
        const auto& font = getFont();
        const auto offset = stack->transform.offset.toFloat();
        const float x = transform.getTranslationX() + offset.x, y = transform.getTranslationY() + offset.y;
        // A colour fill keeps its opacity in the colour itself.
        const auto colour = stack->fillType.isColour() ? stack->fillType.colour
                                                        : stack->fillType.colour.withMultipliedAlpha (stack->fillType.getOpacity());
        const auto c = characterOf (font, glyphNumber);
        const float h = font.getHeight();

        auto* last = text.runs.empty() ? nullptr : &text.runs.back();
        const bool continues = last != nullptr && std::abs (y - lastY) < 0.5f && x >= lastX && x - lastX < 3.0f * h
                            && last->colour == colour && std::abs (last->height - h) < 0.01f;
        if (! continues)
        {
            text.runs.push_back ({ {}, colour, h, { x, y - h, 0.0f, h } });
            last = &text.runs.back();
        }
        last->text << juce::String::charToString (c);
        last->bounds = last->bounds.getUnion ({ x, y - h, font.getStringWidthFloat (juce::String::charToString (c)), h });
        lastX = x;
        lastY = y;
    }

private:
    PaintedText& text;
    float lastX = 0.0f, lastY = 0.0f;
};
} // namespace detail

/** Paints the component (and its children) and returns the text it drew. */
inline PaintedText paintedText (juce::Component& component, juce::Image* picture = nullptr)
{
    PaintedText text;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    {
        detail::RecordingRenderer renderer (image, text);
        juce::Graphics g (renderer);
        component.paintEntireComponent (g, true);
    }
    if (picture != nullptr)
        *picture = image;
    return text;
}

/** The text a paint callback drew into a transparent picture of the given size. */
template <typename Paint>
PaintedText paintedTextOf (int width, int height, Paint&& paint, juce::Image* picture = nullptr)
{
    PaintedText text;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    {
        detail::RecordingRenderer renderer (image, text);
        juce::Graphics g (renderer);
        paint (g);
    }
    if (picture != nullptr)
        *picture = image;
    return text;
}
} // namespace tonvik::test
