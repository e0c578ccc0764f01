/*
 * Declares the panel that stacks three foldable sections, a favourites switch and count lines, and
 * reports user choices outward. Data enters through setFilter and setCounts, while choices go out
 * through the std::function members, which the owner fills in. The two pickers and the switch are
 * child members with their own behaviour; the DAW rows, the headers and the clear area exist as
 * plain rectangles kept by this class. Section numbers tie the headers, their folding state and
 * their rectangles together.
 */
#pragma once

#include "MusicDna/DnaViewModel.h"
#include "UI/MusicDna/MusicDnaFolderPicker.h"
#include "UI/MusicDna/MusicDnaYearPicker.h"
#include "UI/Widgets/TonvikToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/** The filter panel of the Music DNA tab: "FILTERS" with "Clear", the foldable DAW, Folder and
    Years sections, "Favorites only" and the count lines. It never changes the filter itself:
    every choice leaves through a callback and comes back through setFilter. */
class MusicDnaFilterBar : public juce::Component
{
public:
    /* The values are array indices into sectionBounds and sectionOpen, so they must run from 0
       without gaps and stay below the size of 3. */
    enum Section
    {
        dawSection = 0,
        folderSection = 1,
        yearsSection = 2
    };

    MusicDnaFilterBar();
    ~MusicDnaFilterBar() override;

    std::function<void()> onLayoutChanged;
    std::function<void (const juce::String&)> onDawClicked;
    std::function<void()> onDawCleared;
    std::function<void()> onClearFilters;
    std::function<void (juce::StringArray)> onFoldersChosen;
    std::function<void (std::optional<std::int32_t>, std::optional<std::int32_t>)> onYearsChosen;
    std::function<void (bool)> onFavouritesOnly;

    /** Keeps the folding. */
    void setFilter (const MusicDnaFilterView& view);
    void setCounts (const juce::StringArray& lines);

    int heightForWidth (int width) const;
    juce::String dawValue() const;
    juce::String folderValue() const;
    juce::String yearValue() const;
    void clearClicked();

    /* Hands out the child itself, not a copy: a change made through the reference shows in this
       panel, and the reference must not outlive it. */
    MusicDnaFolderPicker& folders() noexcept { return folderPicker; }
    MusicDnaYearPicker& yearsPicker() noexcept { return yearPicker; }
    TonvikToggle& favouritesToggle() noexcept { return favouritesSwitch; }
    const std::vector<juce::Rectangle<int>>& dawRows() const noexcept { return dawRowBounds; }
    /* The index is not checked here or in isOpen, so pass a Section value; -1 would turn into a
       huge index through the cast. */
    juce::Rectangle<int> sectionHeader (int section) const { return sectionBounds[(size_t) section]; }
    bool isOpen (int section) const { return sectionOpen[(size_t) section]; }
    juce::Rectangle<int> clearBounds() const noexcept { return clearArea; }
    juce::Rectangle<int> favouritesBounds() const noexcept { return favouritesArea; }
    juce::Rectangle<int> countBounds() const noexcept { return countArea; }
    const juce::StringArray& counts() const noexcept { return countLines; }
    bool filterSet() const noexcept { return anyActive; }

    /** The click handling of a release at that point. */
    void clickAt (juce::Point<int> position);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void layoutChildren();
    int countLineHeight (const juce::String& line, int width) const;
    void paintHeader (juce::Graphics&, juce::Rectangle<int> area, int section, const juce::String& title,
                      const juce::String& value, bool active) const;
    void fold (int section);

    std::vector<MusicDnaFilterView::Daw> daws;
    MusicDnaFolderPicker folderPicker;
    MusicDnaYearPicker yearPicker;
    TonvikToggle favouritesSwitch;
    juce::StringArray countLines;
    std::vector<juce::Rectangle<int>> dawRowBounds;
    juce::Rectangle<int> clearArea, favouritesArea, countArea;
    /* Default rectangles are empty and contain no point, so no header can be hit before bounds
       have been assigned. */
    std::array<juce::Rectangle<int>, 3> sectionBounds;
    /* Indexed by Section. A fourth section needs a larger size here and in sectionBounds plus its
       own true, as an omitted initialiser would start it folded. */
    std::array<bool, 3> sectionOpen { true, true, true };
    bool anyActive = false;
    bool dawActive = false, folderActive = false, yearsActive = false;
    juce::String singleDawKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaFilterBar)
};
