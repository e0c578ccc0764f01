/*
 * Shows cards in titled groups on a grid and reports clicks on them. layout is the one source of
 * card positions: painting, hit testing, height and tooltips all run it afresh for a width, so no
 * stored geometry can go stale. hovered and selected are indexes into cards, with -1 for none. A
 * click selects the card first and then calls onCardClicked.
 */
#include "UI/MusicDna/MusicDnaCards.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
// layout moves down by rowStep where paint uses a card's bottom plus gap. Headings stay above
// their cards only while rowStep equals cardHeight + gap.
constexpr int gap = 10, headingBand = 24, rowStep = 83;

juce::Font font (float size, bool bold)
{
    return TonvikLookAndFeel::font (size, bold);
}

int textWidth (const juce::Font& f, const juce::String& text)
{
    return (int) std::ceil (f.getStringWidthFloat (text));
}

juce::String moreMark()
{
    return TRANS ("Details") + juce::String::fromUTF8 (" \xe2\x80\xba");
}
} // namespace

void MusicDnaCards::setCards (std::vector<MusicDnaCard> newCards, juce::StringArray titles)
{
    cards = std::move (newCards);
    groupTitles = std::move (titles);
    // The old index could mark a different card in the new list until the mouse moves again.
    hovered = -1;
    // A selection that is still in range stays on its index, whatever card is there now. One past
    // the end falls back to the first card, and -1 stays -1. The owner is not called back.
    if (selected >= (int) cards.size())
        selected = cards.empty() ? -1 : 0;
    repaint();
}

void MusicDnaCards::setSelected (int index)
{
    selected = index;
    repaint();
}

int MusicDnaCards::columnsFor (int width)
{
    return width >= 1100 ? 5 : width >= 560 ? 3 : 2;
}

std::vector<MusicDnaCards::Place> MusicDnaCards::layout (int width) const
{
    const int columns = columnsFor (width);
    // Solves columns * w + (columns - 1) * gap = width for w. At 1100 px, five columns give (1110
    // - 50) / 5 = 212.
    const int w = (width + gap - gap * columns) / columns;
    std::vector<Place> places;
    int y = 0;
    for (int group = 0; group < groupTitles.size(); ++group)
    {
        y += headingBand;
        int k = 0;
        for (int i = 0; i < (int) cards.size(); ++i)
        {
            // Cards keep their list order within a group. One whose section matches no title index
            // gets no place, so it is neither painted nor clickable.
            if (cards[(size_t) i].section != group)
                continue;
            // Wraps only when another card arrives, so a group that exactly fills its row does not
            // open an empty one.
            if (k == columns)
            {
                y += rowStep;
                k = 0;
            }
            places.push_back ({ i, { k * (w + gap), y, w, cardHeight } });
            ++k;
        }
        y += rowStep;
    }
    return places;
}

int MusicDnaCards::heightForWidth (int width) const
{
    int bottom = 0;
    for (const auto& place : layout (width))
        bottom = std::max (bottom, place.bounds.getY() + cardHeight);
    return bottom;
}

juce::Rectangle<int> MusicDnaCards::cardBounds (int index) const
{
    for (const auto& place : layout (getWidth()))
        if (place.index == index)
            return place.bounds;
    return {};
}

int MusicDnaCards::cardAt (juce::Point<int> position) const
{
    for (const auto& place : layout (getWidth()))
        if (place.bounds.contains (position))
            return place.index;
    return -1;
}

// The bottom line inside the card's padding, shortened by the width of the "Details" mark plus 8
// px so the two never overlap. paint and getTooltip both measure against it and so agree on
// whether the text fits.
juce::Rectangle<int> MusicDnaCards::detailArea (juce::Rectangle<int> bounds)
{
    const int iw = std::max (bounds.getWidth() - 20, 0), ih = std::max (bounds.getHeight() - 16, 0);
    const int lh = std::min (ih, 16);
    const int mw = textWidth (font (11.0f, true), moreMark());
    return { bounds.getX() + 10, bounds.getY() + 8 + ih - lh, iw - std::min (iw, mw + 8), lh };
}

// Drops whole parts from the end until the rest fits together with the ellipsis: "A, B, C" is
// tried as "A, B" and then as "A".
juce::String MusicDnaCards::shownDetail (const juce::String& detail, int width)
{
    const auto f = font (11.0f, false);
    if (textWidth (f, detail) <= width)
        return detail;
    const auto more = juce::String::fromUTF8 (" \xe2\x80\xa6");
    const juce::String separators[] { ", ", juce::String::fromUTF8 (" \xc2\xb7 ") };
    for (int end = detail.length();;)
    {
        int cut = -1;
        for (const auto& separator : separators)
            cut = std::max (cut, detail.substring (0, end).lastIndexOf (separator));
        // No separator is left to cut at, so the full text goes back and drawText shortens it
        // within its line.
        if (cut <= 0)
            return detail;
        if (const auto kept = detail.substring (0, cut) + more; textWidth (f, kept) <= width)
            return kept;
        // The next search ends before the separator just used, so the text gets shorter each time
        // and the loop must end.
        end = cut;
    }
}

juce::Colour MusicDnaCards::toneColour (MusicDnaCard::Tone tone)
{
    switch (tone)
    {
        case MusicDnaCard::Tone::stable: return juce::Colour (0xFFB4B9C0);
        case MusicDnaCard::Tone::changed: return juce::Colour (0xFFFF8C00);
        case MusicDnaCard::Tone::unclear: return juce::Colour (0xFFECD23C);
        default: return juce::Colour (0xFF6A7078);
    }
}

