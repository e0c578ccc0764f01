#include "UI/Library/StartView.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int cardMargin = 24;
constexpr int maximumCardWidth = 560;
constexpr int lowestTop = 24;
constexpr int introNoteGap = 12;
constexpr float cardRadius = 8.0f;

int heightOf (const juce::TextLayout& layout)
{
    return (int) std::ceil (layout.getHeight());
}

juce::Font introFont() { return TonvikLookAndFeel::font (12.0f, false); }
juce::Font noteFont() { return TonvikLookAndFeel::font (11.0f, false); }
} // namespace

StartView::StartView()
{
    setOpaque (true);
    button.onClick = [this]
    {
        if (busy)
        {
            if (onCancel)
                onCancel();
        }
        else if (onChooseFolder)
            onChooseFolder();
    };
    addAndMakeVisible (button);
}

juce::String StartView::introText()
{
    return TRANS ("Tonvik reads DAW projects from a folder and puts their clips, notes and samples into a searchable database.");
}

juce::String StartView::noteText()
{
    return TRANS ("Only the project description is read. Embedded audio stays in the file.");
}

void StartView::setStatus (const juce::String& text, const juce::String& detail)
{
    statusText = text;
    statusDetail = detail;
    resized();
    repaint();
}

void StartView::setBusy (bool shouldBeBusy)
{
    busy = shouldBeBusy;
    button.setButtonText (busy ? TRANS ("Cancel") : TRANS ("Choose folder"));
    button.setTier (busy ? TonvikButton::Tier::Secondary : TonvikButton::Tier::Primary);
    resized();
    repaint();
}

juce::TextLayout StartView::layoutFor (const juce::String& text, const juce::Font& font, juce::Colour colour, int width)
{
    juce::AttributedString attributed (text);
    attributed.setFont (font);
    attributed.setColour (colour);
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    TextWrap::layOut (layout, attributed, (float) juce::jmax (1, width));
    return layout;
}

void StartView::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int cardWidth = juce::jmin (juce::jmax (0, w - 48), maximumCardWidth);
    const int textWidth = juce::jmax (0, cardWidth - 2 * cardMargin);

    const int intro = heightOf (layoutFor (introText(), introFont(), Palette::text, textWidth));
    const int note = heightOf (layoutFor (noteText(), noteFont(), Palette::textFaint, textWidth));
    const int texts = intro + note;
    const int status = statusText.isEmpty() ? 0 : heightOf (layoutFor (statusText, introFont(), Palette::text, cardWidth));
    const int detail = statusDetail.isEmpty() ? 0 : heightOf (layoutFor (statusDetail, noteFont(), Palette::textMuted, cardWidth));
    const int buttonHeight = TonvikButton::height (false);

    const int left = x + w / 2 - cardWidth / 2;
    const int top = juce::jmax (lowestTop, y + h / 2 - (status + texts + detail + 12 + buttonHeight + 80) / 2);

    cardArea = { left, top, cardWidth, texts + 60 };
    statusArea = { left, top + texts + 76, cardWidth, status };
    detailArea = { left, top + texts + 76 + status, cardWidth, detail };

    const int buttonWidth = button.preferredWidth();
    button.setBounds (x + w / 2 - buttonWidth / 2, detailArea.getBottom() + 16, buttonWidth, buttonHeight);
}

void StartView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const auto card = cardArea.toFloat();
    g.setColour (Palette::raised);
    g.fillRoundedRectangle (card, cardRadius);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (card.reduced (0.5f), cardRadius, 1.0f);

    const auto inner = cardArea.reduced (cardMargin);
    if (inner.getWidth() > 0)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (inner);
        const auto intro = layoutFor (introText(), introFont(), Palette::text, inner.getWidth());
        const int innerHeight = juce::jmax (0, cardArea.getHeight() - 2 * cardMargin);
        const int introHeight = juce::jmin (heightOf (intro), innerHeight);
        intro.draw (g, inner.withHeight (introHeight).toFloat());
        const int rest = innerHeight - introHeight;
        const int gap = juce::jmin (rest, introNoteGap);
        const auto note = layoutFor (noteText(), noteFont(), Palette::textFaint, inner.getWidth());
        note.draw (g, juce::Rectangle<int> (inner.getX(), inner.getY() + introHeight + gap, inner.getWidth(), rest - gap).toFloat());
    }

    const auto drawIn = [&g] (const juce::String& text, const juce::Font& font, juce::Colour colour, juce::Rectangle<int> area)
    {
        if (text.isEmpty() || area.isEmpty())
            return;
        layoutFor (text, font, colour, area.getWidth()).draw (g, area.toFloat());
    };
    drawIn (statusText, introFont(), Palette::text, statusArea);
    drawIn (statusDetail, noteFont(), Palette::textMuted, detailArea);
}
