#pragma once

#include "UI/Motion/BarMotion.h"
#include "UI/FilterStudio/StudioViewRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

/** The grid of result tiles of the Filter studio: one tile per clip group (note picture) or
    audio file (waveform), split into sections under date headings when a tile carries one. It
    lays the tiles out for its width, paints and hit-tests only the rows near the clip or the
    pointer, tells which tiles are in view, shows the playing tile with playhead and bar motion,
    and turns presses into select, play, play-from, drag-out and marking for "Save as...".
    Selection, marks and the playing tile are kept as ids, so they outlive a new result list.
    Message thread only. */
class StudioTiles : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    StudioTiles();
    ~StudioTiles() override;

    /** A press on the body of a tile. */
    std::function<void (long long id)> onSelect;
    /** A press on the picture; the position is a fraction 0 to 1 of the clip or file. */
    std::function<void (long long id, double position)> onPlayAt;
    /** A press on the play button. */
    std::function<void (long long id)> onPlay;
    /** A drag that began on the drag grip. */
    std::function<void (long long id, juce::Component& source)> onDragOut;
    /** The tile menu's save entry, with the marked ids ascending. */
    std::function<void (std::vector<long long> ids)> onSaveAs;

    static constexpr int margin = 12, columnWidth = 226, tileHeight = 128, rowStep = 140, headingBlock = 36;
    static constexpr int pictureHeight = 62, rowReach = 128, dragDistance = 6;

    /** Columns for a width: at least 1. */
    static int columnsFor (int width);
    int columns() const { return columnsFor (getWidth()); }
    /** The height the grid needs at a width. */
    int heightFor (int width) const;
    /** The index must be valid. */
    juce::Rectangle<int> tileBounds (int index) const { return tileRects[(size_t) index]; }
    const std::vector<int>& tileTopsForTest() const noexcept { return tileTops; }
    const std::vector<std::pair<int, juce::String>>& headingsForTest() const noexcept { return headings; }

    /** Replaces the results; selection, playing tile and motion are kept, marks of ids that are
        gone are dropped. */
    void setTiles (std::vector<StudioTileView> tiles);
    const std::vector<StudioTileView>& getTiles() const noexcept { return tiles; }
    void setPicture (long long id, const NotePictureView& picture, const juce::String& note);
    void setWave (long long id, const std::vector<WavePoint>& points, const juce::String& note);
    bool hasWave (long long id) const;

    /** Shows the id as selected; calls nothing. */
    void setSelected (long long id);
    long long selectedId() const noexcept { return selected; }
    int selectedIndex() const;
    /** The tile one row above (direction below 0) or below, nearest by centre, or -1. */
    int verticalNeighborIndex (int index, int direction) const;
    /** The ids of the tiles in the enclosing viewport's view, in tile order. */
    std::vector<long long> visibleIds() const;

    /** Which tile plays (0 none) where; seconds is the clip's length for the bar motion. */
    void setPlayback (long long id, std::optional<double> position, std::optional<double> seconds);
    /** Bar motion for audio (waves) and MIDI (notes) tiles. */
    void setMotion (bool waves, bool notes);
    bool motionOn (long long id) const noexcept { return id < 0 ? waveMotion : noteMotion; }
    const BarMotion& barMotion() const noexcept { return motion; }
    long long playingTile() const noexcept { return playingId; }
    void repaintMotion();
    void repaintTile (long long id);

    void refreshHover();
    int indexAt (juce::Point<int>) const;
    void setHover (int index);
    int hoverTile() const noexcept { return hoverIndex; }

    const std::set<long long>& markedIds() const noexcept { return marked; }
    long long anchor() const noexcept { return anchorId; }
    void pruneMarks();

    /** Marks the tile when it is not marked and builds its menu: item 1 saves the marked ids. */
    juce::PopupMenu saveMenuFor (int index);
    /** The tile menu at the mouse, shown asynchronously. */
    void showSaveMenu (int index);
    /** What the tile menu does with its result. */
    void saveMenuChosen (int result);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    void rebuildLayout();
    /** Candidate indexes [first, last) for tiles whose top lies in [top - rowReach, bottom]. */
    std::pair<int, int> candidates (int top, int bottom) const;
    int indexOf (long long id) const;
    void paintTile (juce::Graphics&, int index, double now) const;

    std::vector<StudioTileView> tiles;
    std::vector<int> tileTops;
    std::vector<juce::Rectangle<int>> tileRects;
    std::vector<std::pair<int, juce::String>> headings;
    /** Index of the first tile of each section. */
    std::vector<int> sectionStarts;
    std::unordered_map<long long, int> indexById;
    long long selected = 0;
    std::set<long long> marked;
    long long anchorId = 0;
    long long playingId = 0;
    std::optional<double> playhead;
    BarMotion motion;
    bool waveMotion = true, noteMotion = true;
    int hoverIndex = -1;
    long long dragId = 0;
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioTiles)
};
