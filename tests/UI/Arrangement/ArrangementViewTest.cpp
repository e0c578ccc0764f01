/*
 * Builds whole arrangement views from fixture data and checks their layout, scrolling, ruler,
 * painted pixels and repaint requests. The default view is 1280 x 800 with five lanes of 46 px and
 * 16 bars, and most expected numbers follow from that, from a track column of 180 px and from a
 * timeline of 1090 px. Painting is checked by single pixels at computed places and by drawing a
 * text again and comparing it. Recorded repaints pile up in order, so a test clears the list
 * before the step it looks at.
 */
#include "UI/ArrangementFixture.h"
#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementZoomControl.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;
using Rect = juce::Rectangle<int>;

namespace
{
/** Whether the picture shows the text as the view draws it: drawn again with the same call on
    the area's ground, every pixel the text inks must be the same in the picture. */
bool showsText (const juce::Image& picture, Rect area, juce::Colour ground, juce::Colour ink, const juce::Font& font,
                const juce::String& text, juce::Justification justification = juce::Justification::centredLeft,
                int lines = 1)
{
    // The second image has the picture's size, so the text is drawn at the same coordinates and
    // its edges are smoothed alike.
    juce::Image expected (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    {
        // The block ends the Graphics before any pixel is read, so that the drawing is complete by
        // then.
        juce::Graphics g (expected);
        g.setColour (ground);
        g.fillRect (area);
        g.setColour (ink);
        g.setFont (font);
        g.drawFittedText (text, area, justification, lines);
    }
    int inked = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto want = expected.getPixelAt (x, y);
            // Pixels without ink are skipped, since grid lines or boxes may lie there in the
            // picture. The result says that the text is there, not that nothing else is.
            if (want == ground)
                continue;
            // The tolerance of 8 allows for small differences in how a smoothed edge blends with
            // its ground.
            if (! near (picture.getPixelAt (x, y), want, 8))
                return false;
            ++inked;
        }
    // A text that inks nothing, such as an empty one or one in an empty area, counts as not shown.
    // Otherwise the loop would accept it without a single comparison.
    return inked > 0;
}

// Drops the strip between ruler and lanes, which moves the lanes up by its 16 px.
ArrangementData withoutSections()
{
    auto data = arrangementOf();
    data.sections.clear();
    return data;
}

} // namespace

