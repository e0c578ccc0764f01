/*
 * Declares a control with one stored range that bars, fields and chips all edit. The mouse
 * overrides pass plain positions to pressAt, dragTo and releaseAt, which are public so that code
 * can drive a drag without mouse events. Call setYears first: until it has run there are no years
 * to press, and the chips and bar area are empty.
 */
#pragma once

#include "MusicDna/DnaViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/** The Years section of the Music DNA filter panel: a bar per year, "From" and "to" fields and
    a chip per compared period. A drag across the bars, a click on a bar or chip, or a typed
    year chooses a range; every accepted range is reported, nothing else changes the filter. */
class MusicDnaYearPicker : public juce::Component,
                           public juce::TooltipClient
{
public:
    MusicDnaYearPicker();
    ~MusicDnaYearPicker() override;

    /* Called on the accepted range, with an empty value for an open end. */
    std::function<void (std::optional<std::int32_t>, std::optional<std::int32_t>)> onRangeChosen;

    void setYears (const std::vector<MusicDnaFilterView::YearBar>& bars, const std::vector<MusicDnaFilterView::Period>& periods,
                   std::optional<std::int32_t> from, std::optional<std::int32_t> to);

    /* Depends on the data from setYears as well as on the width, so ask again after either
       changes. */
    int contentHeight (int width) const;
    juce::Rectangle<float> barBounds (int index) const;
    int yearAt (int x) const;
    /* Reports through onRangeChosen, unlike setYears. */
    void selectRange (int a, int b);
    void pressAt (juce::Point<int> position);
    void dragTo (int x);
    void releaseAt (int x);
    void commitField (juce::TextEditor& field, bool isFrom);
    void updateRangeFromFields (bool isFrom);

    const std::vector<std::pair<int, int>>& yearList() const noexcept { return years; }
    std::optional<std::int32_t> rangeFrom() const noexcept { return from; }
    std::optional<std::int32_t> rangeTo() const noexcept { return to; }
    bool fromFieldInvalid() const noexcept { return fromInvalid; }
    bool toFieldInvalid() const noexcept { return toInvalid; }
    juce::TextEditor& fromEditor() noexcept { return fromField; }
    juce::TextEditor& toEditor() noexcept { return toField; }
    const std::vector<juce::Rectangle<int>>& chips() const noexcept { return chipBounds; }
    juce::Rectangle<int> bars() const noexcept { return barsArea; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override { return tooltip; }

private:
    void setOutlines();
    void report();
    static juce::String chipText (const MusicDnaFilterView::Period& period);

    /* Year and song count, one entry per calendar year in ascending order without holes. */
    std::vector<std::pair<int, int>> years;
    std::vector<MusicDnaFilterView::Period> periods;
    /* The last accepted range. The fields may show other text while they are marked invalid. */
    std::optional<std::int32_t> from, to;
    juce::TextEditor fromField, toField;
    juce::Rectangle<int> barsArea, labelsArea, fieldsRow;
    /* Runs parallel to periods by index, but is empty while there are no years. */
    std::vector<juce::Rectangle<int>> chipBounds;
    juce::String tooltip;
    int hoverYear = 0;
    /* Years, not pixels, and in either order; they steer the highlight only while dragging is
       true. */
    int dragStart = 0, dragEnd = 0;
    bool fromInvalid = false, toInvalid = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaYearPicker)
};
