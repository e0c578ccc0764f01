/*
 * Feeds an instruments view and its pad painter made-up data, then checks what a user would see or
 * trigger. Small builders turn names and pad counts into groups, and the logging view turns each
 * play or drag callback into a line of text. Mouse events are handed straight to the view's
 * handlers, so most effects can be read at once; only the scroll bar's reply needs the message
 * loop. Pad bounds are in content coordinates, while clicks are in view coordinates, so a scrolled
 * view needs its offset taken off first. Colours are checked on rendered images and on recorded
 * painted text.
 */
#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Project/InstrumentPadPainter.h"
#include "UI/Project/InstrumentsView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Pad = InstrumentsView::PadPosition;

namespace
{
InstrumentPadView pad (std::int64_t sampleId, const char* name, bool playable = true, bool draggable = true)
{
    InstrumentPadView p;
    p.sampleId = sampleId;
    p.name = name;
    p.tooltip = juce::String (name) + "\nClick to play";
    p.playable = playable;
    p.draggable = draggable;
    p.useCount = 1;
    return p;
}

InstrumentGroupView group (const char* track, std::vector<InstrumentPadView> pads)
{
    InstrumentGroupView g;
    g.trackText = track;
    g.deviceText = "Simpler";
    g.countText = juce::String ((int) pads.size()) + " samples";
    g.pads = std::move (pads);
    return g;
}

// Makes one group per count, so { 7, 0, 1 } gives three groups of which the second is empty. All
// pads share the name "Kick", and only their ids tell them apart.
InstrumentsData padsOfCounts (std::initializer_list<int> counts)
{
    InstrumentsData data;
    // Ids run on from group to group and start at 1, because 0 is what selectedSampleId() gives
    // for no sample. With counts { 7, 7 } the second group starts at id 8.
    std::int64_t id = 1;
    for (const int count : counts)
    {
        std::vector<InstrumentPadView> pads;
        for (int i = 0; i < count; ++i, ++id)
            pads.push_back (pad (id, "Kick"));
        data.groups.push_back (group ("Drums", std::move (pads)));
    }
    return data;
}

/** A view with both callbacks logged. */
struct Logged : InstrumentsView
{
    Logged (int w = 400, int h = 300)
    {
        // The lambdas capture this, so they write into the log of this very object.
        onPlaySample = [this] (std::int64_t id) { log.add ("play " + juce::String (id)); };
        onDragSample = [this] (std::int64_t id) { log.add ("drag " + juce::String (id)); };
        setSize (w, h);
    }

    // Gives a point that can be passed to the mouse helpers. Scrolled by 100, a pad at content y
    // 282 lies at view y 182, hence the minus sign.
    juce::Point<float> centreOf (Pad at) const
    {
        return padBounds (at).translated (0, -scrollOffset()).getCentre().toFloat();
    }

    // The position now and the position of the press are the same here. In dragTo and release they
    // differ: the first point is where the mouse went down, and it is passed on second.
    void press (juce::Point<float> p) { mouseDown (mouseAt (*this, p, p)); }
    void dragTo (juce::Point<float> from, juce::Point<float> to) { mouseDrag (mouseAt (*this, to, from, true)); }
    void release (juce::Point<float> from, juce::Point<float> to) { mouseUp (mouseAt (*this, to, from)); }

    // Hands over the log and empties it, so each check sees just the calls made since the previous
    // take(). An expectation of one entry therefore also proves that nothing was called twice.
    juce::StringArray take()
    {
        auto taken = log;
        log.clear();
        return taken;
    }

    juce::StringArray log;
};

std::vector<WavePoint> loudWave (size_t count)
{
    std::vector<WavePoint> points (count);
    for (auto& p : points)
        p = { -0.5f, 0.5f, 0.3f, 0.4f, 0.3f };
    return points;
}
} // namespace