TEST (ArrangementView, LaysOutItsAreasFromTheBottomUp)
{
    RecordingView view;
    // Counted from the bottom: 800 - 42 for the detail panel is 758, and 24 more for the scroll
    // strip make 734. From the top, the ruler takes 30 and the sections 16, which leaves 734 - 46
    // = 688 for the lanes.
    EXPECT_EQ (view.detailAreaForTest(), Rect (0, 758, 1280, 42));
    EXPECT_EQ (view.skippedAreaForTest().getHeight(), 0);
    EXPECT_EQ (view.horizontalAreaForTest(), Rect (0, 734, 1280, 24));
    // 1280 less the track column of 180 and the vertical scroll bar of 10 is 1090.
    EXPECT_EQ (view.rulerAreaForTest(), Rect (180, 0, 1090, 30));
    EXPECT_EQ (view.sectionAreaForTest(), Rect (180, 30, 1090, 16));
    EXPECT_EQ (view.trackAreaForTest(), Rect (0, 46, 180, 688));
    EXPECT_EQ (view.timelineAreaForTest(), Rect (180, 46, 1090, 688));
    EXPECT_EQ (view.verticalScrollBarForTest().getBounds(), Rect (1270, 46, 10, 688));
    const int zoomWidth = ArrangementZoomControl::preferredWidth();
    // The bar ends 8 px before the zoom control, which itself stands 8 px from the right edge.
    // Both follow the measured width of the control, so the test does not depend on the font.
    EXPECT_EQ (view.horizontalScrollBoundsForTest(), Rect (180, 741, 1280 - zoomWidth - 196, 10));
    EXPECT_EQ (view.zoomControlBounds(), Rect (1280 - zoomWidth - 8, 735, zoomWidth, 22));

    // Without sections the lanes start right under the ruler.
    view.setData (withoutSections());
    EXPECT_TRUE (view.sectionAreaForTest().isEmpty());
    EXPECT_EQ (view.trackAreaForTest(), Rect (0, 30, 180, 704));
    EXPECT_EQ (view.timelineAreaForTest(), Rect (180, 30, 1090, 704));

    // Seven skipped clips: a head, five clips and the rest in one line.
    view.setData (arrangementOf (7));
    // Seven lines of 18 px are 126, taken from the lanes above the scroll strip: 758 - 126 = 632.
    EXPECT_EQ (view.skippedAreaForTest(), Rect (0, 632, 1280, 126));
    const auto lines = view.skippedLines();
    ASSERT_EQ (lines.size(), 7);
    EXPECT_EQ (lines[0], "Skipped clips: 7");
    EXPECT_EQ (lines[1], "Secs  Clip 1  unknown, times are in seconds");
    EXPECT_EQ (lines[5], "Secs  Clip 5  unknown, times are in seconds");
    EXPECT_EQ (lines[6], "2 more");
    view.setData (arrangementOf (5));
    EXPECT_EQ (view.skippedAreaForTest().getHeight(), 108) << "five clips need no rest line";
    EXPECT_EQ (view.skippedLines().size(), 6);

    // A closed detail panel keeps its 18 px header and gives the rest to the lanes.
    view.setData (arrangementOf());
    view.setDetailOpen (false);
    // The repeated call changes nothing and must not be reported a second time, hence the single
    // entry below.
    view.setDetailOpen (false);
    EXPECT_EQ (view.detailChanges, std::vector<bool> { false });
    EXPECT_EQ (view.detailAreaForTest(), Rect (0, 782, 1280, 18));
    // The open panel is 42 px high and its header 18, so closing it frees 24.
    EXPECT_EQ (view.timelineAreaForTest().getHeight(), 688 + 24);

    // Too small for everything: the strips take what there is, nothing goes below 0.
    view.setSize (150, 50);
    // The panel is still closed, so it asks for 18 of the 50 px. The strip takes 24, and the ruler
    // gets the last 8 of its 30. At 150 px the view is narrower than the track column, so every
    // width to the right of it is 0.
    EXPECT_EQ (view.detailAreaForTest(), Rect (0, 32, 150, 18));
    EXPECT_EQ (view.horizontalAreaForTest(), Rect (0, 8, 150, 24));
    EXPECT_EQ (view.rulerAreaForTest(), Rect (180, 0, 0, 8));
    EXPECT_EQ (view.sectionAreaForTest().getHeight(), 0);
    EXPECT_EQ (view.timelineAreaForTest().getWidth(), 0);
    EXPECT_EQ (view.currentPixelsPerTick(), 0.0);
    EXPECT_EQ (view.horizontalScrollBoundsForTest().getWidth(), 0);
    // Painting has to get through with empty areas and a scale of 0. Nothing is compared.
    paintOf (view);
}

