#pragma once

#include "MusicDna/DnaYearRows.h"
#include "UI/Widgets/TonvikTextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

/** One song's change of its year set by hand: the uids of every version and the year, or none
    to remove the year set by hand. */
struct YearRequest
{
    juce::StringArray projectUids;
    std::optional<std::int32_t> year;
};

/** The table of the "Years of your songs" dialog: a row per song with name, folder, DAW, year
    and where the year comes from. A year is typed into a row, removed with its cross, or set
    for the selected songs by the dialog; every change leaves as year requests and the songs
    come back through setSongs. Message thread. */
class MusicDnaUndatedList : public juce::Component,
                            public juce::TooltipClient
{
public:
    enum class Filter : std::int32_t
    {
        all = 0,
        noReliableYear = 1,
        byHand = 2
    };

    enum class Column : std::int32_t
    {
        song = 0,
        folder = 1,
        daw = 2,
        year = 3,
        origin = 4
    };

    /** Where a song's year comes from; the song's kind. */
    enum Origin : std::int32_t
    {
        byHandOrigin = 0,
        projectOrigin = 1,
        fileOrigin = 2,
        unsureOrigin = 3
    };

    static constexpr int rowHeight = 28;

    MusicDnaUndatedList();
    ~MusicDnaUndatedList() override;

    std::function<void (std::vector<YearRequest>)> onYears;
    std::function<void()> onSelectionChange;

    /** Four digits from 1950 to next year by the local calendar. */
    static bool validYear (const juce::String& text);
    static std::pair<int, int> columnRange (Column, int width);
    static juce::String originText (std::int32_t origin);
    static juce::String originTooltip (std::int32_t origin);
    static void paintCheck (juce::Graphics&, juce::Rectangle<float> area, bool checked);

    void setRowError (bool);
    void setSongs (std::vector<MusicDnaUndated> songs);
    int countFor (Filter) const;
    void setFilter (Filter);
    void setSearch (const juce::String& text);
    void sortBy (Column);
    bool allVisibleSelected() const;
    void toggleAllVisible();
    std::vector<YearRequest> requestsFor (bool useFileYear, std::optional<std::int32_t> year) const;
    void toggleRow (int row);
    juce::Rectangle<int> yearField (int row) const;
    juce::Rectangle<int> crossArea (int row) const;
    void startEditing (int row);
    void commitRow();
    void cancelEditing();
    void removeHandYear (int row);

    Filter filter() const noexcept { return shownFilter; }
    Column sortColumn() const noexcept { return sortKey; }
    bool sortAscending() const noexcept { return ascending; }
    int visibleCount() const noexcept { return (int) visible.size(); }
    const MusicDnaUndated& visibleSong (int row) const { return songs[(size_t) visible[(size_t) row]]; }
    int selectedCount() const noexcept { return (int) selection.size(); }
    bool isSelected (const juce::String& key) const { return selection.count (key) > 0; }
    const juce::String& editedKey() const noexcept { return editKey; }
    TonvikTextField& rowEditor() noexcept { return editor; }

    /** The release handling at a position in the list. */
    void clickAt (juce::Point<int> position);
    juce::String tooltipAt (juce::Point<int> position) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

    void paintRow (juce::Graphics&, int row) const;

private:
    /** A song's place under each column's order, so that sorting compares numbers; ranks are
        equal exactly where the column's text comparison finds the texts equal. Folder and DAW
        ranks are made when first sorted by. */
    struct SortRanks
    {
        int name = 0;
        int folder = 0;
        int daw = 0;
        int year = 0;
    };

    void rankSongs();
    void sortSongs();
    void rebuildVisible();
    bool passes (const MusicDnaUndated&) const;
    void resetOutline();

    std::vector<MusicDnaUndated> songs;
    std::vector<SortRanks> ranks; // parallel to songs
    bool folderRanked = false, dawRanked = false;
    std::vector<int> visible;
    std::set<juce::String> selection;
    Filter shownFilter = Filter::all;
    juce::String search;
    Column sortKey = Column::song;
    bool ascending = true;
    TonvikTextField editor;
    juce::String editKey;
    int hoverRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaUndatedList)
};
