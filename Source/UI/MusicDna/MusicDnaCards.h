#pragma once

#include "MusicDna/DnaViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The cards of the Music DNA page in a grid under their group headings. It has no scroll bar:
    the page gives it the full width and the height it asks for. Message thread. */
class MusicDnaCards : public juce::Component,
                      public juce::TooltipClient
{
public:
    struct Place
    {
        int index = 0;
        juce::Rectangle<int> bounds;
    };

    static constexpr int cardHeight = 73;

    MusicDnaCards() = default;
    ~MusicDnaCards() override = default;

    std::function<void (int)> onCardClicked;

    /** Keeps a selection that still exists; one past the end moves to card 0. */
    void setCards (std::vector<MusicDnaCard> cards, juce::StringArray groupTitles);
    void setSelected (int index);

    int selectedIndex() const noexcept { return selected; }
    int hoveredIndex() const noexcept { return hovered; }
    const std::vector<MusicDnaCard>& cardList() const noexcept { return cards; }

    static int columnsFor (int width);

    /** Computed afresh each time: the grid holds a dozen cards. */
    std::vector<Place> layout (int width) const;
    int heightForWidth (int width) const;
    juce::Rectangle<int> cardBounds (int index) const;
    int cardAt (juce::Point<int> position) const;

    /** Where the detail line of a card with these bounds goes. */
    static juce::Rectangle<int> detailArea (juce::Rectangle<int> bounds);

    /** The detail as a line of that width shows it: whole when it fits, else cut after the last
        of its parts (split at ", " and " · ") that fits, followed by " …", so that no figure loses
        digits; a first part too wide for the line alone is left to the line's own ellipsis. */
    static juce::String shownDetail (const juce::String& detail, int width);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    void paintCard (juce::Graphics&, const MusicDnaCard&, juce::Rectangle<int> bounds, bool isHovered, bool isSelected) const;
    juce::String getTooltip() override;

    static juce::Colour toneColour (MusicDnaCard::Tone tone);

private:
    std::vector<MusicDnaCard> cards;
    juce::StringArray groupTitles;
    int selected = -1;
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaCards)
};
