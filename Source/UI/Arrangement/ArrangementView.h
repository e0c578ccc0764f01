#pragma once

#include "UI/Arrangement/ArrangementAutoButton.h"
#include "UI/Arrangement/ArrangementPlayButton.h"
#include "UI/Arrangement/ClipFlash.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "ViewModel/ArrangementData.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/** The Arrangement tab of the project page: a zoomable timeline of the open project's lanes
    (46 px each) with the track column on the left, a bar or seconds ruler and the section
    strip on top, clip boxes over a bar and beat grid, the playhead, the skipped clips and the
    detail panel of the selected clip at the bottom.

    Shows what it is given and never changes the library: every user action leaves through
    one of the callbacks, and the owner drives it back through the setters. Ticks run at 960
    per beat from the arrangement's start. Message thread only. */
class ArrangementView : public juce::Component,
                        public juce::TooltipClient,
                        public juce::ScrollBar::Listener
{
public:
    /** The state of a lane's track drag file while it is made. */
    struct TrackRender
    {
        /** 0..1 while rendering. */
        std::optional<double> progress;
        /** The drag file is ready. */
        bool ready = false;
        /** Shown when there is no progress; also the render text's tooltip. */
        juce::String text;
    };

    ArrangementView();
    ~ArrangementView() override;

    //==============================================================================
    // Callbacks, each raised only when set.

    std::function<void (long long clipId)> onClipSelected;
    std::function<void()> onEmptyClicked;
    std::function<void (double zoom)> onZoomChanged;
    std::function<void (long long clipId, long long sampleId)> onPlayClip;
    /** `fraction` is of the clip's picture, or of the sample file for a sliced audio clip. */
    std::function<void (long long clipId, long long sampleId, double fraction)> onPlayClipFrom;
    std::function<void (long long clipId, long long sampleId)> onDragClip;
    std::function<void (bool open)> onDetailOpenChanged;
    std::function<void (int lane)> onDragTrack;
    std::function<void (int lane)> onTrackGripDown;
    std::function<void (int lane, bool muted)> onTrackMuteChanged;
    std::function<void (int lane, bool solo)> onTrackSoloChanged;
    std::function<void (int lane, float volume)> onTrackVolumeChanged;
    std::function<void (int lane)> onTrackVolumeDone;
    std::function<void (int lane, InstrumentPicker::Kind kind, int program)> onTrackInstrumentChanged;
    std::function<void()> onPlayToggle;
    std::function<void()> onAllTracksAuto;
    /** The ruler or section strip was clicked at this tick. */
    std::function<void (long long tick)> onPlayFrom;

    //==============================================================================
    // Data in.

    /** Replaces the arrangement. Keeps zoom, scroll (clamped), the detail panel's state and
        rows, the clock and the playback ids; clears selection, hover, drags, levels, renders,
        the playhead, the flash and the instrument choices (all Auto). */
    void setData (const ArrangementData&);

    /** Gives every bar of this sample the waveform; repaints the timeline when one took it. */
    void setSampleWaveform (long long sampleId, std::shared_ptr<const WavePicture>);

    /** The sample that plays (0 = none) and its position as a fraction of the file. */
    void setSamplePlayback (long long sampleId, std::optional<double> position);

    /** The clip that plays (0 = none) and its position as a fraction of its picture. */
    void setClipPlayback (long long clipId, std::optional<double> position);

    void setDetail (const ClipDetailView&);
    void clearDetail();

    /** Opens or closes the detail panel (18 px header when closed); raises
        onDetailOpenChanged when it changed. */
    void setDetailOpen (bool);
    bool isDetailOpen() const noexcept { return detailOpen; }

    /** 0 clears the selection and the detail rows. */
    void setSelectedClip (long long clipId);
    long long selectedClip() const noexcept { return selectedClipId; }
    long long selectedSampleId() const noexcept { return selectedSample; }

    /** Arrow move (dx, dy each -1, 0 or 1) to the neighbouring clip: dy to the nearest start
        in the next lane up or down, dx to the next clip of the lane; with nothing selected
        the top-left clip. Selects it, raises onClipSelected and reveals it; false when the
        selection stayed. */
    bool moveSelection (int dx, int dy);
    /** The selected clip can play: playable, enabled and on a lane that is not muted. */
    bool selectedCanPlay() const;

    /** Makes these clips' boxes pulse three times. */
    void flashClips (std::vector<long long> clipIds);
    void finishFlashForTest();

    /** Repaints the box of the first bar with that id. */
    void repaintClip (long long clipId);

    /** The bar's box in view coordinates: at least 2 px wide, 38 px high, 4 px below its
        lane's top. */
    juce::Rectangle<int> clipBounds (const ClipBarView&) const;

    /** 0 without a timeline (no known end, or an empty timeline area). */
    double currentPixelsPerTick() const noexcept { return pixelsPerTick; }
    double zoomFactor() const noexcept { return zoom; }
    /** Offset of the timeline content: x from the arrangement's start, y from the first lane. */
    juce::Point<int> scrollPosition() const noexcept { return scroll; }

    /** Where the owner puts the zoom control: at the right end of the scroll strip. */
    juce::Rectangle<int> zoomControlBounds() const;

    /** The arrangement playhead in ticks, or none. Pages the view to a playhead outside it,
        except within 4 s of the user's last scroll. */
    void setArrangementPlayhead (std::optional<long long> tick);
    /** Pages the view to the current playhead as setArrangementPlayhead does. */
    void followPlayhead();

    //==============================================================================
    // Scrolling and zoom.

    /** Clamps and applies the scroll; the scroll bars' echo of it counts as no user scroll. */
    void setScrollPosition (juce::Point<int>);
    /** Scrolls the first bar with that id into view (its start to the left edge when it lies
        outside sideways; its box to the nearer edge when above or below). */
    void revealClip (long long clipId);
    /** Clamped to 1..128; raises onZoomChanged when it changed. */
    void setZoomFactor (double);
    void zoomInStep();
    void zoomOutStep();
    /** Zooms around the timeline's centre. */
    void zoomAroundCentre (double zoom);
    /** Zoom 1 and scroll x 0. */
    void zoomToFit();
    /** Zooms keeping the tick under `anchorX` (view coordinates) in place. */
    void setZoomAround (double zoom, int anchorX);
    /** Holds the playhead's paging off for 4 s. */
    void noteUserScroll();

    //==============================================================================
    // Track column.

    /** Ignored for an invalid lane; the volume is clamped to 0..1. */
    void setTrackControls (int lane, bool muted, bool solo, float volume);
    void setTrackShared (int lane, bool shared);
    /** Meter levels and peaks, 0..1, one per lane; vectors of another length mean no meters. */
    void setTrackLevels (const std::vector<float>& levels, const std::vector<float>& peaks);
    /** With a progress, ready or a text sets the lane's render state; with none removes it. */
    void setTrackRender (int lane, std::optional<double> progress, bool ready, const juce::String& text);
    /** Muted, or silenced by a solo elsewhere, through the lane's parent chain. A negative
        lane gives whether any lane is soloed. */
    bool laneFaded (int lane) const;

    /** The lane whose track column row holds the point, or -1. */
    int laneAt (juce::Point<int>) const;
    juce::Rectangle<int> laneRow (int lane) const;
    juce::Rectangle<int> soloArea (int lane) const;
    juce::Rectangle<int> muteArea (int lane) const;
    juce::Rectangle<int> sharedArea (int lane) const;
    /** Empty for a folder lane and when the name would have too little room. */
    juce::Rectangle<int> gripArea (int lane) const;
    /** Empty for a folder lane. */
    juce::Rectangle<int> sliderArea (int lane) const;
    /** Empty unless a MIDI lane has at least 30 px for it. */
    juce::Rectangle<int> choiceArea (int lane) const;
    /** Empty unless an audio lane has at least 30 px for it. */
    juce::Rectangle<int> renderTextArea (int lane) const;

    //==============================================================================
    // Instrument choices and the corner.

    void setTrackChoice (int lane, InstrumentPicker::Kind kind, int program);
    /** Names what Auto resolved to; only for a lane whose choice is Auto. */
    void setTrackAutoLabel (int lane, const juce::String& label, const juce::String& tooltip);
    void setTrackInstrumentLabel (int lane, const juce::String& label, const juce::String& tooltip);
    /** Opens the instrument menu over the lane's choice box. */
    void openTrackPicker (int lane);
    /** Every lane back to Auto; raises onAllTracksAuto. */
    void setAllTracksAuto();
    /** The two clock texts of the corner. */
    void setClock (const juce::String& position, const juce::String& length);
    /** The corner above the track column. */
    juce::Rectangle<int> cornerArea() const;

    ArrangementPlayButton& playButton() noexcept { return play; }

    //==============================================================================
    // Texts as painted.

    /** The clock's length, as setClock was given it. */
    const juce::String& shownClockLength() const noexcept { return clockLength; }

    /** The skipped clips' list: its head, up to five clips, then how many more. */
    juce::StringArray skippedLines() const;
    /** The detail panel's six column heads, translated and upper-cased. */
    static juce::StringArray detailHeads();

    //==============================================================================
    // For tests: each returns what it names and changes nothing.

    const ArrangementData& dataForTest() const noexcept { return data; }
    const std::vector<ClipDetailView>& detailForTest() const noexcept { return detailRows; }
    const std::vector<BarMarkView>& rulerForTest() const noexcept { return rulerMarks; }
    int rulerStepForTest() const noexcept { return rulerStep; }
    juce::Rectangle<int> trackAreaForTest() const noexcept { return trackArea; }
    juce::Rectangle<int> rulerAreaForTest() const noexcept { return rulerArea; }
    juce::Rectangle<int> sectionAreaForTest() const noexcept { return sectionArea; }
    juce::Rectangle<int> timelineAreaForTest() const noexcept { return timelineArea; }
    juce::Rectangle<int> detailAreaForTest() const noexcept { return detailArea; }
    juce::Rectangle<int> skippedAreaForTest() const noexcept { return skippedArea; }
    juce::Rectangle<int> horizontalAreaForTest() const noexcept { return horizontalArea; }
    juce::Rectangle<int> horizontalScrollBoundsForTest() const { return horizontalBar.getBounds(); }
    juce::ScrollBar& horizontalScrollBarForTest() noexcept { return horizontalBar; }
    juce::ScrollBar& verticalScrollBarForTest() noexcept { return verticalBar; }
    juce::Rectangle<int> selectedClipBoundsForTest() const;
    long long hoveredClipForTest() const noexcept { return hoveredClip; }
    juce::String tooltipForPositionForTest (juce::Point<int> p) const { return hintAt (p); }
    juce::MouseCursor cursorAtForTest (juce::Point<int> p) const { return cursorAt (p); }
    const ClipBarView* barAtForTest (juce::Point<int> p) const { return barAt (p); }
    std::pair<InstrumentPicker::Kind, int> trackChoiceForTest (int lane) const;
    ArrangementAutoButton& autoButtonForTest() noexcept { return autoButton; }
    InstrumentPicker& pickerForTest() noexcept { return picker; }
    int pickerLaneForTest() const noexcept { return pickerLane; }
    const juce::String& cornerTextForTest() const noexcept { return cornerText; }
    juce::Rectangle<int> cornerTextAreaForTest() const noexcept { return cornerTextArea; }
    juce::Rectangle<int> gripAreaForTest (int lane) const { return gripArea (lane); }
    const std::vector<float>& levelsForTest() const noexcept { return levels; }
    const std::map<int, TrackRender>& rendersForTest() const noexcept { return renders; }
    ClipFlash& flashForTest() noexcept { return flash; }
    std::optional<long long> playheadForTest() const noexcept { return playheadTick; }
    /** From now on every repaint request of the view is also appended to the returned list. */
    std::vector<juce::Rectangle<int>>& recordRepaintsForTest();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    juce::MouseCursor getMouseCursor() override;
    juce::String getTooltip() override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

private:
    //==============================================================================
    // Layout and mapping (ArrangementView.cpp).
    void layout();
    void updateRulerLabels();
    bool hasTimeline() const noexcept;
    int xOfTick (long long tick) const;
    int laneTop (int lane) const;
    int contentWidth() const;
    int rulerHelperStep() const;
    /** The index of the mark to start drawing from for the timeline's left edge. */
    size_t firstVisibleMark() const;
    void repaintArea (juce::Rectangle<int>);
    void repaintAll();
    void repaintBoxesOf (const std::vector<long long>& clipIds);
    void repaintBox (const ClipBarView&);

    /** Whether the rows of the lane's boxes reach into the area. */
    bool boxRowMeets (int lane, juce::Rectangle<int> area) const;
    void paintTimelineGround (juce::Graphics&) const;
    void paintGrid (juce::Graphics&) const;
    void paintSections (juce::Graphics&) const;
    void paintLaneSeparators (juce::Graphics&) const;
    void paintRuler (juce::Graphics&) const;
    void paintClips (juce::Graphics&) const;
    void paintPlayhead (juce::Graphics&) const;
    void paintDetail (juce::Graphics&) const;
    void paintSkipped (juce::Graphics&) const;

    //==============================================================================
    // Interaction (ArrangementViewInteraction.cpp).
    const ClipBarView* barAt (juce::Point<int>) const;
    void setHovered (long long clipId);
    void trackMouse (juce::Point<int>);
    void refreshHoverFromMouse();
    juce::MouseCursor cursorAt (juce::Point<int>) const;
    juce::String hintAt (juce::Point<int>) const;
    juce::Rectangle<int> detailChevronArea() const;
    void clearSelection();

    //==============================================================================
    // Track column (ArrangementViewTrackColumn.cpp).
    bool validLane (int lane) const noexcept;
    int indentOf (int lane) const;
    bool fadedWith (int lane, bool anySolo) const;
    /** laneFaded of every lane, with the solo search done once. */
    std::vector<bool> fadedLanes() const;
    bool trackColumnPressed (const juce::MouseEvent&);
    void setVolumeFromMouse (int x);
    juce::String trackColumnHint (juce::Point<int>) const;
    void paintTrackColumn (juce::Graphics&) const;
    void paintVolumeSlider (juce::Graphics&, int lane, float alpha) const;
    void paintChoiceBox (juce::Graphics&, int lane, float alpha) const;
    void repaintTrackColumn();
    void endVolumeDrag();

    //==============================================================================
    // Instrument choices and corner (ArrangementViewCorner.cpp).
    void pickerChanged();
    void updateAutoButton();
    void layoutCorner();
    void paintCornerText (juce::Graphics&) const;
    void resetChoices();

    //==============================================================================
    ArrangementData data;
    std::vector<BarMarkView> rulerMarks;
    int rulerStep = 4;
    double rulerMarkWidth = 0.0;
    /** The smallest distance of two neighbouring ruler marks; 0 with fewer than two. */
    long long rulerGapTicks = 0;
    std::vector<ClipDetailView> detailRows;
    bool detailOpen = true;

    juce::ScrollBar horizontalBar { false }, verticalBar { true };
    juce::Rectangle<int> trackArea, rulerArea, sectionArea, timelineArea, detailArea, skippedArea, horizontalArea;
    juce::Point<int> scroll;
    bool horizontalFromCode = false, verticalFromCode = false;
    double pixelsPerTick = 0.0;

    long long selectedClipId = 0, selectedSample = 0;
    long long hoveredClip = 0;
    juce::Point<int> lastMouse;
    bool mouseInside = false;
    long long playingSampleId = 0, sampleClipId = 0;
    std::optional<double> samplePosition;
    long long playingClipId = 0;
    std::optional<double> clipPosition;
    double zoom = 1.0;
    std::optional<long long> playheadTick;
    juce::uint32 followResumeTime = 0;

    // Interaction.
    bool dragArmed = false;
    long long pressedClipId = 0, pressedSampleId = 0;
    bool dragStarted = false;
    int gripPressedLane = -1, gripHoverLane = -1;
    bool rulerPressed = false, rulerDragMoved = false;
    juce::Point<int> rulerPressPoint, rulerPressScroll;
    double zoomAtPress = 1.0;
    bool sectionPressed = false;
    bool panning = false;
    juce::Point<int> panPressScroll;
    bool detailToggleArmed = false;
    int volumeDragLane = -1;

    // Track column.
    std::vector<float> levels, peaks;
    std::map<int, TrackRender> renders;

    // Instrument choices and corner.
    std::vector<std::pair<InstrumentPicker::Kind, int>> choices;
    InstrumentPicker picker;
    int pickerLane = -1;
    bool pickerSilent = false;
    ArrangementPlayButton play;
    ArrangementAutoButton autoButton;
    juce::String clockPosition, clockLength, cornerText;
    juce::Rectangle<int> cornerTextArea;

    ClipFlash flash;
    std::unique_ptr<std::vector<juce::Rectangle<int>>> repaintLog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementView)
};
