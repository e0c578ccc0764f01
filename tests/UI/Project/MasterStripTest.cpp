/*
 * Sets a 296 by 42 px master strip to each lookup state and checks which buttons, texts and
 * picture it offers. The picture area decides most of the behaviour: where it is empty there is no
 * hover line and no seek, and where it exists a press becomes a fraction from 0 to 1 of its width.
 * Found shows the waveform, Preview the arrangement picture set separately, and a playback note
 * takes the place of either the wave or its tag. Handlers are called directly, so no message loop
 * is needed.
 */
#include "UI/Theme/Palette.h"
#include "UI/Project/MasterStrip.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tonvik::test;

namespace
{
using State = ProjectMasterView::State;

// The label is fixed because the tooltip checks compare against it. Left out, points and note are
// empty, which is a found master whose waveform is not there.
ProjectMasterView masterIn (State state, std::vector<WavePoint> points = {}, const juce::String& note = {})
{
    ProjectMasterView master;
    master.state = state;
    master.label = "master: Song.wav, same name as the project";
    master.points = std::move (points);
    master.note = note;
    return master;
}

std::vector<WavePoint> wave()
{
    return std::vector<WavePoint> (200, WavePoint { -0.8f, 0.8f, 0.5f, 0.3f, 0.2f });
}

// One bar covers the whole length on a single lane. A length of 0 gives a picture that exists but
// has no time to map a press onto, which the strip must treat like no picture.
SharedMiniArrangement pictureOfLength (std::int64_t ticks)
{
    auto picture = std::make_shared<MiniArrangementView>();
    picture->laneCount = 1;
    picture->lengthTicks = ticks;
    picture->bars = { { 0, 0, ticks, false } };
    return picture;
}

struct Strip : MasterStrip
{
    // The height of 42 is behind the expected button position: (42 - 26) / 2 = 8.
    Strip() { setBounds (0, 0, 296, 42); }
};
} // namespace

// One row per state. The title is always set, for a screen reader too, while the visible words
// depend on the icon: an icon button has them as tooltip and a text button as its text, never
// both.
TEST (MasterStrip, ButtonsAndTextsOfEachState)
{
    const struct { State state; bool play, choose, icon; const char* title; const char* painted; } cases[] = {
        { State::NotLookedUp, false, false, false, "No master - choose...", nullptr },
        { State::Looking, false, false, false, "No master - choose...", "Looking for a master..." },
        { State::Found, true, true, true, "Choose master file...", nullptr },
        { State::Preview, true, true, true, "Choose master...", "Preview" },
        { State::NoneFound, false, true, false, "No master - choose...", "No master - choose..." },
        { State::FolderUnreadable, false, true, false, "Folder not readable - choose...", "Folder not readable - choose..." },
    };
    for (const auto& c : cases)
    {
        Strip strip;
        // Only Found gets a waveform, so the other rows also show that no picture area appears
        // without one.
        strip.setMaster (masterIn (c.state, c.state == State::Found ? wave() : std::vector<WavePoint>()));
        const auto shown = (int) c.state;
        EXPECT_EQ (strip.playButton().isVisible(), c.play) << shown;
        EXPECT_EQ (strip.chooseButton().isVisible(), c.choose) << shown;
        EXPECT_EQ (strip.iconChoice(), c.icon) << shown;
        EXPECT_EQ (strip.chooseButton().getTitle(), c.title) << shown;
        EXPECT_EQ (strip.chooseButton().getButtonText(), c.icon ? juce::String() : juce::String (c.title)) << shown;
        EXPECT_EQ (strip.chooseButton().getTooltip(), c.icon ? juce::String (c.title) : juce::String()) << shown;
        // A null entry means the table makes no claim about painted text for that state.
        if (c.painted != nullptr)
        {
            EXPECT_TRUE (paintedText (strip).has (c.painted)) << shown;
        }
        if (c.state != State::Found)
        {
            EXPECT_TRUE (strip.pictureArea().isEmpty()) << shown << ": no hover line or seek without a picture";
        }
    }
}

// In the Preview state the picture arrives through its own call and may be null or have no length.
// Both must leave the plain word and take no presses.
TEST (MasterStrip, PreviewWithoutAUsablePictureIgnoresPresses)
{
    for (const auto& picture : { SharedMiniArrangement(), pictureOfLength (0) })
    {
        Strip strip;
        int seeks = 0;
        strip.onSeek = [&] (double) { ++seeks; };
        strip.setMaster (masterIn (State::Preview));
        strip.setPreviewPicture (picture);
        EXPECT_TRUE (strip.pictureArea().isEmpty());
        // The strip gives null even when it was handed a picture object of length 0, so callers
        // need to test for null only.
        EXPECT_EQ (strip.previewPicture(), nullptr);
        EXPECT_TRUE (paintedText (strip).has ("Preview"));
        // About the middle of the strip, where a usable picture would take the press.
        strip.mouseDown (mouseAt (strip, { 150.0f, 20.0f }));
        EXPECT_EQ (seeks, 0);
    }

    Strip strip;
    // -1 lies outside the range of fractions, so the check fails if the callback is not called at
    // all.
    double seekedTo = -1.0;
    strip.onSeek = [&] (double fraction) { seekedTo = fraction; };
    strip.setMaster (masterIn (State::Preview));
    strip.setPreviewPicture (pictureOfLength (3840));
    ASSERT_FALSE (strip.pictureArea().isEmpty());
    EXPECT_NE (strip.previewPicture(), nullptr);
    EXPECT_TRUE (paintedText (strip).has ("PREVIEW")) << "the tag";
    strip.mouseDown (mouseAt (strip, strip.pictureArea().getCentre().toFloat()));
    // The centre is a whole pixel, so the fraction can be slightly off one half; 0.02 leaves room
    // for that.
    EXPECT_NEAR (seekedTo, 0.5, 0.02);
}

