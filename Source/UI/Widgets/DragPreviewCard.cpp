/*
 * Renders the drag card into an image of its own, from the top down: an optional picture band, the
 * title, then the badge with the detail beside it. Everything below the band is placed relative to
 * top, so one layout serves both heights. The outline comes last, over the fills.
 */
#include "UI/Widgets/DragPreviewCard.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/SoundFocus.h"

namespace
{
constexpr int cardWidth = 368, tallHeight = 184, shortHeight = 80;
constexpr float cornerRadius = 12.0f;

// One line at its natural width, cut with an ellipsis rather than squeezed.
void oneLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
{
    g.drawFittedText (text, area, justification, 1, 1.0f);
}
} // namespace

juce::ScaledImage paintDragPreviewCard (const DragPreviewData& data)
{
    const bool hasPicture = ! data.notes.notes.empty() || ! data.wave.empty();
    const int height = hasPicture ? tallHeight : shortHeight;
    juce::Image image (juce::Image::ARGB, cardWidth, height, true);
    juce::Graphics g (image);

    juce::Path card;
    card.addRoundedRectangle (1.0f, 1.0f, (float) cardWidth - 2.0f, (float) height - 2.0f, cornerRadius);
    // All later drawing is clipped to the rounded card, so the square fills cannot spill into the
    // transparent corners.
    g.reduceClipRegion (card);
    g.fillAll (Palette::raised);

    int top = 0;
    if (hasPicture)
    {
        g.setColour (Palette::inset);
        g.fillRect (2, 2, 364, 102);
        const juce::Rectangle<int> pictureArea (10, 12, 348, 82);
        if (! data.notes.notes.empty())
            ClipPicture::paintNotePicture (g, pictureArea, data.notes, Palette::accent, std::nullopt, nullptr, 0.0);
        else
            ClipPicture::paintWaveformBars (g, pictureArea, SoundFocus::of (data.wave).points, juce::Colour (0xFF78440E),
                                            juce::Colour (0xFFB86A20), nullptr, std::nullopt, 0.0, 1.0, 1.0f);
        g.setColour (Palette::outline);
        g.fillRect (2, 103, 364, 2);
        // The text part is 80 px high in both cases, as 184 - 104 = 80.
        top = 104;
    }

    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (24.0f, false));
    oneLine (g, data.title, { 16, top + 10, 336, 28 }, juce::Justification::centredLeft);

    const auto badgeFont = TonvikLookAndFeel::font (19.0f, true);
    // The pill and the detail both follow from this width. A 40 px badge gives a pill from 16.5 to
    // 79.5 and a detail from 92 to 356, which leaves 12 px to the card's right edge.
    const int badgeWidth = TextMeasure::width (data.badge, badgeFont);
    g.setColour (Palette::accentDeep);
    g.drawRoundedRectangle (16.5f, (float) top + 48.5f, (float) badgeWidth + 23.0f, 23.0f, 6.0f, 1.0f);
    g.setColour (Palette::accent);
    g.setFont (badgeFont);
    oneLine (g, data.badge, { 24, top + 48, badgeWidth + 8, 24 }, juce::Justification::centred);

    if (data.detail.isNotEmpty())
    {
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (21.0f, false));
        oneLine (g, data.detail, { badgeWidth + 52, top + 48, juce::jmax (0, cardWidth - badgeWidth - 64), 24 },
                 juce::Justification::centredLeft);
    }

    g.setColour (Palette::outlineStrong);
    // A 1 px stroke centred on 1.5 covers 1 to 2, just inside the clip, which begins at 1.
    g.drawRoundedRectangle (1.5f, 1.5f, (float) cardWidth - 3.0f, (float) height - 3.0f, cornerRadius, 1.0f);
    return juce::ScaledImage (image, 2.0);
}