TEST (ArrangementView, MapsTicksToPixelsAndClampsTheScroll)
{
    RecordingView view;
    // 1090 px for 16 bars are 68.125 px a bar, the scale behind the box widths below: 8 bars are
    // 545 px, 4 bars 272.5, rounded to 273.
    const double ppt = 1090.0 / (16 * barTicks);
    EXPECT_DOUBLE_EQ (view.currentPixelsPerTick(), ppt);
    // A box keeps 4 px free above and below in its lane, so it is 38 of 46 px high. The second
    // lane starts at 46 + 46 = 92, its box at 96.
    EXPECT_EQ (view.box (21), Rect (180, 96, 545, 38)) << "Bassline, 8 bars on the second lane";
    EXPECT_EQ (view.box (31), Rect (180 + 136, 46 + 3 * 46 + 4, 273, 38));

    // At zoom 1 the whole arrangement fills the timeline, so nothing scrolls sideways.
    EXPECT_EQ (view.horizontalScrollBarForTest().getMaximumRangeLimit(), 1090.0);
    view.setScrollPosition ({ 500, 0 });
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (0, 0));
    view.setScrollPosition ({ 0, 300 });
    EXPECT_EQ (view.scrollPosition().y, 0) << "five lanes fill less than the timeline";

    view.setZoomFactor (4.0);
    EXPECT_DOUBLE_EQ (view.currentPixelsPerTick(), 4 * ppt);
    EXPECT_EQ (view.zooms, std::vector<double> { 4.0 });
    view.setScrollPosition ({ 500, 0 });
    EXPECT_EQ (view.scrollPosition().x, 500);
    EXPECT_EQ (view.box (21).getX(), 180 - 500);
    view.setScrollPosition ({ 100000, 0 });
    // Four times the timeline's width is 4360 px, of which 1090 are in view, so the scroll ends at
    // 3270.
    EXPECT_EQ (view.scrollPosition().x, 4360 - 1090);
    view.setScrollPosition ({ -10, 0 });
    EXPECT_EQ (view.scrollPosition().x, 0);

    // A clip of less than 3 px still gets 2; from 3 px it has its own width.
    view.setZoomFactor (1.0);
    // The lengths are ticks at about 0.0177 px each: 130 ticks are 2.3 px and get 2, 170 are just
    // over 3 px, and 226 just over 4. A length of 0 still leaves a box that can be seen.
    for (const auto& [length, width] : { std::pair { 0LL, 2 }, { 56LL, 2 }, { 130LL, 2 }, { 170LL, 3 }, { 226LL, 4 } })
        EXPECT_EQ (view.clipBounds (barOf (1, 0, 0, length, "short")).getWidth(), width) << length;

    // No lanes: a vertical range of 0..1 and nothing to scroll.
    ArrangementData empty;
    view.setData (empty);
    // The range must not be empty even with nothing to show, and the scale of 0 checked below
    // tells that there is no timeline.
    EXPECT_EQ (view.verticalScrollBarForTest().getRangeLimit(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (view.horizontalScrollBarForTest().getRangeLimit(), juce::Range<double> (0.0, 1.0));
    view.setScrollPosition ({ 10, 10 });
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (view.currentPixelsPerTick(), 0.0);

    // Many lanes scroll down to the last one's bottom.
    ArrangementData tall = arrangementOf();
    for (int i = 0; i < 30; ++i)
        tall.lanes.push_back (laneOf ("More", TrackLaneKind::Midi));
    view.setData (tall);
    view.setScrollPosition ({ 0, 100000 });
    // 35 lanes of 46 px are 1610 px, less the 688 in view.
    EXPECT_EQ (view.scrollPosition().y, 35 * 46 - 688);
}

TEST (ArrangementView, RulerLabelsFollowTheZoomAndTheRulerKind)
{
    // Gives the places of the labelled marks in the ruler's list. They equal bar or second numbers
    // here because each list starts at 0 and has one mark for each.
    const auto labelled = [] (const ArrangementView& view)
    {
        std::vector<int> indexes;
        for (size_t i = 0; i < view.rulerForTest().size(); ++i)
            if (view.rulerForTest()[i].labelled)
                indexes.push_back ((int) i);
        return indexes;
    };

    RecordingView view;
    EXPECT_EQ (view.rulerStepForTest(), 4);
    EXPECT_EQ (labelled (view), (std::vector<int> { 0, 4, 8, 12 }));

    // 100 bars in 1090 px: 11 px a bar, labels every 16 bars.
    auto many = arrangementOf();
    many.marks.clear();
    for (int bar = 0; bar < 100; ++bar)
        many.marks.push_back ({ bar * barTicks, juce::String (bar + 1), {}, false });
    // The scale comes from the end of the arrangement and not from its marks, so the end has to
    // move with them.
    many.endTicks = 100 * barTicks;
    view.setData (many);
    EXPECT_EQ (view.rulerStepForTest(), 16);
    EXPECT_EQ (labelled (view), (std::vector<int> { 0, 16, 32, 48, 64, 80, 96 }));
    view.setZoomFactor (8.0);
    // The step follows the bars in view and not those in the song: at zoom 8 a bar is 87 px wide,
    // and 1090 px show 12.5 of them.
    EXPECT_EQ (view.rulerStepForTest(), 4) << "13 bars in view";

    // Whole seconds at 120 BPM: marks 34 px apart are labelled every 5 s.
    auto seconds = arrangementOf();
    seconds.marks.clear();
    for (int s = 0; s <= 32; ++s)
        seconds.marks.push_back ({ s * 1920LL, juce::String (s), {}, false });
    seconds.secondsRuler = true;
    view.setData (seconds);
    // setData keeps the zoom, so the 8 from above has to be put back to 1 for the distances named
    // here.
    view.setZoomFactor (1.0);
    EXPECT_EQ (view.rulerStepForTest(), 5);
    EXPECT_EQ (labelled (view), (std::vector<int> { 0, 5, 10, 15, 20, 25, 30 }));

    // Seconds along a rising tempo close up (52 px, then 26 px): the closest two decide, so the
    // labels do not crowd where the first two alone would label every second.
    auto faster = seconds;
    faster.marks.clear();
    long long tick = 0;
    // s has already been raised when the distance is chosen, so just the first one is 1920 ticks:
    // the marks stand at 0, 1920, 2880, 3840 and so on. After the loop, tick is one distance
    // beyond the last mark and serves as the end.
    for (int s = 0; s <= 40; ++s, tick += s < 2 ? 1920 : 960)
        faster.marks.push_back ({ tick, juce::String (s), {}, false });
    faster.endTicks = tick;
    view.setData (faster);
    EXPECT_EQ (view.rulerStepForTest(), 5);

    // One mark: no distance to measure, so it is labelled.
    auto single = arrangementOf();
    // The end stays at 16 bars, so the timeline still has a scale. What is missing is a second
    // mark to measure to.
    single.marks.resize (1);
    view.setData (single);
    EXPECT_EQ (labelled (view), std::vector<int> { 0 });
}

TEST (ArrangementView, PaintsGridRulerSectionsLanesAndBoxes)
{
    RecordingView view;
    const auto picture = paintOf (view);
    const double ppt = view.currentPixelsPerTick();
    // Rounds to the nearest pixel as the view does. It holds for the first arrangement at scroll
    // 0, which is why the seconds ruler below needs a function of its own.
    const auto xOf = [&] (long long tick) { return 180 + (int) std::llround (tick * ppt); };

    // The five lanes end at 46 + 5 x 46 = 276, so row 600 shows the bare column and grid with no
    // box over them.
    EXPECT_EQ (picture.getPixelAt (90, 600), Palette::surface) << "the track column below its lanes";
    EXPECT_EQ (picture.getPixelAt (xOf (barTicks) + 5, 600), Palette::inset) << "empty timeline";
    EXPECT_EQ (picture.getPixelAt (xOf (960), 600), juce::Colour (0xFF1C1F23)) << "a beat line";
    EXPECT_EQ (picture.getPixelAt (xOf (barTicks), 600), juce::Colour (0xFF262A30)) << "an unlabelled bar";
    EXPECT_EQ (picture.getPixelAt (xOf (4 * barTicks), 600), Palette::outline) << "a labelled bar";
    // The separator is the last of the lane's 46 rows.
    EXPECT_EQ (picture.getPixelAt (1000, 46 + 45), Palette::outline) << "the first lane's separator";

    // The ruler: bold bar numbers over their times, small ticks between.
    const auto bold = TonvikLookAndFeel::font (9.0f, true), plain = TonvikLookAndFeel::font (9.0f, false);
    // Each half of the 30 px ruler holds one line of text, 4 px right of the bar's line. Bar 5
    // starts after four bars of 2 s, hence 0:08 below it.
    EXPECT_TRUE (showsText (picture, { xOf (4 * barTicks) + 4, 0, 180, 15 }, Palette::raised, Palette::textMuted, bold, "5"));
    EXPECT_TRUE (showsText (picture, { xOf (4 * barTicks) + 4, 15, 180, 15 }, Palette::raised, Palette::textFaint, plain,
                            "0:08"));
    EXPECT_EQ (picture.getPixelAt (xOf (4 * barTicks), 2), Palette::outlineStrong);
    // The line of an unlabelled bar covers the ruler's lowest 7 px alone, so row 2 is still ground
    // and row 25 is not.
    EXPECT_EQ (picture.getPixelAt (xOf (barTicks), 2), Palette::raised);
    EXPECT_EQ (picture.getPixelAt (xOf (barTicks), 25), Palette::outlineStrong) << "the 7 px tick";
    EXPECT_EQ (picture.getPixelAt (700, 29), Palette::outline) << "the ruler's bottom line";

    // A label that the arrangement's end would cut ("0:1" of "0:10") is left out; its line stays.
    auto seconds = withoutSections();
    seconds.marks.clear();
    for (int s = 0; s <= 10; ++s)
        seconds.marks.push_back ({ s * 1920LL, "0:" + juce::String (s).paddedLeft ('0', 2), {}, false });
    seconds.secondsRuler = true;
    // The last mark stands 100 ticks before the end. At 1090 px for 19300 ticks that is under 6
    // px, too little for its label.
    seconds.endTicks = 10 * 1920 + 100;
    view.setData (seconds);
    const auto ruler = paintOf (view);
    const auto xOfSecond = [&] (int s) { return 180 + (int) std::llround (s * 1920 * view.currentPixelsPerTick()); };
    EXPECT_TRUE (showsText (ruler, { xOfSecond (9) + 4, 0, 180, 15 }, Palette::raised, Palette::textMuted, bold, "0:09"));
    EXPECT_EQ (ruler.getPixelAt (xOfSecond (10), 2), Palette::outlineStrong);
    bool inked = false;
    // Looks at the ruler's upper half from just right of the mark's line to the end, where any
    // pixel off the ground colour would be a piece of the label.
    for (int x = xOfSecond (10) + 1; x < view.rulerAreaForTest().getRight(); ++x)
        for (int y = 0; y < 15; ++y)
            inked = inked || ruler.getPixelAt (x, y) != Palette::raised;
    EXPECT_FALSE (inked) << "a cut label at the end";
    // The first picture is used again below, so the view gets the first arrangement back.
    // Otherwise view.box would give places that do not match that picture.
    view.setData (arrangementOf());

    // Sections: a stripe in their colour and the name in the light accent.
    const int verse = xOf (4 * barTicks), verseWidth = xOf (8 * barTicks) - verse;
    // The stripe is 2 px wide: the pixel at the section's start has its colour, and two further on
    // the ground begins.
    EXPECT_EQ (picture.getPixelAt (verse, 38), juce::Colour (0xFFA85C00));
    EXPECT_EQ (picture.getPixelAt (verse + 2, 38), Palette::surface);
    EXPECT_TRUE (showsText (picture, { verse + 7, 30, verseWidth - 2 - 10, 16 }, Palette::surface, Palette::accentBright,
                            plain, "Verse"));

    // Boxes: a title strip in the clip's colour over the note picture.
    const auto bassline = view.box (21);
    // 300 px into the box lies beyond its short name, so the pixel shows the strip itself.
    EXPECT_EQ (picture.getPixelAt (bassline.getX() + 300, bassline.getY() + 2), juce::Colour (0xFF3366AA));
    EXPECT_TRUE (showsText (picture, { bassline.getX() + 3, bassline.getY(), bassline.getWidth() - 6, 14 },
                            juce::Colour (0xFF3366AA), Palette::onAccent, plain, "Bassline"))
        << "dark text on a strip brighter than 0.62";
    // A box of a faded lane or a disabled clip is painted at half opacity.
    auto data = arrangementOf();
    // The same place is looked at again, now that this bar is disabled. Its colour must lie
    // halfway between the strip's colour and the empty timeline.
    data.bars[2].disabled = true;
    view.setData (data);
    const auto faded = paintOf (view);
    EXPECT_TRUE (near (faded.getPixelAt (bassline.getX() + 300, bassline.getY() + 2),
                       Palette::inset.interpolatedWith (juce::Colour (0xFF3366AA), 0.5f), 3));

    // Without a timeline the reason takes its place; without marks the ruler shows its reason.
    ArrangementData none;
    // The lanes stay but there are no bars, marks or end, so it is the missing timeline that calls
    // for the message, not a missing track list.
    none.lanes = data.lanes;
    none.gridReason = "no bar grid: no clips with known length";
    view.setData (none);
    const auto empty = paintOf (view);
    EXPECT_TRUE (showsText (empty, view.timelineAreaForTest(), Palette::inset, Palette::textMuted,
                            TonvikLookAndFeel::font (11.0f, false),
                            "No arrangement to show: no clip with a known position and length", juce::Justification::centred,
                            2));
    // The ruler's reason is drawn across the whole ruler, 4 px in from either side: 1090 - 8 =
    // 1082.
    EXPECT_TRUE (showsText (empty, { 184, 0, 1082, 30 }, Palette::raised, Palette::textMuted, plain, none.gridReason));

    // A song whose content was not read says why instead.
    none.emptyReason = "This Reason song is stored encrypted, as Reason 11 and earlier save songs: only its version, tempo, "
                       "time signature and length were read, not its tracks, clips and devices";
    view.setData (none);
    // The given reason takes the place of the general sentence. It is longer, so it may use three
    // lines and keeps 24 px free at the sides.
    EXPECT_TRUE (showsText (paintOf (view), view.timelineAreaForTest().reduced (24, 0), Palette::inset, Palette::textMuted,
                            TonvikLookAndFeel::font (11.0f, false), none.emptyReason, juce::Justification::centred, 3));
}

TEST (ArrangementView, GroundFillsAroundBetweenAndThroughBoxes)
{
    // The image starts out in a magenta that serves as a marker: wherever it is left, the view has
    // painted nothing.
    const juce::Colour blue (0xFF3366AA), stale (0xFFFF00FF);
    auto data = arrangementOf();
    // One added box reaches across others on the first lane and one lies inside another, so the
    // ground has to be right where boxes overlap as well.
    data.bars.push_back (barOf (13, 0, barTicks / 2, barTicks, "Across two"));
    data.bars.push_back (barOf (14, 0, barTicks / 4, barTicks / 8, "Inside one"));
    // Half see-through, this box shows whatever was painted under it, so the ground has to be
    // filled there too.
    data.bars[2].colour = blue.withAlpha (0.5f);
    // Lower than its lanes, so that the first lane's boxes can be cut by the top edge.
    RecordingView view (data, 1280, 300);
    const auto timeline = view.timelineAreaForTest();
    // A box starts 4 px down its lane and its title is 14 px high. So 9 cuts the first lane's
    // boxes through the title, and 18 right below it.
    for (const int scrollY : { 0, 9, 18 })
        for (const bool part : { false, true })
        {
            view.setScrollPosition ({ 0, scrollY });
            juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), false);
            image.clear (image.getBounds(), stale);
            {
                juce::Graphics g (image);
                // Narrowed to two boxes and a margin of 3 px, this is the kind of paint that
                // follows a repaint of single boxes.
                if (part)
                    g.reduceClipRegion (view.box (11).getUnion (view.box (21)).expanded (3));
                view.paint (g);
            }
            // With a narrowed clip, pixels outside it rightly keep the marker colour, so the
            // search is limited to what was asked for within the timeline.
            const auto painted = part ? view.box (11).getUnion (view.box (21)).expanded (3).getIntersection (timeline) : timeline;
            int left = 0;
            for (int y = painted.getY(); y < painted.getBottom(); ++y)
                for (int x = painted.getX(); x < painted.getRight(); ++x)
                    left += image.getPixelAt (x, y) == stale ? 1 : 0;
            EXPECT_EQ (left, 0) << "pixels left unpainted at scroll " << scrollY << (part ? ", part" : "");

            // Asked for after the scroll was set, since the box moves with it.
            const auto bassline = view.box (21);
            EXPECT_TRUE (near (image.getPixelAt (bassline.getX() + 300, bassline.getY() + 2),
                               Palette::inset.interpolatedWith (blue, 0.5f), 3))
                << "a see-through strip shows the ground at scroll " << scrollY;
        }
}

