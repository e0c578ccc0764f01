/*
 * Takes in the arrangement's data and playback state, divides the view into areas and paints them.
 * layout() is the centre: it places the areas, derives pixelsPerTick from the arrangement's
 * length, the timeline's width and the zoom, then re-applies the scroll and picks the ruler
 * labels. xOfTick and laneTop turn ticks and lanes into pixels with those results, so a change of
 * data, size or open panel has to go through layout() before it is painted. The setters store
 * state and request repaints through repaintArea; the paint methods are const and draw from the
 * stored state.
 */
#include "UI/Arrangement/ArrangementView.h"

#include "Library/Places/UpperCase.h"
#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementViewLayout.h"
#include "UI/Arrangement/ArrangementZoomControl.h"
#include "UI/Arrangement/ClipBox.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <cmath>

using namespace ArrangementViewLayout;

namespace
{
const juce::Colour beatLine { (juce::uint32) 0xFF1C1F23 };
const juce::Colour helperLine { (juce::uint32) 0xFF262A30 };
// Replaces a bar's own colour when its sample is missing. paintTimelineGround and paintClips both
// have to use it, because the first decides from the colour whether the box hides the ground.
const juce::Colour missingClip { (juce::uint32) 0xFF7A8494 };

juce::Font fontOf (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}
} // namespace

ArrangementView::ArrangementView()
{
    for (auto* bar : { &horizontalBar, &verticalBar })
    {
        bar->setColour (juce::ScrollBar::thumbColourId, Palette::outlineStrong);
        bar->addListener (this);
        addAndMakeVisible (*bar);
    }
    addAndMakeVisible (play);
    // The callback is looked up at the click, so the owner may set or replace onPlayToggle after
    // construction.
    play.onClick = [this]
    {
        if (onPlayToggle)
            onPlayToggle();
    };
    // Added hidden, unlike the play button, which is visible from the start.
    addChildComponent (autoButton);
    autoButton.onClick = [this] { setAllTracksAuto(); };

    // The picker is only the menu's anchor: the choice boxes are painted by the column.
    picker.setAlpha (0.0f);
    // Even when visible the picker lets clicks through, so they reach the view beneath it.
    picker.setInterceptsMouseClicks (false, false);
    picker.onChange = [this] { pickerChanged(); };
    addChildComponent (picker);

    // Each tick repaints the boxes that are flashing at that moment, not the whole timeline.
    flash.onTick = [this] { repaintBoxesOf (flash.flashingClips()); };
    layout();
}

// The bars are members and outlive this body, so the view stops listening before any of its parts
// are destroyed.
ArrangementView::~ArrangementView()
{
    horizontalBar.removeListener (this);
    verticalBar.removeListener (this);
}

//==============================================================================
void ArrangementView::setData (const ArrangementData& newData)
{
    // What follows drops state tied to the old lanes and clips: a lane index or clip id kept from
    // before could point at something else in the new data.
    flash.clear();
    data = newData;
    levels.clear();
    peaks.clear();
    renders.clear();
    playheadTick.reset();
    endVolumeDrag();
    resetChoices();
    // The detail rows stay: the owner clears them for a newly opened project.
    selectedClipId = 0;
    selectedSample = 0;
    dragArmed = false;
    hoveredClip = 0;
    gripPressedLane = -1;
    gripHoverLane = -1;
    dragStarted = false;
    pressedClipId = 0;
    pressedSampleId = 0;
    // Needed after the new data is stored: the skipped list's height, the section strip, the scale
    // and the scroll limits all come from it.
    layout();
    repaintAll();
}

// Several bars can use one sample, so the loop does not stop at the first match; they share the
// one picture. A single repaint of the timeline then covers them all.
void ArrangementView::setSampleWaveform (long long sampleId, std::shared_ptr<const WavePicture> picture)
{
    bool took = false;
    for (auto& bar : data.bars)
        if (bar.sampleId == sampleId)
        {
            bar.wave = picture;
            took = true;
        }
    if (took)
        repaintArea (timelineArea);
}

void ArrangementView::setSamplePlayback (long long sampleId, std::optional<double> position)
{
    // A change of sample alters the look of both the old and the new boxes, so the whole timeline
    // is repainted. A mere change of position repaints just the boxes of that sample.
    const bool changed = sampleId != playingSampleId;
    playingSampleId = sampleId;
    samplePosition = position;
    if (changed)
    {
        // This id tells which of the clips sharing a sample is drawn as playing. After a change of
        // sample no clip qualifies until the id is set again.
        sampleClipId = 0;
        repaintArea (timelineArea);
        return;
    }
    // Bars without a sample carry id 0 too; without this return they would all match below and be
    // repainted although nothing plays.
    if (sampleId == 0)
        return;
    for (const auto& bar : data.bars)
        if (bar.sampleId == sampleId)
            repaintBox (bar);
}

