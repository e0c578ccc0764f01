/*
 * Checks the track column beside the timeline: where each row's controls sit, which lanes fade,
 * what presses and hints do, and what the sliders and grips paint. Tests on geometry or special
 * lanes build their own list through lanesOf; the others use the fixture's five lanes, where lane
 * 2 is a group and lane 3 its child. Lanes are addressed by index, and a row starts at the
 * timeline's top plus 46 px per lane. Pictures are painted again after each change of state, then
 * compared by pixel or by a count of similar colours.
 */
#include "ArrangementFixture.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Rect = juce::Rectangle<int>;

namespace
{
/** One lane of each depth and kind asked for, each its own top-level lane. */
ArrangementData lanesOf (std::vector<TrackLaneView> lanes)
{
    auto data = arrangementOf();
    data.lanes = std::move (lanes);
    // Bars name their lane by index, so the fixture's bars would land on unrelated lanes once the
    // list is replaced.
    data.bars.clear();
    return data;
}
} // namespace

TEST (ArrangementTrackColumn, RowAreasMakeRoomByDepth)
{
    auto deep5 = laneOf ("Five", TrackLaneKind::Midi, 5);
    auto shared5 = deep5;
    shared5.shared = true;
    auto audio5 = laneOf ("Audio five", TrackLaneKind::Audio, 5);
    RecordingView view (lanesOf ({ deep5, shared5, laneOf ("Six", TrackLaneKind::Midi, 6), audio5,
                                   laneOf ("Folder", TrackLaneKind::Folder), laneOf ("Top", TrackLaneKind::Midi) }));
    // Rows are 46 px high and counted from here; the controls sit 5 px (toggles, grip) or 24 px
    // (slider, choice box) below a row's top.
    const int y0 = view.timelineAreaForTest().getY();

    // Depth 5 indents 68 px: the grip keeps 115 - 68 = 47 px beside the name, the choice box 31.
    EXPECT_EQ (view.gripArea (0), Rect (115, y0 + 5, 18, 16));
    // The box starts 76 px after the indent and ends at 175, in line with the solo button. At
    // depth 5 that is 175 - 144 = 31 px; depth 6 indents 12 px more and leaves 19.
    EXPECT_EQ (view.choiceArea (0), Rect (68 + 76, y0 + 24, 31, 17));
    EXPECT_EQ (view.sliderArea (0), Rect (68, y0 + 24, 70, 17));
    // The badge starts at 99. An 18 px grip with a 3 px gap before it would start at 78, 10 px
    // after the name's 68, which is too close, so it is dropped.
    EXPECT_TRUE (view.gripArea (1).isEmpty()) << "a shared lane's grip sits further left, 10 px from the name";
    EXPECT_EQ (view.choiceArea (1).getWidth(), 31);
    EXPECT_TRUE (view.gripArea (2).isEmpty());
    EXPECT_TRUE (view.choiceArea (2).isEmpty()) << "depth 6 leaves 19 px";
    // An audio lane shows its render text in the very place where a MIDI lane has its choice box,
    // so a row has one or the other.
    EXPECT_EQ (view.renderTextArea (3), Rect (68 + 76, y0 + 3 * 46 + 24, 31, 17));
    EXPECT_TRUE (view.choiceArea (3).isEmpty());
    EXPECT_TRUE (view.renderTextArea (0).isEmpty());

    // A folder has its toggles and nothing else.
    EXPECT_TRUE (view.gripArea (4).isEmpty());
    EXPECT_TRUE (view.sliderArea (4).isEmpty());
    EXPECT_TRUE (view.choiceArea (4).isEmpty());
    EXPECT_EQ (view.muteArea (4), Rect (136, y0 + 4 * 46 + 5, 18, 16));
    EXPECT_EQ (view.soloArea (4), Rect (157, y0 + 4 * 46 + 5, 18, 16));
    // The height where other rows have their slider, so a folder that still reacted there would
    // report a volume.
    click (view, { 10, y0 + 4 * 46 + 30 });
    EXPECT_TRUE (view.volumes.empty()) << "no slider in a folder row";
    EXPECT_EQ (view.selectedClip(), 0);

    EXPECT_EQ (view.gripArea (5), Rect (115, y0 + 5 * 46 + 5, 18, 16));
    // The badge's place is given even for a lane that is not shared; it ends at 133, as the grip
    // does.
    EXPECT_EQ (view.sharedArea (5), Rect (99, y0 + 5 * 46 + 6, 34, 14));
    // The row's last pixel: 45 still belongs to lane 5, while 46 would start a sixth row that does
    // not exist.
    EXPECT_EQ (view.laneAt ({ 10, y0 + 5 * 46 + 45 }), 5);
    EXPECT_EQ (view.laneAt ({ 10, y0 + 6 * 46 }), -1) << "below the last lane";
    EXPECT_EQ (view.laneAt ({ 200, y0 + 10 }), -1) << "outside the column";
}

