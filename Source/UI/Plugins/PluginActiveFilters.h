#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The filters in force on the Plugins main tab as a wrapping row of small cards, each with
    a short text and a "×", and a "Clear all" link after them. A click on a card removes its
    filter, one on "Clear all" every filter; the owner builds the cards and acts on the keys.
    Message thread only. */
class PluginActiveFilters : public juce::Component
{
public:
    struct Card
    {
        /** What the owner understands. */
        juce::String key;
        juce::String text;
    };

    static constexpr const char* clearAllKey = "__all__";

    PluginActiveFilters();

    /** A card's key, or "__all__" for "Clear all"; from clicks only. */
    std::function<void (const juce::String& key)> onRemove;

    void setCards (std::vector<Card>);
    const std::vector<Card>& shownCards() const noexcept { return cards; }

    /** 0 without cards, else 32 a line of the layout at that width. */
    int heightForWidth (int width) const;

    const std::vector<juce::Rectangle<int>>& cardBounds() const noexcept { return cardAreas; }
    juce::Rectangle<int> clearAllBounds() const noexcept { return clearArea; }
    /** A card's text as painted in a card of that width: cut to fit and ended by "…". */
    static juce::String fittedText (const juce::String& text, int cardWidth);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The layout for a width; returns the number of lines. */
    int flow (int width, std::vector<juce::Rectangle<int>>* areas, juce::Rectangle<int>* clear) const;

    std::vector<Card> cards;
    std::vector<juce::Rectangle<int>> cardAreas;
    juce::Rectangle<int> clearArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginActiveFilters)
};