void ArrangementView::setClipPlayback (long long clipId, std::optional<double> position)
{
    const bool changed = clipId != playingClipId;
    playingClipId = clipId;
    clipPosition = position;
    if (changed)
    {
        repaintArea (timelineArea);
        return;
    }
    if (clipId == 0)
        return;
    // A bar with a sample takes its playing look from setSamplePlayback, so it is passed over
    // here.
    for (const auto& bar : data.bars)
        if (bar.clipId == clipId && bar.sampleId == 0)
        {
            repaintBox (bar);
            return;
        }
}

void ArrangementView::setDetail (const ClipDetailView& detail)
{
    detailRows = { detail };
    repaintArea (detailArea);
}

void ArrangementView::clearDetail()
{
    detailRows.clear();
    repaintArea (detailArea);
}

// Returning early on an unchanged value lets the owner call this from onDetailOpenChanged without
// looping. The panel's height moves every area above it, hence the full layout and repaint.
void ArrangementView::setDetailOpen (bool open)
{
    if (open == detailOpen)
        return;
    detailOpen = open;
    layout();
    repaintAll();
    if (onDetailOpenChanged)
        onDetailOpenChanged (open);
}

// Does not raise onClipSelected, so the owner can answer that callback by calling this. The sample
// id comes from the first bar with the clip's id and stays 0 when there is none.
void ArrangementView::setSelectedClip (long long clipId)
{
    selectedClipId = clipId;
    selectedSample = 0;
    for (const auto& bar : data.bars)
        if (bar.clipId == clipId)
        {
            selectedSample = bar.sampleId;
            break;
        }
    if (clipId == 0)
        detailRows.clear();
    repaintArea (timelineArea);
    repaintArea (detailArea);
}

void ArrangementView::flashClips (std::vector<long long> clipIds)
{
    // The old set is read before the new one replaces it: those boxes need one more repaint to
    // lose their highlight.
    const auto before = flash.flashingClips();
    flash.start (std::move (clipIds));
    repaintBoxesOf (before);
    repaintBoxesOf (flash.flashingClips());
}

void ArrangementView::finishFlashForTest()
{
    flash.finishForTest();
    repaintArea (timelineArea);
}

void ArrangementView::repaintClip (long long clipId)
{
    if (clipId == 0)
        return;
    for (const auto& bar : data.bars)
        if (bar.clipId == clipId)
        {
            repaintBox (bar);
            return;
        }
}

juce::Rectangle<int> ArrangementView::clipBounds (const ClipBarView& bar) const
{
    // Position and length are rounded separately, so a box may end a pixel away from where the
    // next clip starts. At 0.05 px per tick, 20 and 40 ticks give 1 and 2 px and both are drawn 2
    // px wide, while 60 ticks give 3.
    auto width = (int) roundAway ((double) bar.lengthTicks * pixelsPerTick);
    if (width < 3)
        width = 2;
    return { xOfTick (bar.startTicks), laneTop (bar.lane) + boxInset, width, boxHeight };
}

bool ArrangementView::boxRowMeets (int lane, juce::Rectangle<int> area) const
{
    // The rows of clipBounds, without working out where along the lane the box lies.
    const int top = laneTop (lane) + boxInset;
    // Both tests are strict because a rectangle's bottom lies just past its last row: a box that
    // ends exactly where the area begins does not meet it.
    return top < area.getBottom() && top + boxHeight > area.getY();
}

juce::Rectangle<int> ArrangementView::zoomControlBounds() const
{
    const int width = ArrangementZoomControl::preferredWidth();
    // The control sits 8 px in from the right. In a view too narrow for that it starts at the
    // strip's left edge instead of further left.
    return { juce::jmax (horizontalArea.getX(), horizontalArea.getRight() - width - 8),
             horizontalArea.getY() + horizontalArea.getHeight() / 2 - zoomControlHeight / 2, width, zoomControlHeight };
}

juce::Rectangle<int> ArrangementView::selectedClipBoundsForTest() const
{
    if (selectedClipId != 0)
        for (const auto& bar : data.bars)
            if (bar.clipId == selectedClipId)
                return clipBounds (bar);
    return {};
}

std::vector<juce::Rectangle<int>>& ArrangementView::recordRepaintsForTest()
{
    // The log is created once and kept, so the returned reference stays valid for the life of the
    // view. Until it exists repaintArea records nothing.
    if (repaintLog == nullptr)
        repaintLog = std::make_unique<std::vector<juce::Rectangle<int>>>();
    return *repaintLog;
}

//==============================================================================
void ArrangementView::setArrangementPlayhead (std::optional<long long> tick)
{
    if (tick == playheadTick)
        return;
    playheadTick = tick;
    // Paging comes before the repaint request, so the scroll is settled first. The union of
    // timeline and ruler also takes in the section strip between them, which the playhead line
    // crosses.
    followPlayhead();
    if (timelineArea.isEmpty())
        repaintArea (rulerArea);
    else
        repaintArea (timelineArea.getUnion (rulerArea));
}