TEST (ArrangementTrackColumn, SoloAndMuteFadeThroughTheParentChain)
{
    // Keys (a group) holds Piano; Drums and Bass stand alone.
    RecordingView view;
    const auto faded = [&]
    {
        std::vector<bool> result;
        for (int lane = 0; lane < 5; ++lane)
            result.push_back (view.laneFaded (lane));
        return result;
    };
    EXPECT_EQ (faded(), std::vector<bool> (5, false));
    // -1 stands for no lane. It fades as soon as any lane is soloed, and is bright otherwise.
    EXPECT_FALSE (view.laneFaded (-1));

    click (view, view.soloArea (0).getCentre());
    EXPECT_EQ (view.solos, (std::vector<std::pair<int, bool>> { { 0, true } }));
    EXPECT_TRUE (view.laneFaded (-1));
    EXPECT_EQ (faded(), (std::vector<bool> { false, true, true, true, true }));

    // The flags are mute, then solo. Lane 0 has to be released first, or its solo would keep it
    // bright in the next check.
    view.setTrackControls (0, false, false, 1.0f);
    view.setTrackControls (2, false, true, 1.0f);
    EXPECT_EQ (faded(), (std::vector<bool> { true, true, false, false, true })) << "a soloed group keeps its child bright";
    view.setTrackControls (2, false, false, 1.0f);
    view.setTrackControls (3, false, true, 1.0f);
    // Solo passes from parent to child and not back up, so the group fades although its child is
    // heard.
    EXPECT_EQ (faded(), (std::vector<bool> { true, true, true, false, true })) << "a soloed child leaves its group dark";

    view.setTrackControls (3, false, false, 1.0f);
    click (view, view.muteArea (2).getCentre());
    EXPECT_EQ (view.mutes, (std::vector<std::pair<int, bool>> { { 2, true } }));
    // Mute travels the same way down, but leaves unrelated lanes alone: lanes 0, 1 and 4 stay
    // bright.
    EXPECT_EQ (faded(), (std::vector<bool> { false, false, true, true, false })) << "muting a group fades its children";

    // A faded lane's boxes are painted at half opacity.
    const auto picture = paintOf (view);
    // Clip 31 is on a lane faded by the group's mute, which must still be in force when the
    // picture is taken.
    const auto chords = view.box (31);
    // The expected colour is the clip's own, mixed half and half with the background. The
    // tolerance of 3 allows for rounding in the blend.
    EXPECT_TRUE (near (picture.getPixelAt (chords.getX() + 100, chords.getY() + 2),
                       Palette::inset.interpolatedWith (juce::Colour (0xFF3366AA), 0.5f), 3));

    // A parent chain that loops ends instead of hanging.
    auto looped = arrangementOf();
    looped.lanes[0].parentLane = 1;
    looped.lanes[1].parentLane = 0;
    // A solo elsewhere makes the view search the ancestors of lane 0 for a soloed one, which is
    // the walk that could go round for ever.
    looped.lanes[4].solo = true;
    view.setData (looped);
    EXPECT_TRUE (view.laneFaded (0));
    EXPECT_FALSE (view.laneFaded (4));
    // An index past the end is never faded, even with a solo active, unlike -1 above.
    EXPECT_FALSE (view.laneFaded (99));
}

