#pragma once

#include "Scan/Walk/ImportProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The scrolling reading log of the add-projects dialog: one row per project file with its
    state mark, name and detail, run titles as header rows, and a reveal button on failed rows
    whose file is known. Failed rows with a reason grow to show it wrapped. Row heights of
    failed rows are cached per row width, so feeding the same rows again lays out no text.
    Message thread only. */
class ImportLogList : public juce::Component,
                      private juce::ScrollBar::Listener
{
public:
    /** End shows the end of the log, Keep keeps the row at the top where it was, Top scrolls
        to the top. */
    enum class Follow { End = 0, Keep = 1, Top = 2 };

    ImportLogList();
    ~ImportLogList() override;

    /** Called with the row's file when its reveal button is clicked. */
    std::function<void (const juce::File&)> onReveal;

    /** The files of a status, shared rather than copied: a poll brings tens of thousands. */
    using Files = std::shared_ptr<const std::vector<ImportFileView>>;

    /** Shows the files at `positions` of `files`, one row each in that order. Keep finds the
        top row again by its position. */
    void setRows (Files files, std::vector<std::int32_t> positions, Follow);

    /** Shown when there are no rows; takes effect at the next paint. */
    void setEmptyText (const juce::String&);
    const juce::String& getEmptyText() const noexcept { return emptyText; }

    /** The detail as shown: the time for read files, "unchanged" for a skipped file without
        a note, the known notes translated. */
    static juce::String detailText (const ImportFileView&);

    /** The reveal button's caption. */
    static juce::String revealCaption();

    /** The width rows take: the list's width less 8 px for the scroll bar, at least 0. */
    int rowWidth() const;
    int totalHeight() const;
    /** The last row whose top is at or above the content position, -1 if none. */
    int rowAt (int contentY) const;
    /** Row `i` in local coordinates; empty out of range. */
    juce::Rectangle<int> rowBounds (int i) const;
    /** Row `i`'s reveal button in local coordinates, or empty. */
    juce::Rectangle<int> revealBounds (int i) const;
    /** Clicks the reveal button under the local point, if any. */
    void revealAt (juce::Point<int>);

    /** Content position at the top of the view. */
    int scrollPosition() const;
    bool showsScrollBar() const;

    /** Text layouts made for row heights since construction (for tests and benchmarks). */
    int heightLayoutsMade() const noexcept { return layoutsMade; }

    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    void placeRows();
    void updateScrollRange();
    const ImportFileView& rowFile (size_t i) const { return (*files)[(size_t) positions[i]]; }
    int rowHeight (const ImportFileView&);
    juce::TextLayout reasonLayout (const ImportFileView&, int width) const;
    void paintRow (juce::Graphics&, int i);

    Files files = std::make_shared<const std::vector<ImportFileView>>();
    // Per row: its file in `files`, its top and height.
    std::vector<std::int32_t> positions, tops, heights;
    /** A failed row's name, reason and whether it offers its file, as the bytes of
        "name\nreason" with "\n+" after it for a row with a file; looked up without being joined. */
    struct HeightKey
    {
        std::string_view name, detail;
        bool file = false;
    };
    struct HeightKeyHash
    {
        using is_transparent = void;
        std::size_t operator() (std::string_view joined) const noexcept;
        std::size_t operator() (const HeightKey&) const noexcept;
    };
    struct SameHeightKey
    {
        using is_transparent = void;
        bool operator() (std::string_view a, std::string_view b) const noexcept { return a == b; }
        bool operator() (const HeightKey&, std::string_view joined) const noexcept;
        bool operator() (std::string_view joined, const HeightKey& key) const noexcept { return (*this) (key, joined); }
    };
    std::unordered_map<std::string, int, HeightKeyHash, SameHeightKey> heightCache;
    int cachedWidth = -1;
    int layoutsMade = 0;
    juce::ScrollBar scrollBar { true };
    juce::String emptyText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportLogList)
};