void ArrangementView::followPlayhead()
{
    if (! playheadTick.has_value() || pixelsPerTick <= 0.0)
        return;
    // The counter wraps after 49 days; the signed difference keeps the pause right across it.
    if ((juce::int32) (juce::Time::getMillisecondCounter() - followResumeTime) < 0)
        return;
    // x is measured from the arrangement's start, like scroll.x. In an 800 px timeline at scroll
    // 0, x 799 leaves the view alone and x 800 turns the page so that the playhead stands at the
    // left edge.
    const auto x = roundAway ((double) *playheadTick * pixelsPerTick);
    if (x >= scroll.x && x < (long long) scroll.x + timelineArea.getWidth())
        return;
    // At the arrangement's very end the page cannot move; scrolling would only repaint all.
    const int maxX = juce::jmax (0, contentWidth() - timelineArea.getWidth());
    // With 1200 px of content in an 800 px timeline maxX is 400. A playhead at 800 scrolls to 400,
    // not 800; at 1200 the limit is again 400, equal to the scroll, and nothing happens.
    if (juce::jlimit (0LL, (long long) maxX, x) != scroll.x)
        setScrollPosition ({ (int) x, scroll.y });
}

//==============================================================================
void ArrangementView::resized()
{
    layout();
}

void ArrangementView::layout()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth();
    int rest = bounds.getHeight();

    // Space is handed out in a fixed order: detail panel, skipped list and scroll strip from the
    // bottom, then ruler and sections from the top, and the timeline gets what remains. Each takes
    // at most the rest, so in a short view the later areas shrink to zero and no height becomes
    // negative.
    const int d = juce::jmin (rest, detailOpen ? detailOpenHeight : detailHeaderHeight);
    detailArea = { x, y + rest - d, w, d };
    rest -= d;

    const int n = (int) data.skipped.size();
    // One head line, the listed clips and a last line for the others, as skippedLines builds them;
    // the two have to agree. With five listed, 5 skipped clips take 6 lines and 7 take 1 + 5 + 1 =
    // 7.
    const int skippedHeight = n > 0 ? juce::jmin (rest, skippedLineHeight * (1 + juce::jmin (n, skippedListed)
                                                                                 + (n > skippedListed ? 1 : 0)))
                                    : 0;
    skippedArea = { x, y + rest - skippedHeight, w, skippedHeight };
    rest -= skippedHeight;

    const int strip = juce::jmin (rest, scrollStripHeight);
    horizontalArea = { x, y + rest - strip, w, strip };
    rest -= strip;

    // The width equals the timeline's, so marks stand exactly above the grid. When not even one
    // pixel is left beside the track column and the scroll bar, the ruler is empty.
    const int rulerWidth = w >= trackWidth + scrollBarThickness + 1 ? w - trackWidth - scrollBarThickness : 0;
    rulerArea = { x + trackWidth, y, rulerWidth, juce::jmin (rest, rulerHeight) };
    rest -= rulerArea.getHeight();
    int top = rulerArea.getBottom();

    sectionArea = {};
    if (! data.sections.empty())
    {
        sectionArea = { x + trackWidth, top, rulerWidth, juce::jmin (rest, sectionHeight) };
        rest -= sectionArea.getHeight();
        top = sectionArea.getBottom();
    }

    trackArea = { x, top, juce::jmin (w, trackWidth), rest };
    layoutCorner();

    // Narrower than usual, down to 0, when the track column leaves too little room, which keeps
    // the timeline's width from going negative.
    const int barWidth = juce::jmin (w - trackArea.getWidth(), scrollBarThickness);
    verticalBar.setBounds (x + w - barWidth, top, barWidth, rest);
    timelineArea = { x + trackArea.getWidth(), top, w - trackArea.getWidth() - barWidth, rest };

    const int stripBarWidth = juce::jmax (0, horizontalArea.getWidth() - ArrangementZoomControl::preferredWidth() - 196);
    horizontalBar.setBounds (horizontalArea.getX() + trackWidth,
                             horizontalArea.getY() + (horizontalArea.getHeight() - scrollBarThickness) / 2, stripBarWidth,
                             scrollBarThickness);

    // 0 stands for no timeline. The code that divides by the scale, or draws from it, tests for
    // that first.
    pixelsPerTick = hasTimeline() && timelineArea.getWidth() > 0
                        ? ArrangementGeometry::pixelsPerTick (data.endTicks, timelineArea.getWidth(), zoom)
                        : 0.0;
    // New limits can move the bars, and they report it asynchronously, after this call has
    // returned. The flags are set beforehand so that this echo can be told from a scroll by the
    // user. The limits below are at least 1, so a bar has a range even without content.
    horizontalFromCode = verticalFromCode = true;
    horizontalBar.setRangeLimits (0.0, (double) juce::jmax (1, contentWidth()), juce::sendNotificationAsync);
    verticalBar.setRangeLimits (0.0, (double) juce::jmax (1, laneHeight * (int) data.lanes.size()),
                                juce::sendNotificationAsync);
    // Passing the old scroll again clamps it to the new limits, for instance after the view grew
    // or the arrangement became shorter.
    setScrollPosition (scroll);
    updateRulerLabels();
}

