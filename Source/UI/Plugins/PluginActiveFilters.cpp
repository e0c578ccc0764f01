/*
 * Lays filter cards out in wrapping lines, paints them and reports clicks by key. One routine,
 * flow, serves both the height query and the real layout, so the height an owner reserves agrees
 * with the lines drawn at that width. A click changes nothing here: the cards stay until the owner
 * calls setCards.
 */
#include "UI/Plugins/PluginActiveFilters.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int cardHeight = 26, lineStep = 32, cardGap = 6, corner = 12;

juce::Font cardFont()
{
    return TonvikLookAndFeel::font (11.0f, true);
}

// The sign is not ASCII, so it has to be decoded explicitly as UTF-8.
juce::String crossText()
{
    return juce::String::fromUTF8 ("×");
}

int crossWidth()
{
    return TextMeasure::width (crossText(), cardFont());
}
} // namespace

PluginActiveFilters::PluginActiveFilters() = default;

void PluginActiveFilters::setCards (std::vector<Card> newCards)
{
    cards = std::move (newCards);
    // The layout depends on the cards as well as the size, and setting an unchanged size would not
    // trigger it. The component's own height stays as it is; the owner has to ask heightForWidth
    // again.
    resized();
    repaint();
}

int PluginActiveFilters::flow (int width, std::vector<juce::Rectangle<int>>* areas, juce::Rectangle<int>* clear) const
{
    const auto font = cardFont();
    const int cross = crossWidth();
    int x = 0, y = 0, lines = 1;
    bool lineStart = true;
    const auto place = [&] (int w)
    {
        // At a width of 200, cards of 90 and 80 px sit at 0 and 96. A third of 60 px would end at
        // 182 + 60 = 242, so it moves to the next line, 32 px down. The very first item stays on
        // the first line however wide it is.
        if (! lineStart && x + w > width)
        {
            x = 0;
            y += lineStep;
            ++lines;
        }
        const juce::Rectangle<int> area (x, y, w, cardHeight);
        x += w + cardGap;
        lineStart = false;
        return area;
    };
    for (const auto& card : cards)
    {
        // The 31 px added here match fittedText, which takes off 29 and wants 2 to spare. A card
        // at its natural width therefore shows its full text, and one limited to the line width
        // gets cut. Change these numbers together.
        const auto area = place (juce::jmin (TextMeasure::width (card.text, font) + cross + 31, width));
        if (areas != nullptr)
            areas->push_back (area);
    }
    // The link gets a place even without cards, which is why mouseUp and paint check for cards
    // themselves.
    const auto clearAll = place (TextMeasure::width (TRANS ("Clear all"), font) + 20);
    if (clear != nullptr)
        *clear = clearAll;
    return lines;
}

int PluginActiveFilters::heightForWidth (int width) const
{
    return cards.empty() ? 0 : lineStep * flow (width, nullptr, nullptr);
}

void PluginActiveFilters::resized()
{
    cardAreas.clear();
    flow (getWidth(), &cardAreas, &clearArea);
}

juce::String PluginActiveFilters::fittedText (const juce::String& text, int cardWidth)
{
    const auto font = cardFont();
    const int available = cardWidth - crossWidth() - 29;
    auto shown = text;
    while (shown.isNotEmpty() && TextMeasure::width (shown, font) + 2 > available)
        shown = shown.dropLastCharacters (1);
    if (shown.length() < text.length())
        shown = shown.trimEnd() + juce::String::fromUTF8 ("…");
    return shown;
}

void PluginActiveFilters::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mouseWasClicked() || ! onRemove)
        return;
    const auto point = e.getPosition();
    if (! cards.empty() && clearArea.contains (point))
    {
        onRemove (clearAllKey);
        return;
    }
    for (size_t i = 0; i < cardAreas.size() && i < cards.size(); ++i)
        if (cardAreas[i].contains (point))
        {
            onRemove (cards[i].key);
            return;
        }
}

void PluginActiveFilters::paint (juce::Graphics& g)
{
    if (cards.empty())
        return;
    const int cross = crossWidth();
    g.setFont (cardFont());
    for (size_t i = 0; i < cardAreas.size() && i < cards.size(); ++i)
    {
        const auto card = cardAreas[i];
        g.setColour (Palette::raised);
        g.fillRoundedRectangle (card.toFloat(), (float) corner);
        g.setColour (Palette::textSecondary);
        // In a 100 px card with an 8 px cross, the text gets 72 px after a 9 px margin and the
        // cross the last 19. That leaves 11 px beyond the longest text fittedText keeps, where the
        // ellipsis goes.
        g.drawText (fittedText (cards[i].text, card.getWidth()), card.getX() + 9, card.getY(),
                    juce::jmax (0, juce::jmax (card.getWidth() - 9, 0) - cross - 11), card.getHeight(),
                    juce::Justification::centredLeft, false);
        g.setColour (Palette::text);
        g.drawText (crossText(), card.withTrimmedLeft (card.getWidth() - juce::jmin (cross + 11, card.getWidth())),
                    juce::Justification::centred, false);
    }
    if (! clearArea.isEmpty())
    {
        g.setColour (Palette::accentBright);
        g.drawText (TRANS ("Clear all"), clearArea, juce::Justification::centred, false);
    }
}
