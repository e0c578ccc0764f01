#pragma once

#include "UI/Motion/BarMotion.h"
#include "UI/Project/SampleChoiceBar.h"
#include "UI/Project/SampleLocateBoxView.h"
#include "UI/Widgets/CellSortOrder.h"
#include "UI/Widgets/KeylessTableListBox.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "ViewModel/Project/SamplesTabRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class SampleLocateBox;

/** The Samples tab of the project page: a sortable table of the project's samples with play
    button, drag grip, name and badge, waveform or missing state, length, tempo, key, tracks
    and uses. It plays from any point of a waveform, saves copies of the marked rows, and
    offers three ways to locate a missing file (its waveform cell, the row menu, a file
    dropped onto the row). It keeps a copy of the rows it shows and reports every wish
    through its callbacks. Message thread only. */
class SamplesView : public juce::Component,
                    public juce::FileDragAndDropTarget,
                    public juce::Timer,
                    public juce::KeyListener
{
public:
    /** Column ids. */
    enum Column { play = 9, grip = 1, name = 2, waveform = 3, length = 4, tempo = 5, key = 6, track = 7, used = 8 };
    static constexpr int headerHeight = 30, rowHeight = 32;
    static constexpr int choiceBarHeight = 46;

    SamplesView();
    ~SamplesView() override;

    std::function<void (const juce::String& uid)> onDragSample;
    /** The marked rows' uids in uid text order. */
    std::function<void (const juce::StringArray& uids)> onSaveAs;
    std::function<void (const juce::String& uid, double fraction)> onPlayFromWave;
    std::function<void (const juce::String& uid)> onTogglePlayback;
    /** The header state after the user moved, resized or sorted columns. */
    std::function<void (const juce::String& headerState)> onLayoutChanged;
    std::function<void (const juce::String& uid)> onLocate;
    std::function<void (const juce::String& uid)> onReveal;
    std::function<void (const juce::String& uid)> onCopyPath;
    std::function<void (const juce::String& uid)> onChooseFile;
    std::function<void (const juce::String& uid)> onForgetChoice;
    std::function<void (const juce::String& uid, const juce::String& path)> onFileDropped;
    /** Whether a dragged file can be a sample; unset accepts every file. */
    std::function<bool (const juce::String& path)> acceptsFile;
    std::function<void()> onUndoChoice;
    /** After the choice bar's cross hid the bar. */
    std::function<void()> onChoiceBarClosed;

    /** New rows, sorted as the header says; selection and marks stay on rows still shown. */
    void setRows (const std::vector<SampleRowView>& rows);
    /** Sorts by a column; the play, grip and Waveform columns (and 0) change nothing. */
    void sortRows (int columnId, bool forwards);

    /** Applies a saved header state; a sort it cannot use leaves the table unsorted, and the
        play column comes first. Never raises onLayoutChanged. */
    void restoreLayout (const juce::String& headerState);
    juce::String layoutState() const;

    /** Names of the shown rows whose file is missing, in display order. */
    std::vector<juce::String> missingFileNames() const;
    void scrollToFirstMissing();
    /** The selected row's sample id when that row can play, else 0. */
    std::int64_t selectedSampleId() const;
    /** Arrow move by rows: row 0 without a selection; false past either end. */
    bool moveSelection (int dy);
    /** What the tab says when the project has no samples. */
    static juce::String emptyText();

    void setSoundingSample (const juce::String& uid);
    void setLoading (bool);
    /** An empty text removes the uid's note. */
    void setPlaybackNote (const juce::String& uid, const juce::String& text);
    /** The sounding sample's position (fraction) and length in seconds. */
    void setPlayhead (std::optional<double> position, std::optional<double> lengthSeconds);
    void setMotion (bool on);
    /** Set by the owner while a sample is dragged out of the window. */
    void setDragOutActive (bool active) { dragOutActive = active; }

    /** Opens the locate box at the row's Waveform cell and returns it (owned by its call-out);
        null when no shown row has the uid or the view is not on screen. */
    SampleLocateBox* showLocateBox (const juce::String& uid, const LocateBoxView&);

    void showChoiceBar (const juce::String& message, const juce::String& detail);
    void hideChoiceBar();

    /** The row menu of a shown row, as it would open now (marks the row alone when it is not
        marked); empty for a row that does not exist. */
    juce::PopupMenu rowMenu (int row);
    void showRowMenu (int row);
    void menuChosen (const juce::String& uid, int item);

    /** The tooltip of a cell. */
    juce::String hintAt (int row, int columnId) const;

    /** The row under a point of the view; -1 on the header or outside the table. */
    int rowIndexAt (juce::Point<int>) const;
    /** The row's Waveform cell in view coordinates; empty when hidden or not shown. */
    juce::Rectangle<int> waveformCell (int row) const;

    const std::vector<SampleRowView>& shownRows() const noexcept { return shown; }
    const juce::String& selectedUid() const noexcept { return selectedRowUid; }
    const std::set<juce::String>& markedUids() const noexcept { return marked; }
    const juce::String& soundingUid() const noexcept { return sounding; }
    const juce::String& locateHoverUid() const noexcept { return locateHover; }
    const juce::String& dropTargetUid() const noexcept { return dropTarget; }
    const BarMotion& barMotion() const noexcept { return motion; }
    bool motionOn() const noexcept { return motionEnabled; }
    /** Rows repainted by the motion timer since it last started. */
    int motionRepaints() const noexcept { return motionRepaintCount; }

    TonvikTableHeader& header() noexcept { return *tableHeader; }
    juce::TableListBox& table() noexcept { return list; }
    SampleChoiceBar& choiceBar() noexcept { return bar; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    void timerCallback() override;

    class Model;

private:
    bool takesDrop (const SampleRowView&) const;
    int rowOfUid (const juce::String& uid) const;
    void pruneMarkedRows();
    void rememberMarkedRows();
    void restoreMarkedRows();
    void selectRowsOf (const juce::String& uid, bool lastOnly);
    void updateDropTarget (const juce::StringArray& files, int x, int y);
    void setLocateHover (const juce::String& uid);
    void repaintRowsOf (const juce::String& uid);
    void repaintMotionRows();
    void paintDropTarget (juce::Graphics&);
    void layoutChanged();
    void updateHover (const juce::MouseEvent&);

    std::unique_ptr<Model> model;
    KeylessTableListBox list;
    TonvikTableHeader* tableHeader = nullptr;
    SampleChoiceBar bar;

    std::vector<SampleRowView> given, shown;
    CellSortOrder sortOrder;
    juce::String selectedRowUid;
    std::set<juce::String> marked;
    int updatingDepth = 0;

    juce::String sounding;
    bool loading = false;
    std::optional<double> playhead;
    BarMotion motion;
    bool motionEnabled = true;
    int motionRepaintCount = 0;
    std::map<juce::String, juce::String> playbackNotes;

    juce::String locateHover, dropTarget, dropFileName;
    bool dragOutActive = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SamplesView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplesView)
};
