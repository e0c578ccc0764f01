#pragma once

#include "UI/Widgets/KeylessTableListBox.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "ViewModel/ImportNotesRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The Import notes tab of the project page: what the importer could not carry over, as a
    two-column table with a footer that counts the real losses. Keeps the selected note
    across sorts and updates. Message thread only. */
class FindingsView : public juce::Component
{
public:
    static constexpr int headerHeight = 30, rowHeight = 34, footerHeight = 40;

    enum Column
    {
        noteColumn = 1,
        detailsColumn = 2
    };

    FindingsView();
    ~FindingsView() override;

    /** The header's state text after the user changed the columns or the sort. */
    std::function<void (const juce::String& layout)> onLayoutChanged;

    void setRows (const std::vector<FindingRowView>& rows);
    /** Columns 1 and 2; any other id does nothing. Equal texts keep their order. */
    void sortRows (int columnId, bool forwards);

    juce::String layoutState() const;
    void restoreLayout (const juce::String& text);
    void layoutChanged();

    const FindingRowView* rowAt (int index) const;
    const std::vector<FindingRowView>& rowsShown() const noexcept { return shownRows; }
    const juce::String& selectedKey() const noexcept { return selected; }
    /** Whether the row is drawn selected: the list selects it or it is the selected note. */
    bool rowLooksSelected (int index) const;

    juce::String footerText() const;
    static juce::String emptyText();

    /** The key that makes two rows the same note. */
    static juce::String keyOf (const FindingRowView&);

    KeylessTableListBox& listBox() noexcept { return list; }
    TonvikTableHeader& header() noexcept { return *tableHeader; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    class Model;
    friend class Model;

    void selectKeyRows (bool deselectOthers);

    std::unique_ptr<Model> model;
    KeylessTableListBox list;
    TonvikTableHeader* tableHeader = nullptr;
    std::vector<FindingRowView> allRows, shownRows;
    juce::String selected;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindingsView)
};