TEST (ArrangementTrackColumn, GripPressesAndTheirHints)
{
    auto silent = laneOf ("Silent", TrackLaneKind::Midi);
    silent.silent = true;
    auto muted = laneOf ("Muted", TrackLaneKind::Midi);
    // Both flags are needed for the hint about the DAW; a lane muted just in the view is a
    // different case.
    muted.muted = muted.mutedInProject = true;
    auto shared = laneOf ("Shared", TrackLaneKind::Midi);
    shared.shared = true;
    shared.instrumentTooltip = "Piano, from the name";
    RecordingView view (lanesOf ({ laneOf ("Drums", TrackLaneKind::Midi), laneOf ("Loop", TrackLaneKind::Audio), silent,
                                   muted, shared }));

    click (view, view.gripArea (0).getCentre(), view.gripArea (0).getCentre() + juce::Point<int> (10, 0));
    EXPECT_EQ (view.gripDowns, std::vector<int> { 0 });
    EXPECT_EQ (view.trackDrags, std::vector<int> { 0 });
    // The same 10 px drag that started an export on lane 0, now on a lane without notes.
    click (view, view.gripArea (2).getCentre(), view.gripArea (2).getCentre() + juce::Point<int> (10, 0));
    EXPECT_EQ (view.gripDowns.size(), 1u) << "a silent lane's grip starts nothing";
    EXPECT_EQ (view.trackDrags.size(), 1u);
    EXPECT_TRUE (view.mutes.empty()) << "but the press is consumed";

    const auto hint = [&] (Rect area) { return view.tooltipForPositionForTest (area.getCentre()); };
    EXPECT_EQ (hint (view.gripArea (0)), "Drag the whole track as a MIDI file");
    EXPECT_EQ (hint (view.gripArea (1)), "Drag the whole track as a WAV file");
    EXPECT_EQ (hint (view.gripArea (2)), "This track has no notes to export");
    EXPECT_EQ (hint (view.muteArea (3)), "This track is muted in the DAW");
    EXPECT_EQ (hint (view.muteArea (0)), "Mute this track");
    EXPECT_EQ (hint (view.soloArea (0)), "Solo this track");
    EXPECT_EQ (hint (view.sharedArea (4)),
               "This track shares a MIDI channel with another track. Their volume controls act together");
    // The unused badge's centre is x 116, just inside the grip, which starts at 115.
    EXPECT_EQ (hint (view.sharedArea (0)), "Drag the whole track as a MIDI file") << "no badge: the grip is there";
    EXPECT_EQ (hint (view.sliderArea (0)), "Track volume. Double-click to reset");
    EXPECT_EQ (hint (view.choiceArea (0)), "Auto");
    EXPECT_EQ (hint (view.choiceArea (4)), "Piano, from the name");
    // The leftmost 8 px of the row hold no control, so there is no hint.
    EXPECT_EQ (hint (view.laneRow (1).withWidth (8)), "");

    view.setTrackRender (1, std::nullopt, true, "loop.wav");
    // The ready notice is put on a line of its own before the usual hint, which stays.
    EXPECT_EQ (hint (view.gripArea (1)), "Ready to drag\nDrag the whole track as a WAV file");
    EXPECT_EQ (hint (view.renderTextArea (1)), "loop.wav");
    // No progress, not ready and no message means there is nothing to show, so the lane's entry is
    // removed instead of being kept empty.
    view.setTrackRender (1, std::nullopt, false, {});
    EXPECT_TRUE (view.rendersForTest().empty());
    // There is no lane 17, so nothing may be stored for it.
    view.setTrackRender (17, 0.5, false, {});
    EXPECT_TRUE (view.rendersForTest().empty());

    // The grip follows the mouse: hot in the accent's tint, never for a silent lane.
    hover (view, view.gripArea (0).getCentre());
    const auto hot = paintOf (view);
    // The sample point is a little inside the grip's corner, clear of its outline. Hovering must
    // come before painting, since the picture shows the state of that moment.
    EXPECT_EQ (hot.getPixelAt (view.gripArea (0).getX() + 3, view.gripArea (0).getY() + 2), Palette::accentTint);
    hover (view, view.gripArea (2).getCentre());
    const auto calm = paintOf (view);
    const auto silentFace = calm.getPixelAt (view.gripArea (2).getX() + 3, view.gripArea (2).getY() + 2);
    EXPECT_TRUE (near (silentFace, Palette::surface.interpolatedWith (Palette::inset, 0.5f), 2))
        << "a silent lane's grip at half opacity";
}