void ArrangementView::updateRulerLabels()
{
    // Works on a copy, so the labelled flags set below never reach the arrangement's own marks.
    rulerMarks = data.marks;
    // Seconds along a changing tempo stand at different distances: the closest two decide
    // how many labels fit.
    rulerGapTicks = 0;
    // Marks at 0, 3840 and 6720 have gaps of 3840 and 2880, so 2880 is kept. The first gap is
    // always taken, because the initial 0 would otherwise win every comparison.
    for (size_t i = 1; i < rulerMarks.size(); ++i)
        if (const auto gap = rulerMarks[i].ticks - rulerMarks[i - 1].ticks; i == 1 || gap < rulerGapTicks)
            rulerGapTicks = gap;
    rulerMarkWidth = pixelsPerTick * (double) rulerGapTicks;
    // A gap of 2880 ticks at 0.02 px per tick is 57.6 px, so an 800 px ruler counts 14 marks. The
    // bar ruler picks its step from this count, the seconds ruler from the width of one gap.
    const int visible = rulerMarkWidth > 0.0 ? (int) std::ceil (rulerArea.getWidth() / rulerMarkWidth) : 0;
    rulerStep = data.secondsRuler ? ArrangementGeometry::secondTickStep (rulerMarkWidth)
                                  : ArrangementGeometry::barTickStep (visible, rulerArea.getWidth());
    for (size_t i = 0; i < rulerMarks.size(); ++i)
        rulerMarks[i].labelled = rulerMarkWidth <= 0.0 || (int) (i % (size_t) juce::jmax (1, rulerStep)) == 0;
}

int ArrangementView::rulerHelperStep() const
{
    // Depends on rulerStep, so it is meaningful only after updateRulerLabels has run for the
    // current zoom.
    return data.secondsRuler ? ArrangementGeometry::secondHelperStep (rulerStep)
                             : ArrangementGeometry::barHelperStep (rulerStep);
}

bool ArrangementView::hasTimeline() const noexcept
{
    return data.endKnown && data.endTicks > 0;
}

int ArrangementView::xOfTick (long long tick) const
{
    // Rounding happens before the scroll is subtracted, so distances between ticks keep their
    // pixels while scrolling. With the timeline at 200, 0.05 px per tick and scroll 30, tick 960
    // lies at 200 + 48 - 30 = 218.
    return timelineArea.getX() + (int) roundAway ((double) tick * pixelsPerTick) - scroll.x;
}

int ArrangementView::laneTop (int lane) const
{
    // With 46 px lanes and a scroll of 50, lane 3 starts 138 - 50 = 88 px below the timeline's
    // top. Lanes scrolled out above give values less than the timeline's top.
    return timelineArea.getY() + laneHeight * lane - scroll.y;
}

int ArrangementView::contentWidth() const
{
    // Rounded up so that a last partial pixel can still be scrolled to.
    return (int) std::ceil ((double) data.endTicks * pixelsPerTick);
}

size_t ArrangementView::firstVisibleMark() const
{
    if (rulerMarks.empty() || pixelsPerTick <= 0.0)
        return 0;
    // The search needs marks in ascending order. It steps one mark back because the bar crossing
    // the left edge has beat lines to draw: with marks at 0, 3840 and 7680 and the edge at tick
    // 5000, the search finds index 2 and 1 is returned.
    const auto leftTick = (long long) std::floor (scroll.x / pixelsPerTick);
    const auto found = std::lower_bound (rulerMarks.begin(), rulerMarks.end(), leftTick,
                                         [] (const BarMarkView& mark, long long tick) { return mark.ticks < tick; });
    const auto index = (size_t) (found - rulerMarks.begin());
    return index == 0 ? 0 : index - 1;
}

void ArrangementView::repaintArea (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    // The repaint requests here all pass through this method, so the log sees each of them; empty
    // areas are neither logged nor requested.
    if (repaintLog != nullptr)
        repaintLog->push_back (area);
    repaint (area);
}

void ArrangementView::repaintAll()
{
    repaintArea (getLocalBounds());
}

void ArrangementView::repaintBox (const ClipBarView& bar)
{
    // Cut to the timeline, since a partly scrolled box would otherwise repaint the track column or
    // the ruler as well.
    repaintArea (clipBounds (bar).getIntersection (timelineArea));
}

void ArrangementView::repaintBoxesOf (const std::vector<long long>& clipIds)
{
    if (clipIds.empty())
        return;
    for (const auto& bar : data.bars)
        if (std::find (clipIds.begin(), clipIds.end(), bar.clipId) != clipIds.end())
            repaintBox (bar);
}

