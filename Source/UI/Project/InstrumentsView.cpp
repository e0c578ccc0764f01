/*
 * Lays the groups out once in content coordinates and applies the scroll offset only when painting
 * or hit testing. headerRects and padRects run parallel to the groups and pads in shown, so a
 * change of shape or width must go through updateLayout. A press selects a pad and remembers it;
 * the following drag or release then decides between onDragSample and onPlaySample. Playback state
 * arrives separately through setSamplePlayback and is matched to a pad by sample id at each paint.
 */
#include "UI/Project/InstrumentsView.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Project/InstrumentPadPainter.h"

#include <cmath>

namespace
{
constexpr int barThickness = 10;
constexpr int narrowestLayout = 154;
constexpr int edge = 16;
constexpr int padGap = 6;
constexpr int columnStep = 118;
constexpr int padHeight = 60;
constexpr int rowStep = 66;
constexpr int headerHeight = 20;
constexpr int padsBelowHeader = 28;
constexpr int dragDistance = 5;
constexpr int wheelStep = 120;
} // namespace

InstrumentsView::InstrumentsView()
{
    setTitle (TRANS ("Instruments"));
    // An opaque component must cover its whole area, which paint does by filling the background
    // first.
    setOpaque (true);
    bar.setColour (juce::ScrollBar::thumbColourId, Palette::outlineStrong);
    bar.addListener (this);
    addAndMakeVisible (bar);
}

InstrumentsView::~InstrumentsView()
{
    bar.removeListener (this);
}

// Playback state is left alone, so a sample that is still playing is marked in the new data if a
// pad has it.
void InstrumentsView::setData (const InstrumentsData& data)
{
    shown = data;
    scroll = 0;
    selected.reset();
    hovered.reset();
    pressed.reset();
    dragStarted = false;
    updateLayout();
    repaint();
}

// The layout depends only on the view width and the pad counts, so with equal counts the stored
// rectangles and pad positions still fit the new data. The size comparison comes first because the
// loop indexes both group lists.
void InstrumentsView::updateData (const InstrumentsData& data)
{
    bool sameShape = data.groups.size() == shown.groups.size();
    for (size_t i = 0; sameShape && i < data.groups.size(); ++i)
        sameShape = data.groups[i].pads.size() == shown.groups[i].pads.size();
    if (! sameShape)
    {
        setData (data);
        return;
    }
    shown = data;
    repaint();
}

void InstrumentsView::setSamplePlayback (std::int64_t sampleId, std::optional<double> position)
{
    playingSampleId = sampleId;
    playhead = position;
    repaint();
}

const InstrumentPadView* InstrumentsView::padFor (PadPosition at) const
{
    if (at.group < 0 || at.group >= (int) shown.groups.size())
        return nullptr;
    const auto& pads = shown.groups[(size_t) at.group].pads;
    return at.pad >= 0 && at.pad < (int) pads.size() ? &pads[(size_t) at.pad] : nullptr;
}

std::int64_t InstrumentsView::selectedSampleId() const
{
    const auto* pad = selected ? padFor (*selected) : nullptr;
    return pad != nullptr && pad->playable ? pad->sampleId : 0;
}

// The scroll bar strip and the gaps between pads belong to no pad. Stored rectangles are shifted
// by the scroll offset before the test.
std::optional<InstrumentsView::PadPosition> InstrumentsView::padAt (juce::Point<int> point) const
{
    if (point.x >= getWidth() - juce::jmin (getWidth(), barThickness))
        return std::nullopt;
    for (size_t g = 0; g < padRects.size(); ++g)
        for (size_t p = 0; p < padRects[g].size(); ++p)
            if (onScreen (padRects[g][p]).contains (point))
                return PadPosition { (int) g, (int) p };
    return std::nullopt;
}