// Checks the layout arithmetic. At width 400, 42 px go to margins and scroll bar, which leaves
// 358. Three pads of 115 with two gaps of 6 need 357, and a fourth column would push the pads
// below the smallest width in the table, 112.
TEST (InstrumentsView, PadsFillColumnsOfTheWidth)
{
    const struct { int width, columns, padWidth; } cases[] = {
        { 100, 1, 112 }, // laid out as if 154 px wide
        { 154, 1, 112 },
        { 400, 3, 115 },
        { 1000, 8, 114 },
    };
    for (const auto& c : cases)
    {
        InstrumentsView view;
        view.setSize (c.width, 300);
        // Nine pads are one more than the widest case has columns, so each width has a second row
        // to check.
        view.setData (padsOfCounts ({ 9 }));
        EXPECT_EQ (view.headerBounds (0), juce::Rectangle<int> (16, 16, juce::jmax (c.width, 154) - 42, 20)) << c.width;
        EXPECT_EQ (view.padBounds ({ 0, 0 }), juce::Rectangle<int> (16, 44, c.padWidth, 60)) << c.width;
        // With one column the second pad is already on the next row, so pad 0 is taken and the
        // check of the gap is left out.
        const auto second = view.padBounds ({ 0, c.columns == 1 ? 0 : 1 });
        if (c.columns > 1)
        {
            EXPECT_EQ (second.getX(), 16 + c.padWidth + 6) << c.width;
        }
        // Columns count from 0, so the index equal to the column count is the first pad of row
        // two. It sits one pad height and one gap lower: 60 + 6 = 66.
        const auto nextRow = view.padBounds ({ 0, c.columns });
        EXPECT_EQ (nextRow, juce::Rectangle<int> (16, 44 + 66, c.padWidth, 60)) << c.width << ": pad " << c.columns << " starts the second row";
    }

    // 7 pads in 3 columns take 3 rows; an empty group takes 46 px.
    InstrumentsView view;
    view.setSize (400, 300);
    view.setData (padsOfCounts ({ 7, 0, 1 }));
    // A group is its 20 px header, 8 px below it, the pad rows and 18 px after them. Three rows
    // give 28 + 3 * 60 + 2 * 6 + 18 = 238.
    EXPECT_EQ (view.headerBounds (1).getY(), 16 + 238);
    EXPECT_EQ (view.headerBounds (2).getY(), 16 + 238 + 46);
    // One row gives 28 + 60 + 18 = 106. The last 18 px shrink to 16, the same as the top margin,
    // hence the - 2.
    EXPECT_EQ (view.contentHeight(), 16 + 238 + 46 + 106 - 2);
    EXPECT_EQ (view.scrollBarForTest().getBounds(), juce::Rectangle<int> (390, 0, 10, 300));
}