void MusicDnaCards::mouseMove (const juce::MouseEvent& event)
{
    const int now = cardAt (event.getPosition());
    // Mouse moves within one card cost no repaint.
    if (now != hovered)
    {
        hovered = now;
        repaint();
    }
}

void MusicDnaCards::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

void MusicDnaCards::mouseUp (const juce::MouseEvent& event)
{
    const int index = cardAt (event.getPosition());
    if (index < 0)
        return;
    selected = index;
    repaint();
    // Comes last, with the selection already updated: the callback sees the new state, and nothing
    // here reads the cards after it.
    if (onCardClicked)
        onCardClicked (index);
}

juce::MouseCursor MusicDnaCards::getMouseCursor()
{
    const auto position = getMouseXYRelative();
    return cardAt (position) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

juce::String MusicDnaCards::getTooltip()
{
    const int index = cardAt (getMouseXYRelative());
    if (index < 0)
        return {};
    const auto& detail = cards[(size_t) index].detail;
    // Only a shortened detail needs a tooltip. The font has to match the one in shownDetail, or
    // the two would disagree about what fits.
    return textWidth (font (11.0f, false), detail) > detailArea (cardBounds (index)).getWidth() ? detail : juce::String();
}

void MusicDnaCards::paint (juce::Graphics& g)
{
    const auto places = layout (getWidth());
    int y = 0;
    for (int group = 0; group < groupTitles.size(); ++group)
    {
        g.setColour (juce::Colour (0xFF8B9099));
        g.setFont (font (11.0f, true));
        g.drawText (TonvikLocalisation::upperCase (groupTitles[group]), juce::Rectangle<int> (0, y, getWidth(), 18),
                    juce::Justification::bottomLeft, true);
        y += headingBand;
        // Moves y to the bottom of the group's lowest card, which is where the next heading is
        // measured from.
        for (const auto& place : places)
            if (cards[(size_t) place.index].section == group)
                y = std::max (y, place.bounds.getBottom());
        y += gap;
    }
    for (const auto& place : places)
        paintCard (g, cards[(size_t) place.index], place.bounds, place.index == hovered, place.index == selected);
}

void MusicDnaCards::paintCard (juce::Graphics& g, const MusicDnaCard& card, juce::Rectangle<int> bounds, bool isHovered,
                               bool isSelected) const
{
    const auto b = bounds.toFloat();
    auto fill = juce::Colour (0xFF212429);
    g.setColour (isHovered ? fill.brighter (0.12f) : fill);
    g.fillRoundedRectangle (b, 6.0f);

    // Half the stroke's thickness, 2 px when selected and 1 px otherwise, so the border stays
    // inside the card.
    const float inset = isSelected ? 1.0f : 0.5f;
    const auto edge = juce::Rectangle<float> (b.getX() + inset, b.getY() + inset, std::max (0.0f, b.getWidth() - 2 * inset),
                                              std::max (0.0f, b.getHeight() - 2 * inset));
    g.setColour (juce::Colour (isSelected ? 0xFFFF8C00 : 0xFF333840));
    g.drawRoundedRectangle (edge, 6.0f, isSelected ? 2.0f : 1.0f);

    const int iw = std::max (bounds.getWidth() - 20, 0), ih = std::max (bounds.getHeight() - 16, 0);
    const int lh = std::min (ih, 16);
    const int left = bounds.getX() + 10, top = bounds.getY() + 8;

    const auto bold11 = font (11.0f, true);
    g.setFont (bold11);
    int labelWidth = iw;
    if (card.state.isNotEmpty())
    {
        // The state takes its measured width on the right, at most the whole line, and the title
        // gets what is left.
        const int tw = std::min (textWidth (bold11, card.state) + 2, iw);
        g.setColour (toneColour (card.tone));
        g.drawText (card.state, juce::Rectangle<int> (left + iw - tw, top, tw, lh), juce::Justification::centredRight, true);
        labelWidth = iw - tw;
    }
    g.setColour (juce::Colour (0xFF8B9099));
    g.drawText (card.title, juce::Rectangle<int> (left, top, labelWidth, lh), juce::Justification::centredLeft, true);

    // Height is given out from the top: label line, value, then the mark. All three get their full
    // size from 57 px of inner height (16 + 25 + 16); below that the later ones shrink first.
    const int vh = std::min (ih - lh, 25);
    g.setFont (font (17.0f, true));
    g.setColour (juce::Colour (0xFFE6E8EA));
    g.drawText (card.value, juce::Rectangle<int> (left, top + lh, iw, vh), juce::Justification::centredLeft, true);

    g.setFont (font (11.0f, false));
    g.setColour (juce::Colour (0xFFB4B9C0));
    const auto detailLine = detailArea (bounds);
    g.drawText (shownDetail (card.detail, detailLine.getWidth()), detailLine, juce::Justification::centredLeft, true);

    const int mh = std::min (ih - lh - vh, 16);
    // Shares the bottom line with the detail text, in the space detailArea left free.
    InterfaceFont::drawLine (g, moreMark(), juce::Rectangle<int> (left, top + ih - mh, iw, mh), bold11,
                             juce::Colour (isHovered ? 0xFFFF8C00 : 0xFF6A7078), juce::Justification::centredRight);
}