std::optional<InstrumentsView::PadPosition> InstrumentsView::soundingPad() const
{
    if (playingSampleId == 0)
        return std::nullopt;
    // Several pads can use the same sample; checking the selection first lights the pad the user
    // clicked, not an earlier one with the same id.
    if (const auto* pad = selected ? padFor (*selected) : nullptr; pad != nullptr && pad->sampleId == playingSampleId)
        return selected;
    for (size_t g = 0; g < shown.groups.size(); ++g)
        for (size_t p = 0; p < shown.groups[g].pads.size(); ++p)
            if (shown.groups[g].pads[p].sampleId == playingSampleId)
                return PadPosition { (int) g, (int) p };
    return std::nullopt;
}

juce::Rectangle<int> InstrumentsView::headerBounds (int group) const
{
    return group >= 0 && group < (int) headerRects.size() ? headerRects[(size_t) group] : juce::Rectangle<int>();
}

// The result ignores scrolling; use onScreen for view coordinates. An unknown position gives an
// empty rectangle.
juce::Rectangle<int> InstrumentsView::padBounds (PadPosition at) const
{
    if (padFor (at) == nullptr || at.group >= (int) padRects.size())
        return {};
    return padRects[(size_t) at.group][(size_t) at.pad];
}

juce::Rectangle<int> InstrumentsView::onScreen (juce::Rectangle<int> r) const
{
    return r.translated (0, -scroll);
}

void InstrumentsView::setScroll (int offset)
{
    // With 500 px of content in a 300 px view the offset ends at 200; content that fits pins it to
    // 0.
    scroll = juce::jlimit (0, juce::jmax (content - getHeight(), 0), offset);
    // Without a notification the bar does not call scrollBarMoved back for a change that was made
    // here.
    bar.setCurrentRange (scroll, getHeight(), juce::dontSendNotification);
    repaint();
}

void InstrumentsView::resized()
{
    updateLayout();
}

void InstrumentsView::updateLayout()
{
    const int barWidth = juce::jmin (getWidth(), barThickness);
    bar.setBounds (getWidth() - barWidth, 0, barWidth, getHeight());

    const int width = juce::jmax (getWidth(), narrowestLayout);
    // Each column needs 118 px, which is 112 px of pad plus a 6 px gap, and pads widen to share
    // the remainder. A width of 800 gives 764 / 118 = 6 columns of (800 - 36 - 36) / 6 = 121 px.
    // The minimum width of 154 gives one 112 px column, so a pad never gets narrower than that.
    const int columns = juce::jmax (1, (width - 36) / columnStep);
    const int padWidth = (width - padGap * columns - 36) / columns;

    headerRects.clear();
    padRects.clear();
    int y = edge;
    for (const auto& group : shown.groups)
    {
        headerRects.push_back ({ edge, y, width - 42, headerHeight });
        auto& pads = padRects.emplace_back();
        const int count = (int) group.pads.size();
        pads.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
            pads.push_back ({ edge + (padWidth + padGap) * (i % columns), y + padsBelowHeader + rowStep * (i / columns),
                              padWidth, padHeight });
        // Rounds up: 7 pads in 6 columns make 2 rows, and the next group starts 66 * 2 + 40 = 172
        // px further down. That leaves 18 px below the last pad row. A group without pads still
        // takes 46 px for its header.
        const int rows = (count + columns - 1) / columns;
        y += rows >= 1 ? rowStep * rows + 40 : 46;
    }
    // Taking 2 px off the 18 px below the last pad row leaves a bottom margin of 16, equal to the
    // top one.
    content = y - 2;

    bar.setRangeLimits (0.0, (double) juce::jmax (content, 1), juce::dontSendNotification);
    // Clamps the old offset again, since a wider view can make the content shorter, and passes the
    // new range to the bar.
    setScroll (scroll);
}

void InstrumentsView::mouseMove (const juce::MouseEvent& e)
{
    const auto now = padAt (e.getPosition());
    // Repaints only when the hovered pad changes, not for each movement inside one pad.
    if (now != hovered)
    {
        hovered = now;
        repaint();
    }
}

void InstrumentsView::mouseExit (const juce::MouseEvent&)
{
    hovered.reset();
    repaint();
}

void InstrumentsView::mouseDown (const juce::MouseEvent& e)
{
    if (const auto at = padAt (e.getPosition()))
    {
        pressed = at;
        dragStarted = false;
        // Selection happens on press, before it is known whether this becomes a click or a drag. A
        // press beside the pads keeps the selection and only drops pressed.
        selected = at;
    }
    else
        pressed.reset();
    repaint();
}

