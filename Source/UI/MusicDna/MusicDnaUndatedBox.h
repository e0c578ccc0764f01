#pragma once

#include "UI/MusicDna/MusicDnaUndatedList.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

/** The content of the "Years of your songs" dialog: filter chips with counts, a search, the
    batch actions for the selected songs, the sortable column header and the song table. */
class MusicDnaUndatedBox : public juce::Component
{
public:
    explicit MusicDnaUndatedBox (std::vector<MusicDnaUndated> songs);
    ~MusicDnaUndatedBox() override;

    std::function<void (std::vector<YearRequest>)> onYears;

    /** Keeps the filter, search, sort and the selected songs that are still shown. */
    void setSongs (std::vector<MusicDnaUndated> songs);
    void pickFilter (MusicDnaUndatedList::Filter);
    void clickHeader (int x);
    void updateControls();
    void send (bool useFileYear, std::optional<std::int32_t> year);

    MusicDnaUndatedList& list() noexcept { return table; }
    juce::Viewport& viewport() noexcept { return view; }
    TonvikButton& chip (MusicDnaUndatedList::Filter which) noexcept { return chips[(size_t) which]; }
    TonvikTextField& searchField() noexcept { return search; }
    TonvikTextField& yearField() noexcept { return year; }
    TonvikButton& setForSelectionButton() noexcept { return setForSelection; }
    TonvikButton& useFileDateButton() noexcept { return useFileDate; }
    TonvikButton& removeHandYearButton() noexcept { return removeHandYear; }

    /** The header title of a column, with the sort mark when the list is sorted by it. */
    juce::String headerTitle (MusicDnaUndatedList::Column) const;
    juce::String selectionText() const;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintHeader (juce::Graphics&) const;
    void resized() override;

private:
    juce::Viewport view;
    MusicDnaUndatedList table;
    MusicDnaUndatedList::Filter current = MusicDnaUndatedList::Filter::all;
    std::array<TonvikButton, 3> chips;
    TonvikTextField search, year;
    TonvikButton setForSelection, useFileDate, removeHandYear;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaUndatedBox)
};