TEST (ArrangementView, DetailPanelAndSkippedList)
{
    RecordingView view (arrangementOf (7));
    view.setDetail ({ "Bassline", "Bass", "8 bars", "4", "E2 to B2", "E minor" });
    auto picture = paintOf (view);
    const auto detail = view.detailAreaForTest();
    // Whole pixels: 1280 / 6 gives 213, so the six columns cover 1278 px and the last 2 stay free.
    const int cw = 1280 / 6;
    const auto heads = ArrangementView::detailHeads();
    EXPECT_EQ (heads, juce::StringArray ({ "CLIP", "TRACK", "LENGTH", "NOTES", "RANGE", "KEY" }));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (showsText (picture, { 4 + i * cw, detail.getY(), cw - 8, 18 }, Palette::raised, Palette::textFaint,
                                TonvikLookAndFeel::font (10.0f, false), heads[i]))
            << heads[i];
    EXPECT_TRUE (showsText (picture, { 4 + 4 * cw, detail.getY() + 18, cw - 8, 24 }, Palette::raised, Palette::text,
                            TonvikLookAndFeel::font (12.0f, false), "E2 to B2"));
    // The chevron points down while open: in its middle column only the tip, below the centre.
    const auto brightest = [] (const juce::Image& image, int x, int fromY, int toY)
    {
        // Takes the brightest pixel of a short column piece, so a smoothed edge may fall on either
        // row without upsetting the check.
        float b = 0.0f;
        for (int y = fromY; y <= toY; ++y)
            b = std::max (b, image.getPixelAt (x, y).getBrightness());
        return b;
    };
    // The chevron's centre is 12 px from the right edge and halfway down the 18 px header.
    const int cx = 1280 - 12, cy = detail.getY() + 9;
    EXPECT_GT (brightest (picture, cx, cy + 1, cy + 2), 0.3f);
    EXPECT_LT (brightest (picture, cx, cy - 3, cy - 2), 0.2f);

    const auto skipped = view.skippedAreaForTest();
    const auto lines = view.skippedLines();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (showsText (picture, { 4, skipped.getY() + 18 * i, 1272, 18 }, Palette::surface, Palette::textFaint,
                                TonvikLookAndFeel::font (9.0f, false), lines[i]))
            << lines[i];

    // Closed, the panel keeps its header and the chevron turns up.
    view.setDetailOpen (false);
    picture = paintOf (view);
    const int top = view.detailAreaForTest().getY() + 9;
    EXPECT_GT (brightest (picture, cx, top - 2, top - 1), 0.3f);
    EXPECT_LT (brightest (picture, cx, top + 2, top + 3), 0.2f);

    // Clicking the chevron opens it again; a click beside it does not.
    click (view, { 1270, view.detailAreaForTest().getY() + 5 });
    EXPECT_TRUE (view.isDetailOpen());
    click (view, { 1200, view.detailAreaForTest().getY() + 5 });
    EXPECT_TRUE (view.isDetailOpen());
    // The first entry comes from closing by setter, the second from the click on the chevron. The
    // click beside it adds none.
    EXPECT_EQ (view.detailChanges, (std::vector<bool> { false, true }));

    view.setSelectedClip (21);
    // Clip 21 plays no sample, which reads as 0. Clip 41 plays sample 401.
    EXPECT_EQ (view.selectedSampleId(), 0);
    // Selecting a clip leaves the row that setDetail gave in place, and it is up to the owner to
    // replace it. Selecting 0 empties the panel.
    EXPECT_EQ (view.detailForTest().size(), 1u);
    view.setSelectedClip (41);
    EXPECT_EQ (view.selectedSampleId(), 401);
    view.setSelectedClip (0);
    EXPECT_TRUE (view.detailForTest().empty()) << "no selection, no detail";
    view.setDetail ({ "x", "", "", "", "", "" });
    view.clearDetail();
    EXPECT_TRUE (view.detailForTest().empty());
}

