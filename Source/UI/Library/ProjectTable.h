#pragma once

#include "UI/Widgets/KeylessTableListBox.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "ViewModel/ProjectRowView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The library's table of projects: one row per ProjectRowView in the order given, twelve
    columns, multi-selection, a context menu, a version arrow on group lead rows and a Master
    column that shows, plays and seeks each project's mixdown or arrangement preview. It never
    sorts, filters or groups itself: a header click asks the owner, who hands back new rows.
    Message thread only. */
class ProjectTable : public juce::Component,
                     private juce::Timer
{
public:
    ProjectTable();
    ~ProjectTable() override;

    /** The header asks for a new sort. */
    std::function<void (int columnId, bool ascending)> onSortChanged;
    /** The header state text after the user changed columns or sort. */
    std::function<void (const juce::String& layout)> onLayoutChanged;
    /** Fills the master fields of a row copy for its Master cell; true while its look-up is
        still pending, which keeps the table refreshing. */
    std::function<bool (ProjectRowView&)> prepareMasterRow;
    /** True while master or preview look-ups are still open. */
    std::function<bool()> masterWorkOpen;
    /** Start or stop the row's master or preview. */
    std::function<void (const juce::String& uid)> onPlayMaster;
    /** Play the row's master or preview from a fraction of its length. */
    std::function<void (const juce::String& uid, double fraction)> onSeekMaster;
    /** A lead row's version arrow was clicked: open is the wanted state. */
    std::function<void (std::int64_t versionGroupId, bool open)> onVersionsToggled;
    /** The selected row changed; empty when the selection became empty. */
    std::function<void (const juce::String& uid)> onSelectionChanged;
    std::function<void (const juce::String& uid)> onOpenProject;
    /** A context menu for the selected rows, in row order, at a screen point. */
    std::function<void (const std::vector<juce::String>& uids, juce::Point<int> screenPoint)> onMenu;

    /** Replaces the rows. The selected project stays selected when it is among them; when it
        is not, the table shows no selection but keeps remembering it, and selects it again
        once a later row set has it. No selection callback either way. */
    void setRows (std::vector<ProjectRowView> rows);

    /** Shown below the header while there are no rows. */
    void setEmptyMessage (const juce::String& message);
    const juce::String& emptyMessageForTest() const noexcept { return emptyMessage; }

    /** Which project's master or preview plays, where (0..1) and the preview's status text. */
    void setPlayback (const juce::String& uid, std::optional<double> fraction, const juce::String& status);
    const juce::String& playingUidForTest() const noexcept { return playingUid; }
    std::optional<double> playFractionForTest() const noexcept { return playFraction; }
    const juce::String& playStatusForTest() const noexcept { return playStatus; }

    /** The remembered selection, also while no row shows it. */
    juce::String selectedUid() const { return rememberedUid; }
    /** Uids of all selected rows in row order. */
    std::vector<juce::String> selectedUids() const;
    /** The first row of the remembered uid, or -1. */
    int selectedRow() const;

    /** Selects the row alone without scrolling. */
    void selectRow (int row);
    void showRow (int row);
    /** Selects every row, notifying as a user selection would. */
    void selectAllRows();
    /** Selects the first row of the uid without scrolling; nothing when no row has it. */
    void selectUid (const juce::String& uid);
    /** Selects and scrolls to the first row of the uid; without one, clears the selection and
        the remembered uid, quietly. */
    void selectAndShowUid (const juce::String& uid);
    void openRow (int row);
    /** Keeps a selection that holds the row (else selects the row alone) and asks for the
        menu; a point of (0, 0) stands for the row's centre. */
    void showMenu (int row, juce::Point<int> screenPoint);

    /** The header and the first n rows. */
    juce::Rectangle<int> topRowsBounds (int n) const;

    TonvikTableHeader& header() { return *tableHeader; }
    juce::String layoutState() const;
    /** Applies a saved header state; a sort it cannot use becomes Name ascending, and the
        Plugins, Samples and MIDI columns missing from it are put back at their places. No
        sort callback is raised. */
    void restoreLayout (const juce::String& layout);
    int sortColumn() const;
    bool sortAscending() const;
    /** Raises onLayoutChanged with the header state. */
    void layoutChanged();

    /** The uid held by the row's Name cell on screen; empty when it has none. */
    juce::String uidShownInRow (int row) const;

    juce::TableListBox& listBox() noexcept { return list; }
    const std::vector<ProjectRowView>& shownRows() const noexcept { return rows; }

    void resized() override;
    void paint (juce::Graphics&) override;

    class Model;
    class NameCell;
    class MasterCell;

private:
    void timerCallback() override;
    int firstRowWithUid (const juce::String& uid) const;
    bool validRow (int row) const noexcept { return row >= 0 && row < (int) rows.size(); }

    std::unique_ptr<Model> model;
    KeylessTableListBox list;
    TonvikTableHeader* tableHeader = nullptr;
    std::vector<ProjectRowView> rows;
    juce::String rememberedUid;
    bool settingRows = false;
    bool quietSelect = false;
    juce::String playingUid;
    std::optional<double> playFraction;
    juce::String playStatus;
    juce::String emptyMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectTable)
};

/** The narrowest the library screen makes the table. */
int projectTableMinimumWidth() noexcept;
