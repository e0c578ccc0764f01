#pragma once

#include "UI/Export/ExportInstrumentSort.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The searchable list from which the user picks the instrument MIDI tracks receive: a
    default row, group headings, one row per passing item with its format tag, two sort
    buttons and a footer. Shows the caller's items without copying them; never changes the
    choice itself. Message thread only. */
class ExportInstrumentList : public juce::Component
{
public:
    using SortMode = ExportInstrumentSort::SortMode;

    /** What is chosen now; all texts empty while the export uses the default. */
    struct State
    {
        juce::String pluginId, name, vendor;
        /** The last choice is not installed. */
        bool missing = false;
        bool defaultIsOsc = false;
        /** A choice is set that none of the items matches. */
        bool unlisted = false;
    };

    /** The codes of the rows that are not items. */
    enum RowCode
    {
        defaultRow = -1,
        nothingFoundRow = -2,
        missingRow = -3,
        stockHeading = -4,
        pluginsHeading = -5
    };

    static constexpr int rowHeight = 48;
    static constexpr int sortRadioGroup = 3701;

    /** The items must stay alive and unchanged while the list exists; after a change the owner
        calls `refreshRows` or `setState`. */
    ExportInstrumentList (const std::vector<ExportInstrumentItem>& items, State state,
                          std::function<bool (int itemIndex)> onChoose, std::function<void()> onDismiss,
                          std::function<void()> onClosed);
    ~ExportInstrumentList() override;

    void setState (State);
    const State& getState() const noexcept { return state; }
    /** Also tells the process-wide changed callback. */
    void setMode (SortMode);

    void refreshRows (bool keepPosition);
    void refreshForCounts() { refreshRows (true); }
    void repaintRows();
    void updateSortButtons();

    /** -1 or an item row raises `onChoose`; headings and the other rows choose nothing. */
    bool choose (int rowIndex);
    void dismiss();

    int visibleCount() const noexcept { return (int) rowCodes.size(); }
    const std::vector<int>& shownRows() const noexcept { return rowCodes; }
    juce::String footerText() const { return footer.getText(); }
    bool footerShown() const { return footer.isVisible(); }
    bool selectedChoiceIsVisible() const;
    bool isSelectedPlugin (int itemIndex) const;
    /** The caption's width at 11 px plus 18. */
    static int sortWidth (const juce::Button&);

    juce::TextEditor& searchField() noexcept { return search; }
    juce::Button& alphabeticButton() noexcept { return alphabetic; }
    juce::Button& mostUsedButton() noexcept { return mostUsed; }
    const juce::Button& alphabeticButton() const noexcept { return alphabetic; }
    const juce::Button& mostUsedButton() const noexcept { return mostUsed; }
    juce::Viewport& viewport() noexcept { return view; }
    juce::Component& rowsComponent() noexcept { return rows; }
    /** The tag of an item row in the rows' coordinates; empty for stock instruments. */
    juce::Rectangle<int> formatTagBounds (int rowIndex) const;
    /** The name's area of an item row in the rows' coordinates. */
    juce::Rectangle<int> nameBounds (int rowIndex) const;

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    class Rows : public juce::Component
    {
    public:
        explicit Rows (ExportInstrumentList& o) : owner (o) {}
        void paint (juce::Graphics&) override;
        void mouseUp (const juce::MouseEvent&) override;
        static void drawCheck (juce::Graphics&, juce::Rectangle<int> row);

    private:
        void paintItem (juce::Graphics&, int item, juce::Rectangle<int> row) const;
        ExportInstrumentList& owner;
    };

    /** The item that shows the choice, or -1; found once per refresh so painting stays linear. */
    int findChosenItem() const;
    bool defaultIsChoice() const;
    static juce::String tagText (const ExportInstrumentItem&);

    const std::vector<ExportInstrumentItem>& items;
    State state;
    std::function<bool (int)> onChoose;
    std::function<void()> onDismiss;
    std::function<void()> onClosed;
    juce::TextEditor search;
    juce::TextButton alphabetic, mostUsed;
    Rows rows { *this };
    juce::Viewport view;
    juce::Label footer;
    juce::String filter;
    std::vector<int> rowCodes;
    int chosenItem = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportInstrumentList)
};