//==============================================================================
void ArrangementView::paint (juce::Graphics& g)
{
    // The timeline covers most of the view; fill each pixel once.
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (timelineArea);
    around.subtract (trackArea);
    g.setColour (Palette::raised);
    g.fillRectList (around);
    paintTimelineGround (g);

    // Later calls paint over earlier ones: lane separators cross the grid, clip boxes cover both,
    // and the playhead runs over the boxes and the ruler.
    paintGrid (g);
    g.setColour (Palette::surface);
    g.fillRect (trackArea);
    paintTrackColumn (g);
    paintSections (g);
    paintLaneSeparators (g);
    paintRuler (g);
    paintClips (g);
    paintPlayhead (g);
    paintDetail (g);
    paintSkipped (g);
}

void ArrangementView::paintTimelineGround (juce::Graphics& g) const
{
    g.setColour (Palette::inset);
    // Only the part being repainted is worked on, so refreshing one box does not fill the whole
    // timeline.
    const auto area = timelineArea.getIntersection (g.getClipBounds());
    if (! hasTimeline() || area.isEmpty())
    {
        g.fillRect (timelineArea);
        return;
    }

    // Boxes that cover themselves hide the ground, and at a wide zoom they fill most of the
    // timeline: the ground goes only around them. Boxes of a lane share one band.
    static_assert (boxInset + boxHeight <= laneHeight, "a lane's boxes stay above the next lane's");
    struct Span
    {
        int lane, left, right;
    };
    std::vector<Span> spans;
    const auto faded = fadedLanes();
    for (const auto& bar : data.bars)
    {
        if (! boxRowMeets (bar.lane, area))
            continue;
        const auto box = clipBounds (bar);
        const auto shown = box.getIntersection (area);
        // A half-transparent box lets the ground show through, so it does not count as covering.
        // This test, the colour and the selection have to match paintClips, or pixels would be
        // left unfilled under a box.
        const bool half = (juce::isPositiveAndBelow (bar.lane, (int) faded.size()) && faded[(size_t) bar.lane]) || bar.disabled;
        if (shown.isEmpty() || half
            || ! ClipBox::coversBox (box, bar.sampleMissing ? missingClip : bar.colour, bar.clipId == selectedClipId))
            continue;
        spans.push_back ({ bar.lane, shown.getX(), shown.getRight() });
    }
    // The sweep below relies on this order: lanes from top to bottom, and within a lane boxes by
    // their left edge.
    std::sort (spans.begin(), spans.end(), [] (const Span& a, const Span& b)
    {
        return a.lane != b.lane ? a.lane < b.lane : a.left < b.left;
    });

    // y marks how far down the ground is done. For each lane with covering boxes the strip above
    // its band is filled, then the gaps between boxes, then the rest to the right. Lanes without
    // such boxes fall into the next full-width strip. Boxes at 100 to 200 and 150 to 300 in an
    // area from 0 to 500 leave fills of 0 to 100 and 300 to 500.
    int y = area.getY();
    for (size_t i = 0; i < spans.size();)
    {
        const int lane = spans[i].lane;
        const int top = juce::jmax (y, laneTop (lane) + boxInset);
        const int bottom = juce::jmin (area.getBottom(), laneTop (lane) + boxInset + boxHeight);
        if (top > y)
            g.fillRect (area.getX(), y, area.getWidth(), top - y);
        int x = area.getX();
        for (; i < spans.size() && spans[i].lane == lane; ++i)
        {
            if (spans[i].left > x)
                g.fillRect (x, top, spans[i].left - x, bottom - top);
            // A box lying inside an earlier one ends further left; taking the maximum keeps x from
            // going back under the earlier box.
            x = juce::jmax (x, spans[i].right);
        }
        if (x < area.getRight())
            g.fillRect (x, top, area.getRight() - x, bottom - top);
        y = bottom;
    }
    if (y < area.getBottom())
        g.fillRect (area.getX(), y, area.getWidth(), area.getBottom() - y);
}