TEST (ArrangementTrackColumn, VolumeSliderDragAndReset)
{
    RecordingView view;
    const auto slider = view.sliderArea (1);
    // The slider is 70 px wide, so pressing at 35 gives 0.5 at once. Dragging to 100 would be 1.43
    // and is held at 1.
    view.mouseDown (eventAt (view, { slider.getX() + 35, slider.getCentreY() }, { slider.getX() + 35, slider.getCentreY() }));
    view.mouseDrag (eventAt (view, { slider.getX() + 100, slider.getCentreY() }, { slider.getX() + 35, slider.getCentreY() }));
    view.mouseUp (eventAt (view, { slider.getX() + 100, slider.getCentreY() }, { slider.getX() + 35, slider.getCentreY() }));
    ASSERT_EQ (view.volumes.size(), 2u);
    EXPECT_EQ (view.volumes[0], (std::pair<int, float> { 1, 0.5f }));
    EXPECT_EQ (view.volumes[1], (std::pair<int, float> { 1, 1.0f })) << "clamped to 1";
    // Press and drag each report a volume, but the done notice comes once, with the release.
    EXPECT_EQ (view.volumeDone, std::vector<int> { 1 });

    view.setTrackControls (1, false, false, 0.2f);
    view.volumes.clear();
    view.volumeDone.clear();
    const juce::Point<int> at (slider.getX() + 10, slider.getCentreY());
    view.mouseDown (eventAt (view, at, at));
    view.mouseDoubleClick (eventAt (view, at, at, juce::ModifierKeys::leftButtonModifier, 2));
    view.mouseUp (eventAt (view, at, at));
    // The press itself sets about 10 / 70 = 0.14 and the double click then reports 1, which makes
    // two entries.
    ASSERT_EQ (view.volumes.size(), 2u);
    EXPECT_EQ (view.volumes.back(), (std::pair<int, float> { 1, 1.0f }));
    EXPECT_EQ (view.volumeDone, std::vector<int> { 1 }) << "the reset's done notice, and no second one on release";
    view.mouseDoubleClick (eventAt (view, { 100, 600 }, { 100, 600 }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (view.volumes.size(), 2u) << "elsewhere a double click does nothing";

    view.setTrackControls (1, true, true, 7.0f);
    EXPECT_EQ (view.dataForTest().lanes[1].volume, 1.0f);
    // The fixture has no lane 9; the call has to return without touching the lanes.
    view.setTrackControls (9, true, true, 0.5f);
}

TEST (ArrangementTrackColumn, LevelsRepaintOnlyTheSlidersThatMoved)
{
    if (! hasDisplay())
        GTEST_SKIP() << "levels repaint only a view on screen";
    RecordingView view;
    view.addToDesktop (0);
    view.setVisible (true);
    // A reference to the view's own list, so clearing it here starts a new count in the view.
    auto& repaints = view.recordRepaintsForTest();
    const std::vector<float> levels { 0.5f, 0.5f, 0.0f, 0.5f, 0.5f };

    view.setTrackLevels (levels, levels);
    EXPECT_EQ (repaints.size(), 4u) << "every slider once, the folder has none";
    repaints.clear();
    view.setTrackLevels (levels, levels);
    EXPECT_TRUE (repaints.empty()) << "the same values again";

    auto moved = levels;
    // On a 70 px slider this step of 0.005 is 0.35 px and needs no repaint, while the 0.1 of lane
    // 1 is 7 px and does.
    moved[3] = 0.505f;  // less than a pixel
    moved[1] = 0.6f;
    view.setTrackLevels (moved, levels);
    EXPECT_EQ (repaints, std::vector<Rect> { view.sliderArea (1) });

    repaints.clear();
    // Four values for five lanes cannot be matched up, so the levels are dropped as a whole and
    // each slider is repainted without its meter.
    view.setTrackLevels ({ 0.5f, 0.5f, 0.0f, 0.5f }, levels);
    EXPECT_EQ (repaints.size(), 4u) << "one value short: no meters, every slider";
    EXPECT_TRUE (view.levelsForTest().empty());

    // With meters the track turns dark and the level bar scales with the volume.
    view.setTrackLevels (levels, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f });
    const auto picture = paintOf (view);
    const auto slider = view.sliderArea (0);
    const int mid = slider.getY() + 8;
    EXPECT_EQ (picture.getPixelAt (slider.getX() + 60, mid), Palette::inset);
    // Half of 70 px is 35: x 20 lies within the bar, while 40 and 60 lie beyond it and show the
    // dark track.
    EXPECT_NE (picture.getPixelAt (slider.getX() + 20, mid), Palette::inset) << "the level bar up to 35 px";
    EXPECT_EQ (picture.getPixelAt (slider.getX() + 40, mid), Palette::inset);
    // Undoes addToDesktop, so the window is gone before the view is destroyed.
    view.removeFromDesktop();
}

TEST (ArrangementTrackColumn, RenderProgressGrowsAGreenOutline)
{
    RecordingView view;
    const auto grip = view.gripArea (4);
    // Each call replaces the lane's render state and paints afresh, so results can be compared in
    // any order. The area is widened by 1 px to take in an outline on the grip's edge.
    const auto greens = [&] (std::optional<double> progress, bool ready)
    {
        view.setTrackRender (4, progress, ready, {});
        return countNear (paintOf (view), grip.expanded (1), Palette::success, 40);
    };
    const int least = greens (0.01, false);
    EXPECT_GT (least, 0);
    // Progress below 4 % is drawn as 4 %, so a render that has just begun is already visible.
    EXPECT_EQ (least, greens (0.04, false)) << "at least 4 % of the outline";
    EXPECT_GT (greens (0.1, false), least);
    EXPECT_GT (greens (0.5, false), least);
    // Kept in a variable because the next call to greens overwrites the ready state.
    const int ready = greens (std::nullopt, true);
    EXPECT_GT (ready, greens (0.5, false)) << "a ready grip has a green outline all round";

    // While rendering an audio lane names its progress, or its message.
    const auto text = view.renderTextArea (4);
    view.setTrackRender (4, 0.42, false, {});
    // Letters have softened edges and few pixels in the pure colour, hence the wide tolerance and
    // the low count.
    EXPECT_GT (countNear (paintOf (view), text, Palette::accentBright, 60), 3);
    // With neither progress nor readiness, a message is taken as a problem and drawn in the
    // warning colour.
    view.setTrackRender (4, std::nullopt, false, "the sample is missing");
    EXPECT_GT (countNear (paintOf (view), text, Palette::warning, 60), 3);
    view.setTrackRender (4, std::nullopt, true, "done");
    EXPECT_EQ (countNear (paintOf (view), text, Palette::warning, 60), 0) << "ready: no render text";
}
