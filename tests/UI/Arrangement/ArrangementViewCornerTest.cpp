/*
 * Exercises the corner above the track column, where the play button, the Auto button and the
 * clock share one row, and the instrument choices that belong to the lanes. A choice can come from
 * the owner through a setter, which changes labels silently, or from the picker, which changes the
 * lane it was opened for and reports it. RecordingView collects those reports, so the tests can
 * tell the two ways apart. Clicks sent with triggerClick arrive as messages, so the message loop
 * has to run before their effect is checked.
 */
#include "UI/ArrangementFixture.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Kind = InstrumentPicker::Kind;
using State = ArrangementPlayButton::State;

namespace
{
// The bars are cleared because they belong to the lanes that were just replaced.
ArrangementData audioOnly()
{
    auto data = arrangementOf();
    data.lanes = { laneOf ("Loop", TrackLaneKind::Audio), laneOf ("Group", TrackLaneKind::Folder) };
    data.bars.clear();
    return data;
}
} // namespace

TEST (ArrangementCorner, AutoButtonOnlyWithMidiLanes)
{
    RecordingView view (audioOnly());
    EXPECT_FALSE (view.autoButtonForTest().isVisible());
    // The corner is 180 px wide with 6 px free on either side, which leaves 168.
    EXPECT_EQ (view.playButton().getBounds(), juce::Rectangle<int> (6, 4, 168, 22)) << "the play button takes the room";

    // The same view gets new data, so the button's visibility has to follow setData and not just
    // the constructor.
    view.setData (arrangementOf());
    EXPECT_TRUE (view.autoButtonForTest().isVisible());
    EXPECT_EQ (view.autoButtonForTest().getBounds(), juce::Rectangle<int> (152, 4, 22, 22));
    // The Auto button takes 22 px and a gap of 5: 168 - 27 = 141.
    EXPECT_EQ (view.playButton().getBounds(), juce::Rectangle<int> (6, 4, 141, 22));
    EXPECT_EQ (view.cornerArea(), juce::Rectangle<int> (0, 0, 180, 30));
}

TEST (ArrangementCorner, ChoicesLabelsAndAllAuto)
{
    RecordingView view;
    EXPECT_FALSE (view.autoButtonForTest().anyChanged());

    view.setTrackChoice (0, Kind::Drums, 0);
    // Programs count from 0 and their labels from 1, so 33 reads "034".
    view.setTrackChoice (1, Kind::Program, 33);
    EXPECT_EQ (view.dataForTest().lanes[0].instrumentLabel, "Drums");
    EXPECT_EQ (view.dataForTest().lanes[1].instrumentLabel, "034 - Electric Bass (finger)");
    EXPECT_EQ (view.dataForTest().lanes[1].instrumentTooltip, "034 - Electric Bass (finger)");
    EXPECT_TRUE (view.autoButtonForTest().anyChanged());
    EXPECT_TRUE (view.instruments.empty()) << "choices given by the owner are not reported back";

    // What Auto resolved to is shown only on lanes left at Auto.
    view.setTrackAutoLabel (0, "Piano", "guessed");
    EXPECT_EQ (view.dataForTest().lanes[0].instrumentLabel, "Drums");
    view.setTrackAutoLabel (3, "Piano", "guessed from the name");
    EXPECT_EQ (view.dataForTest().lanes[3].instrumentLabel, "Piano");
    EXPECT_EQ (view.dataForTest().lanes[3].instrumentTooltip, "guessed from the name");
    // Unlike the Auto label, this one replaces the text even on a lane with a choice of its own.
    view.setTrackInstrumentLabel (0, "Kit", "the drum kit");
    EXPECT_EQ (view.dataForTest().lanes[0].instrumentLabel, "Kit");

    // A program outside General MIDI is refused instead of taking another lane's label.
    view.setTrackChoice (3, Kind::Program, 200);
    EXPECT_EQ (view.dataForTest().lanes[3].instrumentLabel, "Piano");
    EXPECT_EQ (view.trackChoiceForTest (3).first, Kind::Auto);
    // There is no lane 42. Nothing is checked here except that the call gets through.
    view.setTrackChoice (42, Kind::Drums, 0);

    // The Auto button's glyph is lit while a lane differs, grey once all are Auto again.
    const auto lit = render (view.autoButtonForTest());
    EXPECT_GT (countNear (lit, lit.getBounds(), Palette::accentBright, 20), 5);
    // triggerClick posts a message instead of calling the handler, so without the loop on the next
    // line the count would still be 0.
    view.autoButtonForTest().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (view.allAuto, 1);
    EXPECT_FALSE (view.autoButtonForTest().anyChanged());
    // Lane 0 had a label of its own and lane 3 a guessed one. Both are back at plain "Auto", so a
    // guess has to be set again after this.
    for (int lane : { 0, 1, 3 })
    {
        EXPECT_EQ (view.dataForTest().lanes[(size_t) lane].instrumentLabel, "Auto") << lane;
        EXPECT_EQ (view.trackChoiceForTest (lane), (std::pair<Kind, int> { Kind::Auto, 0 }));
    }
    const auto grey = render (view.autoButtonForTest());
    EXPECT_EQ (countNear (grey, grey.getBounds(), Palette::accentBright, 20), 0);
    EXPECT_GT (countNear (grey, grey.getBounds(), Palette::textFaint, 20), 5);
}

