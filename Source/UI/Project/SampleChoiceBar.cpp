/*
 * Lays out and paints a bar with a message, an Undo button and a close cross. resized() places the
 * buttons from the right edge, and textArea() gives the text what is left of them, so it is right
 * only after a layout. Clicks run through undo() and close(), which do no more than call the
 * owner's callback when one is set.
 */
#include "UI/Project/SampleChoiceBar.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int sideInset = 12, closeSide = 24, undoGap = 5, textGap = 10, textInset = 6;
constexpr float minimumScale = 0.9f;
} // namespace

SampleChoiceBar::SampleChoiceBar()
    : undoCaption (TRANS ("Undo"), TonvikButton::Tier::Secondary)
{
    undoCaption.setNarrow (true);
    undoCaption.onClick = [this] { undo(); };
    cross.onClick = [this] { close(); };
    addAndMakeVisible (undoCaption);
    addAndMakeVisible (cross);
}

void SampleChoiceBar::setTexts (const juce::String& message, const juce::String& detail)
{
    messageText = message;
    detailText = detail;
    // Gives screen readers the message as the bar's name.
    setTitle (message);
    repaint();
}

void SampleChoiceBar::undo()
{
    if (onUndo)
        onUndo();
}

void SampleChoiceBar::close()
{
    if (onClose)
        onClose();
}

void SampleChoiceBar::resized()
{
    const auto r = getLocalBounds();
    int a = juce::jmax (r.getWidth() - 2 * sideInset, 0);
    // At a width of 300, a is 276 and the cross spans 264 to 288. Undo then ends at 259; if it
    // prefers 60 px it starts at 199, and the text runs from 12 to 189.
    const int c = juce::jmin (a, closeSide);
    cross.setBounds (r.getX() + sideInset + a - c - (closeSide - c) / 2, r.getY() + (r.getHeight() - closeSide) / 2,
                     closeSide, closeSide);

    a -= c + juce::jmin (a - c, undoGap);
    const int p = undoCaption.preferredWidth();
    // In a tight bar only the slot shrinks: the button keeps its preferred width and is centred on
    // the slot.
    const int fits = juce::jmin (a, p);
    const int h = TonvikButton::height (true);
    undoCaption.setBounds (r.getX() + sideInset + a - fits + (fits - p) / 2, r.getY() + (r.getHeight() - h) / 2, p, h);
}

juce::Rectangle<int> SampleChoiceBar::textArea() const
{
    const int left = sideInset;
    const int right = undoCaption.getX() - textGap;
    return { left, textInset, juce::jmax (right - left, 0), juce::jmax (getHeight() - 2 * textInset, 0) };
}

void SampleChoiceBar::paint (juce::Graphics& g)
{
    const auto frame = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0),
                                               (float) juce::jmax (getHeight() - 1, 0));
    g.setColour (Palette::accentTint);
    g.fillRoundedRectangle (frame, 5.0f);
    g.setColour (Palette::accent.withAlpha (0.3f));
    g.drawRoundedRectangle (frame, 5.0f, 1.0f);

    auto area = textArea();
    if (detailText.isEmpty())
    {
        g.setColour (Palette::text);
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.drawFittedText (messageText, area, juce::Justification::centredLeft, 2, minimumScale);
        return;
    }
    const int m = area.getHeight();
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    // removeFromTop() also shrinks area, so the detail below gets the rest, with the odd pixel of
    // an uneven height.
    g.drawFittedText (messageText, area.removeFromTop (m / 2), juce::Justification::centredLeft, 1, minimumScale);
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (detailText, area, juce::Justification::centredLeft, 1, minimumScale);
}
