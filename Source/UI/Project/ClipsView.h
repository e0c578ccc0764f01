#pragma once

#include "UI/Motion/BarMotion.h"
#include "UI/Widgets/KeylessTableListBox.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "ViewModel/Project/MidiRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

/** The MIDI tab of the project page: one row per MIDI clip with its play glyph, drag grip,
    note picture, name, track, instrument, key, length and use count. Clips play from the
    glyph or from a point of their picture, preview with their own instrument, drag out as
    files, sort by column, and marked clips save through a one-item menu. The note picture
    of the sounding clip shows the playhead motion. Message thread only. */
class ClipsView : public juce::Component,
                  private juce::Timer,
                  private juce::KeyListener
{
public:
    static constexpr int headerHeight = 30, rowHeight = 48;

    /** Column ids. */
    enum Column
    {
        playColumn = 1,
        gripColumn,
        pictureColumn,
        nameColumn,
        trackColumn,
        instrumentColumn,
        keyColumn,
        lengthColumn,
        usedColumn
    };

    ClipsView();
    ~ClipsView() override;

    /** Every timer tick while a plugin preview is busy. */
    std::function<void()> onPluginPreviewTick;
    /** Play or stop the clip. */
    std::function<void (std::int64_t clipId)> onPlayClip;
    /** Start or stop the clip's preview with its own instrument. */
    std::function<void (std::int64_t clipId)> onPlayWithPlugin;
    /** Play the clip from a fraction of its length. */
    std::function<void (std::int64_t clipId, double position)> onPlayClipAt;
    std::function<void (std::int64_t clipId)> onDragClip;
    /** The marked clips, ids ascending. */
    std::function<void (const std::vector<std::int64_t>& clipIds)> onSaveClips;
    /** The header's state text after the user changed the columns or the sort. */
    std::function<void (const juce::String& layout)> onLayoutChanged;

    /** New rows: keeps the sort, the selected clip and the marked clips that are still there;
        forgets the playback notes. */
    void setRows (const std::vector<ClipRowView>& rows);
    /** Columns 4 to 9; any other id does nothing. Rows that compare equal keep their order. */
    void sortRows (int columnId, bool forwards);

    juce::String layoutState() const;
    void restoreLayout (const juce::String& text);
    void layoutChanged();

    /** The clip the clip player plays; 0 for none. */
    void setSoundingClip (std::int64_t clipId);
    /** The clip player's position (fraction of the clip) and the clip's length in seconds. */
    void setPlayhead (std::optional<double> position, std::optional<double> seconds);
    /** Motion on note pictures, as the user's setting says. */
    void setMotion (bool on);
    void setPluginPlayhead (std::int64_t clipId, std::optional<double> position, std::optional<double> seconds);
    /** An active preview with an empty text plays; with a text it is preparing. */
    void setPluginPreviewState (std::int64_t clipId, const juce::String& text, bool active);
    /** Added to the clip's play tooltip; an empty text removes it. */
    void setPlaybackNote (std::int64_t clipId, const juce::String& text);

    /** The selected clip when a shown row has it and can play, else 0. */
    std::int64_t selectedClipId() const;
    /** Arrow move by rows: row 0 without a selection; false past either end. */
    bool moveSelection (int dy);

    const ClipRowView* rowAt (int index) const;
    int rowCount() const noexcept { return (int) shownRows.size(); }
    /** Header position and width, y 0 and the row height; empty when hidden. */
    juce::Rectangle<int> columnBounds (int columnId) const;
    const BarMotion* motionFor (const ClipRowView&) const;
    void repaintMotionRow();
    /** The tooltip of a cell; empty outside the rows. */
    juce::String hintAt (int row, int columnId) const;

    /** The menu item's text for the current marks. */
    juce::String saveMenuText() const;
    /** What choosing the menu item does: onSaveClips with the marked ids, ascending. */
    void saveMarkedClips();
    /** Control-A (or Command-A) marks every row; the list's keys come here first. */
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;
    const std::set<std::int64_t>& marks() const noexcept { return markedIds; }
    const std::vector<ClipRowView>& rowsShown() const noexcept { return shownRows; }
    const BarMotion& motionForTest() const noexcept { return motion; }
    bool isTimerRunningForTest() const noexcept { return isTimerRunning(); }
    /** The plugin playhead shown on the clip, if any. */
    std::optional<double> pluginPlayheadForTest (std::int64_t clipId) const
    {
        return clipId == pluginPlayheadClipId ? pluginPlayhead : std::nullopt;
    }
    KeylessTableListBox& listBox() noexcept { return list; }
    TonvikTableHeader& header() noexcept { return *tableHeader; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    class Model;
    friend class Model;

    void timerCallback() override;
    void recomputeMarks();
    void reselect();
    void repaintRowsOf (std::int64_t clipId);
    bool sortColumnSet() const;
    void paintCell (juce::Graphics&, const ClipRowView&, int columnId, juce::Rectangle<int> cell) const;
    void cellClicked (int row, int columnId, const juce::MouseEvent&);
    void showSaveMenu (int row);

    std::unique_ptr<Model> model;
    KeylessTableListBox list;
    TonvikTableHeader* tableHeader = nullptr;

    std::vector<ClipRowView> allRows, shownRows;
    std::int64_t selectedClip = 0;
    std::set<std::int64_t> markedIds;
    int updating = 0;
    std::int64_t soundingClipId = 0;
    std::optional<double> playhead;
    std::int64_t pluginPlayheadClipId = 0;
    std::optional<double> pluginPlayhead;
    std::int64_t busyClipId = 0;
    BarMotion motion;
    bool motionEnabled = true;
    std::map<std::int64_t, juce::String> playbackNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipsView)
};
