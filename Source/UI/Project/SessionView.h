#pragma once

#include "UI/Arrangement/ClipBox.h"
#include "UI/Arrangement/ClipFlash.h"
#include "ViewModel/Project/SessionGridRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

/** The Sessions tab of the project page: the project's clip launcher as a grid of one column
    per track and one row per scene, each filled slot a clip box that plays, selects and drags
    out, a play button per playable scene, and the trailing empty scenes folded into one row.
    Playback marks come from the playback controllers and outlive the data. It keeps a copy
    of what it shows and reports the user's wishes through its callbacks. Message thread only. */
class SessionView : public juce::Component,
                    public juce::TooltipClient,
                    private juce::ScrollBar::Listener
{
public:
    static constexpr int columnWidth = 120;
    static constexpr int rowHeight = 58;
    static constexpr int headerHeight = 24;
    static constexpr int sceneColumnWidth = 100;
    static constexpr int barThickness = 10;
    static constexpr int restRowHeight = 26;

    SessionView();
    ~SessionView() override;

    /** Play a cell: its clip, or its sample when sampleId is not 0. */
    std::function<void (std::int64_t clipId, std::int64_t sampleId)> onPlayCell;
    /** Play this scene, or stop it when it is the sounding one. */
    std::function<void (int sceneIndex)> onScenePlay;
    /** Drag a cell out as a file. */
    std::function<void (std::int64_t clipId, std::int64_t sampleId)> onDragCell;

    /** A new grid: scroll, selection, hover and press start afresh, the flash stops; the
        playback marks stay. */
    void setData (const SessionData&);
    const SessionData& data() const noexcept { return shown; }

    /** Flashes these clips, replacing any running flash. */
    void flashClips (std::vector<long long> clipIds);
    const ClipFlash& flashForTest() const noexcept { return flash; }
    /** Repaints the first cell of the clip (nothing for 0 or a folded scene). */
    void repaintCell (std::int64_t clipId);

    /** Every cell of the sample gets the picture cut to the part of the file it plays. */
    void setSampleWaveform (std::int64_t sampleId, const SharedWavePicture& picture);
    /** The sample that plays (0 none) and where, as a fraction of the whole file. */
    void setSamplePlayback (std::int64_t sampleId, std::optional<double> position);
    /** The MIDI clip that plays (0 none) and where, as a fraction of its picture. */
    void setClipPlayback (std::int64_t clipId, std::optional<double> position);
    /** The scene that plays, -1 none; a change forgets the scene's playheads. */
    void setSoundingScene (int index);
    /** Playheads of the sounding scene's clips, by clip id, as fractions of their pictures. */
    void setScenePlayheads (const std::map<std::int64_t, double>& playheads);
    /** Shown under "Stop scene" on the sounding scene's button, and under "Play scene" on
        the scene that sounded last while none sounds (why it stopped). */
    void setSoundingSceneNote (const juce::String& note);
    const juce::String& soundingSceneNote() const noexcept { return sceneNote; }

    std::int64_t selectedClip() const noexcept { return selectedClipId; }
    std::int64_t selectedSampleId() const noexcept { return selectedSample; }
    /** Selects the clip's first cell, with its sample (0 for none or an unknown clip). */
    void setSelectedClip (std::int64_t clipId);
    /** Arrow move (dx, dy each -1, 0 or 1) to the nearest filled cell of the row (dx) or the
        column (dy); with nothing selected the first cell. Selects and reveals it; false when the
        selection stayed. */
    bool moveSelection (int dx, int dy);
    /** The selected clip's first cell can play. */
    bool selectedCanPlay() const;
    /** Scrolls the clip's first cell into the grid area by the least distance. */
    void revealClip (std::int64_t clipId);

    int visibleSceneCount() const;
    int contentWidth() const;
    int contentHeight() const;

    /** Clamped to the content; the bars follow. */
    void setScrollPosition (juce::Point<int>);
    juce::Point<int> scrollPosition() const noexcept { return scroll; }

    /** On screen; empty for a cell of a folded scene or an index outside the cells. */
    juce::Rectangle<int> cellBounds (size_t cellIndex) const;
    /** The cell's clip box: its cell less 2 px on every side. */
    juce::Rectangle<int> clipBoxBounds (size_t cellIndex) const;
    /** How the cell's clip box is drawn now: its look and its playback marks. */
    ClipBox::State boxState (const SessionCellView&) const;
    /** The hint shown as a tooltip at a point. */
    juce::String hintAt (juce::Point<int>) const;
    /** The scene whose play button is at the point, or -1. */
    int scenePlayRowAt (juce::Point<int>) const;

    juce::Rectangle<int> headerBounds() const noexcept { return headerArea; }
    juce::Rectangle<int> sceneBounds() const noexcept { return sceneArea; }
    juce::Rectangle<int> gridBounds() const noexcept { return gridArea; }
    std::int64_t hoveredClipForTest() const noexcept { return hoveredClip; }
    std::int64_t clickedClipForSampleForTest() const noexcept { return clickedClipForSample; }
    juce::ScrollBar& horizontalBarForTest() noexcept { return horizontalBar; }
    juce::ScrollBar& verticalBarForTest() noexcept { return verticalBar; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    void updateLayout();
    void refreshHover();
    void trackMouse (juce::Point<int>);
    /** The first cell (of a visible scene) under a point of the grid area. */
    const SessionCellView* cellAt (juce::Point<int>) const;
    juce::Rectangle<int> cellRect (const SessionCellView&) const;
    void repaintCellRect (const SessionCellView&);
    void repaintFirstCellOf (std::int64_t clipId);
    void repaintSceneRow (int scene);
    bool scenePlayable (int scene) const;
    void startCellPlayback (std::int64_t clipId, std::int64_t sampleId);

    void paintHeader (juce::Graphics&) const;
    void paintSceneColumn (juce::Graphics&) const;
    void paintSceneControls (juce::Graphics&, int scene) const;
    void paintGridLines (juce::Graphics&) const;
    void paintCells (juce::Graphics&) const;
    void paintRestRow (juce::Graphics&) const;

    SessionData shown;
    juce::Rectangle<int> headerArea, sceneArea, gridArea;
    juce::ScrollBar horizontalBar { false }, verticalBar { true };
    juce::Point<int> scroll;

    std::int64_t selectedClipId = 0, selectedSample = 0, hoveredClip = 0;
    std::optional<juce::Point<int>> mousePoint;
    std::int64_t playingSample = 0, clickedClipForSample = 0, playingClip = 0;
    std::optional<double> samplePosition, clipPosition;
    int soundingScene = -1, lastSoundingScene = -1;
    std::map<std::int64_t, double> scenePlayheads;
    juce::String sceneNote;
    ClipFlash flash;
    std::int64_t pressedClip = 0, pressedSample = 0;
    bool dragArmed = false, dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SessionView)
};