// Position can be chosen without a waveform, because a seek needs only the width of the area. The
// second half follows the note, which comes either from playback or from the master itself.
TEST (MasterStrip, FoundWithoutPointsShowsTheDarkAreaAndStillSeeks)
{
    Strip strip;
    double seekedTo = -1.0;
    strip.onSeek = [&] (double fraction) { seekedTo = fraction; };
    strip.setMaster (masterIn (State::Found));
    const auto area = strip.pictureArea();
    ASSERT_FALSE (area.isEmpty());
    EXPECT_EQ (strip.playButton().getBounds(), juce::Rectangle<int> (0, 8, 26, 26));
    EXPECT_LT (area.getRight(), strip.chooseButton().getX());
    const auto picture = render (strip);
    // Near the bottom edge of the area, away from the tag, so the plain background is what gets
    // read.
    EXPECT_EQ (picture.getPixelAt (area.getCentreX(), area.getBottom() - 3), Palette::inset);
    EXPECT_TRUE (paintedText (strip).has ("MASTER"));
    // The left edge stands for the start of the master, fraction 0.
    strip.mouseDown (mouseAt (strip, { (float) area.getX(), 20.0f }));
    EXPECT_NEAR (seekedTo, 0.0, 0.01);

    // Playing, loading, position and text, in this order. The text is added to the tooltip as a
    // second line below the label.
    strip.setPlayback (true, false, 0.25, "Decoding the master");
    EXPECT_EQ (strip.shownNote(), "Decoding the master");
    EXPECT_EQ (strip.getTooltip(), "master: Song.wav, same name as the project\nDecoding the master");
    const auto text = paintedText (strip);
    EXPECT_TRUE (text.has ("Decoding the master"));
    EXPECT_FALSE (text.has ("MASTER")) << "the text replaces the waveform and the tag";

    // Taking the playback text away first means that the master's own note, empty in the next
    // line, is all that could still be shown.
    strip.setPlayback (false, false, std::nullopt, {});
    strip.setMaster (masterIn (State::Found, wave()));
    EXPECT_EQ (strip.shownNote(), "");
    EXPECT_EQ (strip.getTooltip(), "master: Song.wav, same name as the project");
    // No playback text is set now, so this second tooltip line comes from the master.
    strip.setMaster (masterIn (State::Found, {}, "The file is gone"));
    EXPECT_EQ (strip.getTooltip(), "master: Song.wav, same name as the project\nThe file is gone");
}

// Loading already counts as started: the title says Stop, so the user can call it off before any
// sound is heard.
TEST (MasterStrip, PlayButtonTitleFollowsPlayback)
{
    const struct { State state; bool playing, loading; const char* title; } cases[] = {
        { State::Found, false, false, "Play master" }, { State::Found, true, false, "Stop master" },
        { State::Found, false, true, "Stop master" },  { State::Preview, false, false, "Play preview" },
        { State::Preview, false, true, "Stop preview" },
    };
    for (const auto& c : cases)
    {
        Strip strip;
        strip.setMaster (masterIn (c.state));
        strip.setPlayback (c.playing, c.loading, std::nullopt, {});
        EXPECT_EQ (strip.playButton().getTitle(), c.title) << (int) c.state << c.playing << c.loading;
        EXPECT_EQ (strip.playButton().isLoading(), c.loading);
    }
}

// The button keeps its size when the strip is narrower than it. Its centre goes to the middle of
// the 10 px, 5, which puts the left edge at 5 - 13 = -8.
TEST (MasterStrip, NarrowStripKeepsA26PxButtonOnItsLeftEdge)
{
    Strip strip;
    strip.setMaster (masterIn (State::Found, wave()));
    strip.setSize (10, 42);
    EXPECT_EQ (strip.playButton().getBounds(), juce::Rectangle<int> (-8, 8, 26, 26));
    EXPECT_EQ (strip.playButton().getBounds().getCentreX(), 5);
}

// hoverX() is the column of the line, or -1 for none.
TEST (MasterStrip, HoverLineOnlyOverThePicture)
{
    Strip strip;
    strip.setMaster (masterIn (State::Found, wave()));
    const auto area = strip.pictureArea();
    strip.mouseMove (mouseAt (strip, area.getCentre().toFloat()));
    EXPECT_EQ (strip.hoverX(), area.getCentreX());
    // Above the play button, which starts at y 8: still on the strip but outside the picture.
    strip.mouseMove (mouseAt (strip, { 2.0f, 2.0f }));
    EXPECT_EQ (strip.hoverX(), -1);
    // Brings the line back first, since otherwise the exit below would find it at -1 already and
    // prove nothing.
    strip.mouseMove (mouseAt (strip, area.getCentre().toFloat()));
    strip.mouseExit (mouseAt (strip, { 0.0f, 0.0f }));
    EXPECT_EQ (strip.hoverX(), -1);
}