void ArrangementView::paintGrid (juce::Graphics& g) const
{
    if (rulerMarks.empty() || pixelsPerTick <= 0.0 || timelineArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (timelineArea);
    // The smallest gap decides whether helper lines are drawn, so they do not crowd where a
    // changing tempo brings the marks closest.
    const long long barTicks = rulerGapTicks;
    const long long beatTicks = data.beatTicks;
    // With 960 ticks per beat the lines appear from 1/120 px per tick upwards, where beats stand 8
    // px apart.
    const bool beatLines = beatTicks > 0 && (double) beatTicks * pixelsPerTick >= 8.0;
    const int helper = rulerHelperStep();
    // False for a helper step of 0 as well, so the remainder in the loop is never taken with 0.
    const bool helperLines = (double) helper * (double) barTicks * pixelsPerTick >= 5.0;
    const int top = timelineArea.getY(), height = timelineArea.getHeight();
    const int right = timelineArea.getRight();

    for (size_t i = firstVisibleMark(); i < rulerMarks.size(); ++i)
    {
        const auto& mark = rulerMarks[i];
        const int x = xOfTick (mark.ticks);
        if (x > right)
            break;
        if (beatLines)
        {
            // Beats are counted anew from each mark and stop before the next: a bar from 0 to 2880
            // gets lines at 960 and 1920. The last mark has no successor and uses the
            // arrangement's end.
            const long long next = i + 1 < rulerMarks.size() ? rulerMarks[i + 1].ticks : data.endTicks;
            g.setColour (beatLine);
            for (long long t = mark.ticks + beatTicks; t < next; t += beatTicks)
                g.fillRect (xOfTick (t), top, 1, height);
        }
        if (mark.labelled)
        {
            g.setColour (Palette::outline);
            g.fillRect (x, top, 1, height);
        }
        else if (helperLines && (int) (i % (size_t) helper) == 0)
        {
            g.setColour (helperLine);
            g.fillRect (x, top, 1, height);
        }
    }
}

void ArrangementView::paintSections (juce::Graphics& g) const
{
    if (sectionArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (sectionArea);
    g.setFont (fontOf (9.0f));
    const int top = sectionArea.getY(), height = sectionArea.getHeight();
    for (const auto& section : data.sections)
    {
        const int x1 = xOfTick (section.startTicks), x2 = xOfTick (section.endTicks);
        const int width = x2 - x1;
        if (width <= 0 || x2 < sectionArea.getX() || x1 > sectionArea.getRight())
            continue;
        g.setColour (Palette::surface);
        g.fillRect (x1, top, width, height);
        // A section 1 px wide is all stripe. One of 40 px has a 2 px stripe and 38 px remaining,
        // enough for the name, which gets 28 px starting 7 px in.
        const int stripe = juce::jmin (width, 2);
        g.setColour (section.colour);
        g.fillRect (x1, top, stripe, height);
        const int remaining = width - stripe;
        if (remaining >= 30)
        {
            g.setColour (Palette::accentBright);
            g.drawFittedText (section.name, { x1 + stripe + 5, top, remaining - 10, height }, juce::Justification::centredLeft, 1);
        }
    }
}

void ArrangementView::paintLaneSeparators (juce::Graphics& g) const
{
    if (timelineArea.isEmpty() || data.lanes.empty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (timelineArea);
    g.setColour (Palette::outline);
    // Skips lanes scrolled out above: a scroll of 100 with 46 px lanes starts at lane 2, whose top
    // lies 8 px above the timeline but whose line is visible.
    const int first = juce::jmax (0, scroll.y / laneHeight);
    for (int lane = first; lane < (int) data.lanes.size(); ++lane)
    {
        const int y = laneTop (lane);
        if (y > timelineArea.getBottom())
            break;
        // The line takes the lane's last pixel row, below the boxes.
        g.fillRect (timelineArea.getX(), y + laneHeight - 1, timelineArea.getWidth(), 1);
    }
}

void ArrangementView::paintRuler (juce::Graphics& g) const
{
    if (rulerArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (rulerArea);
    const int top = rulerArea.getY(), height = rulerArea.getHeight();
    g.setColour (Palette::outline);
    g.fillRect (rulerArea.getX(), rulerArea.getBottom() - 1, rulerArea.getWidth(), 1);

    // Without marks the ruler shows the reason it was given, and there is nothing further to draw.
    if (rulerMarks.empty())
    {
        g.setColour (Palette::textMuted);
        g.setFont (fontOf (9.0f));
        g.drawFittedText (data.gridReason, { rulerArea.getX() + 4, top, juce::jmax (0, rulerArea.getWidth() - 8), height },
                          juce::Justification::centredLeft, 1);
        return;
    }

    const int helper = rulerHelperStep();
    const bool helperTicks = rulerMarkWidth * helper >= 5.0;
    const auto labelFont = fontOf (9.0f, true), tooltipFont = fontOf (9.0f);
    // A label reaches 184 px right of its mark, so marks that far left of the ruler still show.
    const int leftmost = rulerArea.getX() - 184;
    // Cut at the arrangement's end, "~3:15" would read as another time: such a label is left out.
    const int end = xOfTick (data.endTicks);
    for (size_t i = firstVisibleMark(); i < rulerMarks.size(); ++i)
    {
        const auto& mark = rulerMarks[i];
        const int x = xOfTick (mark.ticks);
        if (x > rulerArea.getRight())
            break;
        if (x < leftmost)
            continue;
        if (mark.labelled)
        {
            g.setColour (Palette::outlineStrong);
            g.fillRect (x, top, 1, height);
            // The mark's line is drawn in any case, only the text depends on the room. With the
            // mark at 700, a 30 px label and the end at 730, the text would reach 734 and is
            // dropped.
            if (x + 4 + TextMeasure::width (mark.label, labelFont) <= end)
            {
                g.setColour (Palette::textMuted);
                g.setFont (labelFont);
                g.drawFittedText (mark.label, { x + 4, top, 180, 15 }, juce::Justification::centredLeft, 1);
            }
            if (mark.tooltip.isNotEmpty() && x + 4 + TextMeasure::width (mark.tooltip, tooltipFont) <= end)
            {
                g.setColour (Palette::textFaint);
                g.setFont (tooltipFont);
                g.drawFittedText (mark.tooltip, { x + 4, top + 15, 180, 15 }, juce::Justification::centredLeft, 1);
            }
        }
        else if (helperTicks && (int) (i % (size_t) helper) == 0)
        {
            g.setColour (Palette::outlineStrong);
            g.fillRect (x, rulerArea.getBottom() - 7, 1, 7);
        }
    }
}

void ArrangementView::paintClips (juce::Graphics& g) const
{
    if (timelineArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (timelineArea);
    if (! hasTimeline())
    {
        g.setColour (Palette::textMuted);
        g.setFont (fontOf (11.0f));
        // The import notes' reason reads longer than the usual text.
        const bool why = data.emptyReason.isNotEmpty();
        g.drawFittedText (why ? data.emptyReason : TRANS ("No arrangement to show: no clip with a known position and length"),
                          timelineArea.reduced (why ? 24 : 0, 0), juce::Justification::centred, why ? 3 : 2);
        return;
    }

    // Boxes outside the region being repainted are passed over, the cheap row test first, so a
    // moving playback position costs little more than its own box.
    const auto clip = g.getClipBounds();
    const auto faded = fadedLanes();
    for (const auto& bar : data.bars)
    {
        if (! boxRowMeets (bar.lane, clip))
            continue;
        const auto box = clipBounds (bar);
        if (! box.intersects (clip))
            continue;

        ClipBox::State state;
        state.colour = bar.sampleMissing ? missingClip : bar.colour;
        state.title = bar.name;
        state.selected = bar.clipId == selectedClipId;
        state.hovered = bar.clipId == hoveredClip;
        state.canPlay = bar.canPlay;
        state.canDrag = bar.canDrag;
        state.missing = bar.sampleMissing;
        state.flash = flash.strength (bar.clipId);
        if (mouseInside)
            state.mouse = lastMouse;

        if (bar.sampleId != 0)
        {
            // The sample id alone is not enough, as several clips can share a sample: only the one
            // named by sampleClipId shows as playing.
            state.playing = bar.sampleId == playingSampleId && bar.clipId == sampleClipId;
            // The position is a fraction of the whole file. A sliced clip shows pieces of that
            // file, so the position is first converted into a fraction of the clip; an unsliced
            // one uses it directly.
            if (state.playing && samplePosition.has_value() && bar.wave != nullptr)
                state.playhead = bar.slices.empty() ? samplePosition
                                                    : ClipPicture::clipFractionAt (*bar.wave, bar.slices, *samplePosition);
        }
        else
        {
            state.playing = bar.clipId == playingClipId;
            if (state.playing && clipPosition.has_value() && ! bar.notes.notes.empty())
                state.playhead = clipPosition;
        }

        const bool half = (juce::isPositiveAndBelow (bar.lane, (int) faded.size()) && faded[(size_t) bar.lane]) || bar.disabled;
        // The layer fades the finished box as one picture. Drawing each part at half strength
        // would let overlapping parts shine through one another.
        if (half)
            g.beginTransparencyLayer (0.5f);
        ClipBox::paint (g, box, state, bar.notes, bar.wave.get(), bar.slices.empty() ? nullptr : &bar.slices);
        if (half)
            g.endTransparencyLayer();
    }
}

void ArrangementView::paintPlayhead (juce::Graphics& g) const
{
    if (! playheadTick.has_value() || pixelsPerTick <= 0.0)
        return;
    const int x = xOfTick (*playheadTick);
    // Outside the timeline sideways nothing is drawn, not even the part on the ruler, which has
    // the same left and right edges.
    if (x < timelineArea.getX() || x >= timelineArea.getRight())
        return;
    const bool playing = play.state() == ArrangementPlayButton::State::Playing;
    if (playing)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The glow reaches 40 px left of the playhead; without this clip it would spill over the
        // track column when the playhead is near the left edge.
        g.reduceClipRegion (timelineArea);
        g.setGradientFill (juce::ColourGradient (Palette::accent.withAlpha (0.0f), (float) (x - 40), 0.0f,
                                                 Palette::accent.withAlpha (0.32f), (float) x, 0.0f, false));
        g.fillRect (x - 40, timelineArea.getY(), 40, timelineArea.getHeight());
    }
    g.setColour (Palette::accent);
    g.fillRect (x, rulerArea.getY(), 1, timelineArea.getBottom() - rulerArea.getY());
    if (playing)
    {
        // The line covers pixel x, so its middle is at x + 0.5; the 10 px wide tip is centred
        // there and ends at the ruler's bottom.
        const float cx = (float) x + 0.5f, bottom = (float) rulerArea.getBottom();
        juce::Path tip;
        tip.addTriangle (cx - 5.0f, bottom - 7.0f, cx + 5.0f, bottom - 7.0f, cx, bottom);
        g.fillPath (tip);
    }
}

void ArrangementView::paintDetail (juce::Graphics& g) const
{
    if (detailArea.isEmpty())
        return;
    g.setColour (Palette::raised);
    g.fillRect (detailArea);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (detailArea);

    const int x = detailArea.getX(), y = detailArea.getY(), w = detailArea.getWidth(), h = detailArea.getHeight();
    // Six equal columns, shared by heads and rows. At 600 px each is 100 wide and its text gets
    // 92, starting 4 px in. A remainder of the division stays empty at the right.
    const int cw = w / 6;
    const int headerHeight = juce::jmin (h, detailHeaderHeight);
    const auto heads = detailHeads();
    g.setColour (Palette::textFaint);
    g.setFont (fontOf (10.0f));
    for (int i = 0; i < heads.size(); ++i)
        g.drawFittedText (heads[i], { x + 4 + i * cw, y, juce::jmax (0, cw - 8), headerHeight },
                          juce::Justification::centredLeft, 1);

    const float cx = (float) (x + w - 12), cy = (float) y + (float) headerHeight / 2.0f;
    juce::Path chevron;
    // y grows downwards, so a positive value puts the middle point lower: the chevron points down
    // while the panel is open and up while it is closed.
    const float tipDy = detailOpen ? 2.0f : -2.0f;
    chevron.startNewSubPath (cx - 4.0f, cy - tipDy);
    chevron.lineTo (cx, cy + tipDy);
    chevron.lineTo (cx + 4.0f, cy - tipDy);
    g.setColour (Palette::textSecondary);
    g.strokePath (chevron, juce::PathStrokeType (1.5f));

    if (! detailOpen)
        return;
    int rowY = y + headerHeight;
    g.setColour (Palette::text);
    g.setFont (fontOf (12.0f));
    for (const auto& row : detailRows)
    {
        const int rowHeight = juce::jmin (y + h - rowY, 24);
        if (rowHeight <= 0)
            break;
        // The order has to match detailHeads, as heads and cells are paired by position alone.
        const juce::String cells[] = { row.clip, row.track, row.length, row.notes, row.range, row.key };
        for (int i = 0; i < 6; ++i)
            g.drawFittedText (cells[i], { x + 4 + i * cw, rowY, juce::jmax (0, cw - 8), rowHeight },
                              juce::Justification::centredLeft, 1);
        rowY += rowHeight;
    }
}

void ArrangementView::paintSkipped (juce::Graphics& g) const
{
    if (data.skipped.empty() || skippedArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (skippedArea);
    g.setColour (Palette::surface);
    g.fillRect (skippedArea);
    g.setColour (Palette::textFaint);
    g.setFont (fontOf (9.0f));

    int lineY = skippedArea.getY();
    for (const auto& text : skippedLines())
    {
        // The last line is cut to the space left, and lines beyond it are dropped, which happens
        // when layout() could not give the list its full height.
        const int lineHeight = juce::jmin (skippedArea.getBottom() - lineY, skippedLineHeight);
        if (lineHeight <= 0)
            break;
        g.drawFittedText (text, { skippedArea.getX() + 4, lineY, juce::jmax (0, skippedArea.getWidth() - 8), lineHeight },
                          juce::Justification::centredLeft, 1);
        lineY += lineHeight;
    }
}

juce::StringArray ArrangementView::skippedLines() const
{
    juce::StringArray lines;
    const int count = (int) data.skipped.size();
    if (count == 0)
        return lines;
    // The number is put in after translation, so a translated text can place COUNT where its
    // grammar wants it, but has to keep the word.
    lines.add (TRANS ("Skipped clips: COUNT").replace ("COUNT", ShownNumber::count (count)));
    for (int i = 0; i < juce::jmin (count, skippedListed); ++i)
    {
        const auto& skipped = data.skipped[(size_t) i];
        lines.add (skipped.track + "  " + skipped.clip + "  " + skipped.reason);
    }
    // With five clips listed, 7 skipped ones end in "2 more"; exactly five need no such line.
    if (count > skippedListed)
        lines.add (TRANS ("COUNT more").replace ("COUNT", ShownNumber::count (count - skippedListed)));
    return lines;
}

juce::StringArray ArrangementView::detailHeads()
{
    juce::StringArray heads { TRANS ("Clip"), TRANS ("Track"), TRANS ("Length"),
                              TRANS ("Notes"), TRANS ("Range"), TRANS ("Key") };
    // Upper-casing follows translation, since it has to work on the translated words. The heads
    // are built on each call, so they follow the translation in use at that moment.
    for (auto& head : heads)
        head = TonvikLocalisation::upperCase (head);
    return heads;
}