// A click plays on release, and only when press and release are on the same pad. Selection already
// changes on the press. The two flags are switched off on the third pad to show that it can still
// be selected.
TEST (InstrumentsView, ClicksPlayAndDragsTakeOut)
{
    Logged view;
    auto data = padsOfCounts ({ 3 });
    data.groups[0].pads[2].playable = false;
    data.groups[0].pads[2].draggable = false;
    view.setData (data);
    const auto a = view.centreOf ({ 0, 0 }), b = view.centreOf ({ 0, 1 }), silent = view.centreOf ({ 0, 2 });

    view.press (a);
    view.release (a, a);
    EXPECT_EQ (view.take(), juce::StringArray { "play 1" });
    EXPECT_EQ (view.selectedSampleId(), 1);

    view.press (a);
    view.release (a, b);
    EXPECT_TRUE (view.take().isEmpty()) << "released on another pad";

    // More than 5 px starts one drag; the release plays nothing.
    view.press (b);
    view.dragTo (b, b + juce::Point<float> (5.0f, 0.0f));
    EXPECT_TRUE (view.take().isEmpty()) << "5 px is not yet a drag";
    view.dragTo (b, b + juce::Point<float> (5.5f, 0.0f));
    view.dragTo (b, b + juce::Point<float> (20.0f, 0.0f));
    // The mouse is back on the pressed pad, which would count as a click had no drag started. The
    // log must hold the one drag and no play.
    view.release (b, b);
    EXPECT_EQ (view.take(), juce::StringArray { "drag 2" });

    view.press (silent);
    view.dragTo (silent, silent + juce::Point<float> (30.0f, 0.0f));
    view.release (silent, silent + juce::Point<float> (30.0f, 0.0f));
    view.press (silent);
    view.release (silent, silent);
    EXPECT_TRUE (view.take().isEmpty()) << "neither playable nor draggable";
    EXPECT_EQ (view.selectedPad(), (Pad { 0, 2 })) << "still selected";
    EXPECT_EQ (view.selectedSampleId(), 0) << "a pad that cannot play gives no sample";

    // A press on empty space keeps the selection and plays nothing on release.
    const juce::Point<float> empty (300.0f, 250.0f);
    view.press (empty);
    view.release (empty, empty);
    EXPECT_EQ (view.selectedPad(), (Pad { 0, 2 }));
    EXPECT_TRUE (view.take().isEmpty());

    // The scroll bar's strip is not part of any pad.
    EXPECT_FALSE (view.padAt ({ 395, 60 }).has_value());

    // A plain view with neither callback set must get through a click on a playable pad. It has
    // the size and data of the logged one, so the point a fits both.
    InstrumentsView unwired;
    unwired.setSize (400, 300);
    unwired.setData (data);
    unwired.mouseDown (mouseAt (unwired, a, a));
    unwired.mouseUp (mouseAt (unwired, a, a));
}

// Playback is reported by sample id, yet sample 5 sits on two pads and only one may light up. The
// selected pad wins if it holds that sample, otherwise the first pad in group order does.
TEST (InstrumentsView, OneSampleOnSeveralPadsLightsOnePad)
{
    InstrumentsData data;
    data.groups.push_back (group ("Keys", { pad (5, "C3"), pad (6, "C4") }));
    data.groups.push_back (group ("Bells", { pad (5, "C3 again") }));
    Logged view;
    view.setData (data);

    view.setSamplePlayback (5, 0.5);
    EXPECT_EQ (view.soundingPad(), (Pad { 0, 0 })) << "nothing selected: the first";
    view.press (view.centreOf ({ 1, 0 }));
    EXPECT_EQ (view.soundingPad(), (Pad { 1, 0 })) << "the one the user clicked";
    view.press (view.centreOf ({ 0, 1 }));
    EXPECT_EQ (view.soundingPad(), (Pad { 0, 0 })) << "the selection holds another sample";

    // The selection is now on sample 6, so neither pad probed below is selected and a difference
    // in colour comes from sounding alone.
    const auto picture = render (view);
    const auto lit = view.padBounds ({ 0, 0 }), other = view.padBounds ({ 1, 0 });
    // 3 px in from the lower left corner is background: left of the waveform's 6 px inset and well
    // below its bottom edge. The view is not scrolled, so content and image coordinates agree.
    EXPECT_EQ (picture.getPixelAt (lit.getX() + 3, lit.getBottom() - 3), Palette::accentTint);
    EXPECT_EQ (picture.getPixelAt (other.getX() + 3, other.getBottom() - 3), Palette::raised);

    view.setSamplePlayback (0, std::nullopt);
    EXPECT_FALSE (view.soundingPad().has_value());
}