TEST (ArrangementCorner, ThePickerChangesTheLaneItOpenedFor)
{
    RecordingView view;
    // Lane 1 gets a choice so that the picker's Auto, checked below for lane 0, cannot have been
    // read from the wrong lane.
    view.setTrackChoice (1, Kind::Program, 33);
    view.pickerForTest().onChange();  // a stray change before any menu: no lane
    EXPECT_TRUE (view.instruments.empty());

    view.openTrackPicker (0);
    EXPECT_EQ (view.pickerLaneForTest(), 0);
    EXPECT_EQ (view.pickerForTest().getBounds(), view.choiceArea (0));
    EXPECT_EQ (view.pickerForTest().kind(), Kind::Auto) << "the picker shows the lane's own choice";
    EXPECT_TRUE (view.instruments.empty()) << "setting the picker up reports nothing";

    // Menu result 2 stands for the drums, and 100 + n for program n, so the 105 further down picks
    // program 5.
    view.pickerForTest().applyMenuResult (2);
    ASSERT_EQ (view.instruments.size(), 1u);
    EXPECT_EQ (view.instruments[0].lane, 0);
    EXPECT_EQ (view.instruments[0].kind, Kind::Drums);
    EXPECT_EQ (view.dataForTest().lanes[0].instrumentLabel, "Drums");
    EXPECT_EQ (view.trackChoiceForTest (0).first, Kind::Drums);
    EXPECT_EQ (view.dataForTest().lanes[1].instrumentLabel, "034 - Electric Bass (finger)");

    // A press on the choice box opens the picker for that lane.
    click (view, view.choiceArea (3).getCentre());
    EXPECT_EQ (view.pickerLaneForTest(), 3);
    view.pickerForTest().applyMenuResult (100 + 5);
    EXPECT_EQ (view.instruments.back().lane, 3);
    EXPECT_EQ (view.instruments.back().program, 5);
    // The press opened a real menu, which would otherwise stay up while the data is replaced.
    juce::PopupMenu::dismissAllActiveMenus();

    view.setData (arrangementOf());
    EXPECT_EQ (view.trackChoiceForTest (0).first, Kind::Auto) << "a new arrangement starts at Auto";
    // A result that comes in after setData finds no lane, so the count stays at the two reports
    // made before.
    view.pickerForTest().applyMenuResult (1);
    EXPECT_EQ (view.instruments.size(), 2u) << "the old lane is gone";
}