void InstrumentsView::mouseDrag (const juce::MouseEvent& e)
{
    // The pointer must move more than 5 px from the press point, so a slightly shaky click still
    // plays. A pad that is not draggable never sets dragStarted, so releasing on it still counts
    // as a click.
    const auto* pad = pressed ? padFor (*pressed) : nullptr;
    if (pad == nullptr || ! pad->draggable || dragStarted
        || e.position.getDistanceFrom (e.mouseDownPosition) <= (float) dragDistance)
        return;
    // Set before the callback, so further drag events do not start a second drag and the release
    // does not play the sample.
    dragStarted = true;
    if (onDragSample)
        onDragSample (pad->sampleId);
}

void InstrumentsView::mouseUp (const juce::MouseEvent& e)
{
    const auto wasPressed = pressed;
    pressed.reset();
    // Plays only when the release is on the pad that was pressed; sliding off it cancels the
    // click.
    if (! wasPressed || dragStarted || padAt (e.getPosition()) != wasPressed)
        return;
    if (const auto* pad = padFor (*wasPressed); pad != nullptr && pad->playable && onPlaySample)
        onPlaySample (pad->sampleId);
}

void InstrumentsView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive deltaY moves towards the top: 0.25 scrolls up by 30 px.
    setScroll (scroll - juce::roundToInt (wheel.deltaY * (float) wheelStep));
}

void InstrumentsView::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    scroll = juce::roundToInt (newRangeStart);
    repaint();
}

juce::String InstrumentsView::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

juce::String InstrumentsView::tooltipAt (juce::Point<int> point) const
{
    const auto at = padAt (point);
    const auto* pad = at ? padFor (*at) : nullptr;
    return pad != nullptr ? pad->tooltip : juce::String();
}

void InstrumentsView::paintHeader (juce::Graphics& g, const InstrumentGroupView& group, juce::Rectangle<int> r) const
{
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textFaint);
    g.drawText (group.countText, r, juce::Justification::centredRight, true);

    const auto titleFont = TonvikLookAndFeel::font (13.0f, true);
    // The track name gets at most half the header, so a long one cannot push out the device name.
    const int titleWidth = juce::jmin (TextMeasure::width (group.trackText, titleFont), r.getWidth() / 2, r.getWidth());
    g.setFont (titleFont);
    g.setColour (Palette::text);
    g.drawText (group.trackText, r.withWidth (titleWidth), juce::Justification::centredLeft, true);

    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textMuted);
    // Starts 8 px after the title and keeps 80 px free at the right for the count: in a 758 px
    // header with a 100 px title, the device text gets 570 px.
    g.drawText (group.deviceText, r.getX() + titleWidth + 8, r.getY(), juce::jmax (r.getWidth() - titleWidth - 88, 0),
                r.getHeight(), juce::Justification::centredLeft, true);
}

void InstrumentsView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    if (shown.groups.empty())
        return;

    const auto view = getLocalBounds();
    const auto sounding = soundingPad();
    for (size_t gi = 0; gi < shown.groups.size() && gi < headerRects.size(); ++gi)
    {
        const auto header = onScreen (headerRects[gi]);
        if (! header.isEmpty() && header.intersects (view))
            paintHeader (g, shown.groups[gi], header);

        const auto& pads = shown.groups[gi].pads;
        for (size_t pi = 0; pi < pads.size() && pi < padRects[gi].size(); ++pi)
        {
            // Pads outside the view are skipped, so scrolling a long project paints only what can
            // be seen.
            const auto r = onScreen (padRects[gi][pi]);
            if (! r.intersects (view))
                continue;
            const PadPosition at { (int) gi, (int) pi };
            // An empty optional never equals a position, so with nothing playing no pad is marked.
            // At most one pad gets the playhead, even if others share its sample.
            const bool isSounding = sounding == at;
            InstrumentPadPainter::paint (g, r, pads[pi], hovered == at, isSounding, isSounding ? playhead : std::nullopt);
        }
    }
}