TEST (ArrangementView, SetDataKeepsZoomScrollAndDetailAndClearsTheRest)
{
    RecordingView view;
    view.setZoomFactor (4.0);
    // Set before the scroll, while tick 100 is in view. Set after it, the playhead would lie left
    // of the view and could page it back to 0.
    view.setArrangementPlayhead (100);
    view.setScrollPosition ({ 3000, 0 });
    view.setSelectedClip (21);
    view.setDetail ({ "Bassline", "Bass", "", "", "", "" });
    view.setTrackLevels (std::vector<float> (5, 0.5f), {});
    view.setTrackRender (4, 0.5, false, {});
    view.flashClips ({ 21 });

    auto shorter = arrangementOf();
    // Half the bars now fill the same 4360 px at zoom 4, so a scroll of 3000 stays below the limit
    // of 3270 and is kept.
    shorter.endTicks = 8 * barTicks;
    view.setData (shorter);
    EXPECT_EQ (view.zoomFactor(), 4.0);
    EXPECT_EQ (view.scrollPosition().x, 3000) << "the content keeps its width at one zoom";
    EXPECT_EQ (view.selectedClip(), 0);
    EXPECT_EQ (view.detailForTest().size(), 1u);
    EXPECT_FALSE (view.playheadForTest().has_value());
    EXPECT_TRUE (view.levelsForTest().empty());
    EXPECT_TRUE (view.rendersForTest().empty());
    EXPECT_TRUE (view.flashForTest().flashingClips().empty());
    EXPECT_TRUE (view.isDetailOpen());
    view.setData (ArrangementData());
    EXPECT_EQ (view.scrollPosition().x, 0) << "clamped: nothing to scroll";
    // The zoom outlives even an empty arrangement, so the next one opens at the same factor.
    EXPECT_EQ (view.zoomFactor(), 4.0);
}