// updateData keeps scroll and selection when the groups have the same pads, and drops both when a
// pad is added. setData is used where the test wants to start afresh.
TEST (InstrumentsView, UpdatesKeepTheScrollOnlyForTheSameShape)
{
    Logged view (400, 200);
    const auto data = padsOfCounts ({ 7, 7, 7 });
    view.setData (data);
    view.press (view.centreOf ({ 0, 1 }));
    view.setScroll (10000);
    // Content is 16 + 3 * 238 - 2 = 728 px high and the view 200, so the furthest offset is 528.
    const int bottom = view.contentHeight() - 200;
    EXPECT_EQ (view.scrollOffset(), bottom) << "clamped to the content";
    EXPECT_EQ (view.scrollBarForTest().getCurrentRangeStart(), bottom);

    auto refreshed = data;
    // Only the waveform changes here, as when a file has been read after the pads were first
    // shown.
    refreshed.groups[0].pads[1].wavePoints = loudWave (40);
    view.updateData (refreshed);
    EXPECT_EQ (view.scrollOffset(), bottom);
    EXPECT_EQ (view.selectedPad(), (Pad { 0, 1 }));
    EXPECT_EQ (view.data().groups[0].pads[1].wavePoints.size(), 40u) << "the new data is shown";

    auto grown = data;
    // An eighth pad still fits in the group's third row, so the content stays 728 px high. The
    // reset must therefore come from the number of pads and not from the height.
    grown.groups[2].pads.push_back (pad (99, "Snare"));
    view.updateData (grown);
    EXPECT_EQ (view.scrollOffset(), 0);
    EXPECT_FALSE (view.selectedPad().has_value());

    // The wheel moves 120 px a unit and stops at the edges; a short content does not scroll.
    view.mouseWheelMove (mouseAt (view, { 50, 50 }), { 0.0f, -0.5f, false, false, false });
    EXPECT_EQ (view.scrollOffset(), 60);
    // 60 - 120 would be -60, which is held at 0.
    view.mouseWheelMove (mouseAt (view, { 50, 50 }), { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (view.scrollOffset(), 0);
    // One pad makes the content 16 + 106 - 2 = 120 px high, less than the view's 200, so the only
    // possible offset is 0.
    view.setData (padsOfCounts ({ 1 }));
    view.mouseWheelMove (mouseAt (view, { 50, 50 }), { 0.0f, -3.0f, false, false, false });
    EXPECT_EQ (view.scrollOffset(), 0);

    // After scrolling, hits follow the pads on screen.
    view.setData (padsOfCounts ({ 7, 7, 7 }));
    view.setScroll (100);
    // The pad starts at content y 282 and moves up to 182. Were the scroll ignored, the same point
    // would fall on the third row of the first group and give pad { 0, 6 }.
    const auto shownPad = view.padBounds ({ 1, 0 }).translated (0, -100).getCentre();
    EXPECT_EQ (view.padAt (shownPad), (Pad { 1, 0 }));
    view.scrollBarForTest().setCurrentRangeStart (140.4);
    // A scroll bar tells its listeners through a message by default, so the view follows only once
    // the loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (view.scrollOffset(), 140) << "a user drag of the bar";
}

// Three pads cover the three things a waveform's place can show: a given reason, the word for no
// reason, and a wave.
TEST (InstrumentsView, HeadersPadsAndTooltips)
{
    InstrumentsData data;
    auto missing = pad (3, "Snare", false, false);
    missing.missing = true;
    missing.waveCell.text = "missing";
    // Has neither wave points nor a text for the wave cell, which is what makes the view write
    // "unknown".
    auto unknown = pad (4, "Clap");
    auto counted = pad (5, "Hat");
    counted.keys = "C1-D1";
    counted.useCount = 2;
    counted.wavePoints = loudWave (100);
    data.groups.push_back (group ("Drums", { missing, unknown, counted }));
    Logged view;
    view.setData (data);

    const auto painted = paintedText (view);
    EXPECT_EQ (painted.colourOf ("Drums"), Palette::text);
    EXPECT_EQ (painted.colourOf ("Simpler"), Palette::textMuted);
    // The group's text is "3 samples"; colourOf is asked for it without the space.
    EXPECT_EQ (painted.colourOf ("3samples"), Palette::textFaint);
    EXPECT_EQ (painted.colourOf ("Snare"), Palette::textMuted) << "a missing pad's name is grey";
    EXPECT_EQ (painted.colourOf ("missing"), Palette::warning) << "and its reason yellow";
    EXPECT_EQ (painted.colourOf ("Clap"), Palette::text);
    EXPECT_EQ (painted.colourOf ("unknown"), Palette::textMuted) << "no reason given";
    EXPECT_EQ (painted.colourOf ("C1-D1"), Palette::textFaint);
    EXPECT_EQ (painted.colourOf ("2x"), Palette::textFaint);
    EXPECT_FALSE (painted.has ("1x")) << "single uses are not counted";

    EXPECT_EQ (view.tooltipAt (view.centreOf ({ 0, 2 }).toInt()), "Hat\nClick to play");
    EXPECT_EQ (view.tooltipAt ({ 300, 250 }), "");
    EXPECT_EQ (view.getTitle(), "Instruments");
}

// The waveform is stretched over its audible part, so a playhead given as a fraction of the whole
// sample must be rescaled to match. The test works out the expected column and looks for the
// playhead's colour there.
TEST (InstrumentPadPainter, WaveformAndPlayheadInTheFocusedArea)
{
    const juce::Rectangle<int> r (0, 0, 112, 60);
    EXPECT_EQ (InstrumentPadPainter::waveArea (r), juce::Rectangle<int> (6, 20, 100, 19));
    EXPECT_EQ (InstrumentPadPainter::waveArea ({ 0, 0, 8, 6 }).getHeight(), 0) << "never negative";

    // Audible for the first 100 of 400 columns: the focus keeps 105 of them (0.2625).
    InstrumentPadView p = pad (1, "Tom");
    p.wavePoints = loudWave (400);
    for (size_t i = 100; i < p.wavePoints.size(); ++i)
        p.wavePoints[i] = {};
    const auto wave = InstrumentPadPainter::waveArea (r);

    // 0.1 of the sample is 0.1 / 0.2625 = 0.38 of the drawn part. Positions beyond the audible
    // part are held at 1.
    const auto at = [&] (double playhead) { return ClipPicture::xAt (wave, juce::jmin (playhead / 0.2625, 1.0)); };
    // 0.9 lies in the silent rest, so its line must stay on the last column inside the area. That
    // column is written out rather than taken from the helper.
    const struct { double playhead; int x; } cases[] = { { 0.1, at (0.1) }, { 0.2, at (0.2) }, { 0.9, wave.getRight() - 1 } };
    for (const auto& c : cases)
    {
        const auto image = renderWith (112, 60, [&] (juce::Graphics& g) { InstrumentPadPainter::paint (g, r, p, false, true, c.playhead); });
        // Looking at the top and the bottom pixel shows that the line runs the full height of the
        // area.
        EXPECT_TRUE (near (image.getPixelAt (c.x, wave.getY()), Palette::accentBright)) << c.playhead;
        EXPECT_TRUE (near (image.getPixelAt (c.x, wave.getBottom() - 1), Palette::accentBright)) << c.playhead;
    }

    // A playhead of 0.1 is passed although the pad is not sounding, so the flag and not the
    // position must keep the line away.
    const auto quiet = renderWith (112, 60, [&] (juce::Graphics& g) { InstrumentPadPainter::paint (g, r, p, false, false, 0.1); });
    const auto hovered = renderWith (112, 60, [&] (juce::Graphics& g) { InstrumentPadPainter::paint (g, r, p, true, false, 0.1); });
    EXPECT_TRUE (contains (quiet, juce::Colour (0xFFB86A20)));
    EXPECT_FALSE (contains (quiet, Palette::accentBright)) << "no playhead on a pad that does not sound";
    EXPECT_TRUE (contains (hovered, juce::Colour (0xFFD17D2C)));
    // The middle of the top edge is border only. The tolerance of 8 allows for the edge being
    // blended with what lies under it.
    EXPECT_TRUE (near (quiet.getPixelAt (56, 0), Palette::outline, 8));
    EXPECT_TRUE (near (hovered.getPixelAt (56, 0), Palette::outlineStrong, 8));
}