TEST (ArrangementCorner, ClockJoinsItsTextsOnlyWhenThePlayButtonKeepsRoom)
{
    RecordingView view;
    const auto font = TonvikLookAndFeel::font (9.0f, false);
    // 180 - 12 = 168 px; the Auto button takes 22 + 5.
    const int free = 168 - 27;

    view.setClock ("0:12", "3:45");
    const int joined = TextMeasure::width ("0:12 / 3:45", font);
    // The joined text is allowed only while more than 52 px remain for the play button. This stops
    // the test early if the font makes the short text too wide for that.
    ASSERT_GT (free - joined, 52);
    EXPECT_EQ (view.cornerTextForTest(), "0:12 / 3:45");
    // The text ends where the Auto button's gap begins, at 6 + 141 = 147, and takes the corner's
    // full height. The play button gives up the text's width and a gap of 5.
    EXPECT_EQ (view.cornerTextAreaForTest(), juce::Rectangle<int> (6 + free - joined, 0, joined, 30));
    EXPECT_EQ (view.playButton().getWidth(), free - joined - 5);

    // A length so long that the play button would keep 52 px or less: the position alone.
    juce::String length ("1");
    // The length grows by measured width and not to a fixed number of digits, so the limit is
    // reached with any font.
    while (free - TextMeasure::width ("0:12 / " + length, font) > 52)
        length << "0";
    view.setClock ("0:12", length);
    EXPECT_EQ (view.cornerTextForTest(), "0:12");
    // Without a position the length is not shown either, and the play button gets its whole width
    // back.
    view.setClock ("", "3:45");
    EXPECT_EQ (view.cornerTextForTest(), "");
    EXPECT_TRUE (view.cornerTextAreaForTest().isEmpty());
    EXPECT_EQ (view.playButton().getWidth(), free);

    auto& repaints = view.recordRepaintsForTest();
    view.setClock ("", "3:45");
    EXPECT_TRUE (repaints.empty()) << "unchanged";
    view.setClock ("0:01", "3:45");
    // The play button changes its width with the text, so the whole corner is repainted, as one
    // rectangle.
    EXPECT_EQ (repaints, std::vector<juce::Rectangle<int>> { view.cornerArea() });
}

TEST (ArrangementCorner, PlayButtonStates)
{
    RecordingView view;
    auto& button = view.playButton();
    EXPECT_EQ (button.getName(), "Play arrangement");
    EXPECT_EQ (button.getTooltip(), "Play arrangement");
    button.setNote ("3 tracks play");
    EXPECT_EQ (button.getTooltip(), "Play arrangement\n3 tracks play");
    // The note is removed because the tooltips below are compared as a single line.
    button.setNote ({});

    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (view.playToggles, 1);

    // The pixel at x 3, mid-height, lies left of the centred glyph and label, so it gives the
    // button's ground colour.
    const auto faces = [&]
    {
        const auto image = render (button);
        return std::pair { image.getPixelAt (3, 11), image };
    };
    button.setState (State::Preparing);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getTooltip(), "Preparing the arrangement");
    const auto [preparingFace, preparing] = faces();
    EXPECT_EQ (preparingFace, Palette::inset);
    EXPECT_GT (countNear (preparing, preparing.getBounds(), Palette::textFaint, 10), 10) << "the grey label";
    EXPECT_EQ (countNear (preparing, preparing.getBounds(), Palette::text, 10), 0);

    button.setState (State::Playing);
    EXPECT_TRUE (button.isEnabled());
    EXPECT_EQ (button.getTooltip(), "Stop arrangement");
    const auto [playingFace, playing] = faces();
    EXPECT_EQ (playingFace, Palette::accent);
    // The stop square: 9 x 9 in the ink colour at the glyph's place.
    const auto font = TonvikLookAndFeel::font (11.0f, false);
    // Glyph and label are centred together as 16 px plus the label's width. The square's place is
    // worked out from the measured label, so it holds with any font.
    const float group = 16.0f + font.getStringWidthFloat ("Stop");
    const int squareX = (int) std::floor (button.getWidth() / 2.0f - group / 2.0f + 5.0f);
    EXPECT_EQ (playing.getPixelAt (squareX, 11), Palette::onAccent);
    EXPECT_EQ (playing.getPixelAt (squareX, 7), Palette::onAccent);

    button.setState (State::Stopped);
    EXPECT_EQ (faces().first, Palette::inset);

    // Narrower than 12 px plus glyph and label: the glyph alone, centred.
    const float playGroup = 16.0f + font.getStringWidthFloat ("Play");
    // Rounded up, this is the smallest whole width that still fits the label. One pixel less must
    // drop it.
    button.setSize ((int) std::ceil (12.0f + playGroup), 22);
    EXPECT_TRUE (button.showsLabel());
    button.setSize ((int) std::ceil (12.0f + playGroup) - 1, 22);
    EXPECT_FALSE (button.showsLabel());
    const auto narrow = render (button);
    const int centre = button.getWidth() / 2;
    EXPECT_GT (countNear (narrow, { centre - 6, 4, 12, 14 }, Palette::text, 30), 10);
    EXPECT_EQ (countNear (narrow, { centre + 8, 0, button.getWidth() - centre - 8, 22 }, Palette::text, 60),
               0)
        << "no label";
}