TEST (ArrangementView, WaveformsPlaybackAndFlashRepaintOnlyWhatChanged)
{
    RecordingView view;
    auto& repaints = view.recordRepaintsForTest();
    const auto timeline = view.timelineAreaForTest();

    view.setSampleWaveform (999, waveOf());
    EXPECT_TRUE (repaints.empty()) << "no bar plays that sample";
    view.setSampleWaveform (401, waveOf());
    // A new waveform repaints the whole timeline, even though only bars with that sample change.
    EXPECT_EQ (repaints, std::vector<Rect> { timeline });

    // A sample starts: the whole timeline once; then only the boxes that use it.
    repaints.clear();
    view.setSamplePlayback (401, 0.25);
    // The first position turns the sample from silent to playing, which repaints everything. The
    // second just moves it, and two boxes share sample 401.
    EXPECT_EQ (repaints, std::vector<Rect> { timeline });
    repaints.clear();
    view.setSamplePlayback (401, 0.3);
    EXPECT_EQ (repaints, (std::vector<Rect> { view.box (41), view.box (42) }));
    // No box shows the position until one of them was clicked to start it.
    const auto picture = [&] (long long id)
    {
        const auto image = paintOf (view);
        const auto box = view.box (id);
        int accent = 0;
        // Left of where a hovered box shows its grip.
        for (int x = box.getX() + 1; x < box.getRight() - 20; ++x)
            accent += image.getPixelAt (x, box.getY() + 26) == Palette::accent ? 1 : 0;
        return accent;
    };
    EXPECT_EQ (picture (41), 0);
    EXPECT_EQ (picture (42), 0);
    hover (view, view.box (42).getTopLeft() + juce::Point<int> (3, 3));
    click (view, view.box (42).getTopLeft() + juce::Point<int> (3, 3));
    EXPECT_EQ (view.plays, (std::vector<std::pair<long long, long long>> { { 42, 401 } }));
    // No new position was set since the 0.3 above. The click alone decides which of the two boxes
    // shows it.
    EXPECT_EQ (picture (42), 1);
    EXPECT_EQ (picture (41), 0);

    repaints.clear();
    view.setClipPlayback (21, 0.5);
    EXPECT_EQ (repaints, std::vector<Rect> { timeline });
    repaints.clear();
    view.setClipPlayback (21, 0.6);
    EXPECT_EQ (repaints, std::vector<Rect> { view.box (21) });
    // A clip's own position needs no click, since it names the one box it belongs to.
    EXPECT_EQ (picture (21), 1);

    repaints.clear();
    view.flashClips ({ 11, 31 });
    EXPECT_EQ (repaints, (std::vector<Rect> { view.box (11), view.box (31) }));
    repaints.clear();
    view.flashClips ({ 21 });
    // The boxes that stop flashing come first, then the new one. The comparison depends on that
    // order.
    EXPECT_EQ (repaints, (std::vector<Rect> { view.box (11), view.box (31), view.box (21) }))
        << "the old boxes lose their flash";
    repaints.clear();
    view.finishFlashForTest();
    EXPECT_EQ (repaints, std::vector<Rect> { timeline });
    EXPECT_EQ (view.flashForTest().strength (21), 0.0f);

    repaints.clear();
    // Neither 0, which means no clip, nor an id that is not in the data may ask for a repaint.
    view.repaintClip (0);
    view.repaintClip (777);
    EXPECT_TRUE (repaints.empty());
}

TEST (ArrangementView, PlayheadPagesTheViewUnlessTheUserJustScrolled)
{
    RecordingView view;
    view.setZoomFactor (4.0);
    auto& repaints = view.recordRepaintsForTest();
    const double ppt = view.currentPixelsPerTick();

    view.setArrangementPlayhead (100);
    EXPECT_EQ (view.scrollPosition().x, 0) << "in view: no paging";
    // The playhead also marks the ruler, so both areas are repainted together.
    EXPECT_EQ (repaints.back(), view.timelineAreaForTest().getUnion (view.rulerAreaForTest()));
    repaints.clear();
    view.setArrangementPlayhead (100);
    EXPECT_TRUE (repaints.empty()) << "unchanged";

    // At zoom 4 a bar is 272.5 px wide, so six bars are 1635 px, beyond the 1090 in view. It is
    // also below the scroll limit of 3270, so the view can page all the way.
    const long long far = 6 * barTicks;
    view.setArrangementPlayhead (far);
    EXPECT_EQ (view.scrollPosition().x, (int) std::llround (far * ppt)) << "the playhead stands at the left edge";

    // The playhead paints a line; while playing also the glow and the tip on the ruler.
    view.setArrangementPlayhead (far + 100);
    const int x = 180 + (int) std::llround ((far + 100) * ppt) - view.scrollPosition().x;
    auto stopped = paintOf (view);
    EXPECT_EQ (stopped.getPixelAt (x, 2), Palette::accent);
    EXPECT_EQ (stopped.getPixelAt (x, 700), Palette::accent);
    EXPECT_NE (stopped.getPixelAt (x + 3, 27), Palette::accent);
    // The button's state alone switches the glow and the tip on. The position is the same in both
    // pictures.
    view.playButton().setState (ArrangementPlayButton::State::Playing);
    auto playing = paintOf (view);
    EXPECT_EQ (playing.getPixelAt (x + 1, 26), Palette::accent) << "the tip";
    EXPECT_GT (playing.getPixelAt (x - 3, 700).getRed(), stopped.getPixelAt (x - 3, 700).getRed()) << "the glow";

    view.noteUserScroll();
    // Tick 1 lies far left of the view, so without the hold the view would page back at once.
    view.setArrangementPlayhead (1);
    EXPECT_EQ (view.scrollPosition().x, (int) std::llround (far * ppt)) << "held off after a user scroll";
    // Waits in real time, a little longer than the hold of 4 s, so this test takes that long to
    // run.
    juce::Thread::sleep (4100);
    // Asks for the paging again without a new position, since setting the same tick once more
    // would count as unchanged.
    view.followPlayhead();
    EXPECT_EQ (view.scrollPosition().x, 0) << "4 s later the playhead pages again";

    view.setArrangementPlayhead (std::nullopt);
    EXPECT_FALSE (view.playheadForTest().has_value());
}
