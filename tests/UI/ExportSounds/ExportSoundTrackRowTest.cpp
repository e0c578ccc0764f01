/*
 * Checks a track row of the export sounds view, then the drawing helpers for search matches and
 * format tags. makeRow builds a row of fixed size, and the tests feed it preview, render and look
 * states and read back messages, tooltips, bounds and animation. The row's kind and its selectable
 * flag decide which of those states can show. Timer-driven fading needs the message loop, so that
 * test pumps messages; the helpers are checked on painted text and pixels.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/ExportSounds/ExportSoundTrackRow.h"
#include "UI/ExportSounds/FormatTag.h"
#include "UI/ExportSounds/MatchHighlight.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Rows start at 700 x 60, the height of a row without a message, and the bounds expected further
// down are worked out from that width. The last constructor argument, the click callback, is left
// null.
std::unique_ptr<ExportSoundTrackRow> makeRow (ExportPreviewKind kind = ExportPreviewKind::trackNotes, bool selectable = true,
                                              const juce::String& label = "First 8 bars", const juce::String& reason = {})
{
    auto row = std::make_unique<ExportSoundTrackRow> ("Warm Pad Layer", kind, NotePictureView {}, label, selectable, false, reason,
                                                      nullptr);
    row->setSize (700, 60);
    return row;
}
} // namespace

TEST (ExportSoundTrackRow, MessagesAndTheHeightTheyNeed)
{
    struct Case
    {
        ExportPreviewKind kind;
        bool selectable;
        const char* status;
        const char* message;
    };
    // All rows get the same reason, but it shows only when the row is not selectable, and there it
    // also wins over a failed preview status. A selectable row shows the status, or the missing
    // notes if it has none to play.
    const Case cases[] = {
        { ExportPreviewKind::trackNotes, true, "", "" },
        { ExportPreviewKind::none, true, "", "This track has no notes to play" },
        { ExportPreviewKind::trackNotes, false, "", "The plugin is not installed" },
        { ExportPreviewKind::trackNotes, false, "The preview could not be prepared", "The plugin is not installed" },
        { ExportPreviewKind::demoNotes, true, "The preview could not be prepared", "The preview could not be prepared" },
    };
    for (const auto& c : cases)
    {
        auto row = makeRow (c.kind, c.selectable, "First 8 bars", "The plugin is not installed");
        row->setPreview (c.status, false, 0.0);
        EXPECT_EQ (row->message(), c.message) << c.message;
        // The height is 60 exactly when there is no message; with one, the row has to ask for a
        // different height.
        EXPECT_EQ (row->heightFor (700) == 60, juce::String (c.message).isEmpty()) << c.message;
    }

    auto narrow = makeRow (ExportPreviewKind::trackNotes, false, "",
                           "The plugin of this track is not installed on this computer, so its sound cannot be played here.");
    // Height depends on width, so it is asked for first and then set together with the same width;
    // otherwise the wrapped message may not fit the row.
    const int height = narrow->heightFor (180);
    EXPECT_GT (height, narrow->heightFor (700)) << "a narrow column wraps the message onto more lines";
    narrow->setSize (180, height);
    EXPECT_TRUE (narrow->getLocalBounds().contains (narrow->messageBounds()));
}

TEST (ExportSoundTrackRow, PreviewStatesAndThePlayButton)
{
    auto row = makeRow();
    EXPECT_EQ (row->playButton().getTooltip(), "Play runs the plugin as it is installed on this computer.");
    // While playing is true the status text goes to busy(); with false, as further down, it
    // becomes the row's message. The position is clamped to 0 to 1, so 1.7 gives 1.0 and -0.5
    // gives 0.0.
    row->setPreview ("Preparing preview", true, 1.7);
    EXPECT_EQ (row->playheadPosition(), 1.0);
    EXPECT_EQ (row->busy(), "Preparing preview");
    EXPECT_EQ (row->playButton().getTooltip(), "Stop");
    EXPECT_TRUE (row->isAnimating());
    row->setPreview ({}, true, -0.5);
    EXPECT_EQ (row->playheadPosition(), 0.0);
    EXPECT_EQ (row->busy(), "");

    row->setPreview ("The preview could not be prepared", false, 0.0);
    EXPECT_FALSE (row->playButton().playing);
    EXPECT_EQ (row->playButton().getTooltip(), "Play runs the plugin as it is installed on this computer.");
    // The message needs more than 60 px, so the row grows before it is painted.
    row->setSize (700, row->heightFor (700));
    EXPECT_EQ (paintedText (*row).colourOf ("Thepreviewcouldnotbeprepared"), Palette::warning);
    EXPECT_TRUE (row->isAnimating()) << "the bars still fade after a stop";
    // Timer callbacks arrive through the message loop, so the fade can end only while messages are
    // pumped.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! row->isAnimating(); }, 4000)) << "then the timer stops itself";

    auto idle = makeRow();
    idle->showDragGrips();
    EXPECT_FALSE (idle->isAnimating()) << "an idle row costs no timer";
    idle->setRenderProgress (0.25);
    EXPECT_TRUE (idle->isAnimating());
    EXPECT_TRUE (paintedText (*idle).has ("MIDI"));
    // Clearing the render progress stops the animation at once, with no fade to wait for as after
    // playback.
    idle->setRenderProgress (std::nullopt);
    EXPECT_FALSE (idle->isAnimating());
}

TEST (ExportSoundTrackRow, GripsAndTheLookTileAreMadeOnceAndTellWhatTheyDo)
{
    auto row = makeRow();
    row->showDragGrips();
    auto* audio = row->audioGrip();
    // ASSERT rather than EXPECT, because the following lines dereference the pointer.
    ASSERT_NE (audio, nullptr);
    row->showDragGrips();
    EXPECT_EQ (row->audioGrip(), audio) << "the second call changes nothing";
    EXPECT_TRUE (audio->isDraggable());
    EXPECT_TRUE (row->midiGrip()->isVisible());
    EXPECT_EQ (audio->getTooltip(), "Drag the rendered sound of this track into your DAW");
    // The second tooltip line appears once the grips are shown, and takes its length from the
    // row's label, "First 8 bars".
    EXPECT_EQ (row->playButton().getTooltip(), "Play runs the plugin as it is installed on this computer.\n"
                                               "Plays the first 8 bars. .wav and MIDI give the same 8 bars.");
    EXPECT_EQ (row->noteArea().getRight(), 700 - 104);

    row->showLookTile (true);
    auto* tile = row->lookTile();
    ASSERT_NE (tile, nullptr);
    // The tile takes another 46 px from the notes, whose right edge moves from 596 to 550. It
    // starts at 560, leaving a 10 px gap, and its 44 px height leaves 8 px above and below in the
    // 60 px row.
    EXPECT_EQ (row->noteArea().getRight(), 700 - 150);
    EXPECT_EQ (tile->getBounds(), juce::Rectangle<int> (560, 8, 40, 44));
    row->setLookState (PluginLookTile::State::making);
    EXPECT_EQ (tile->getTooltip(), "Making a picture of the plugin window. Click to stop.");
    row->setLookState (PluginLookTile::State::ready);
    EXPECT_EQ (tile->getTooltip(), "Show the plugin window with the sound saved in this project");

    auto demo = makeRow (ExportPreviewKind::demoNotes, true, "");
    demo->showDragGrips();
    // For demo notes the grips are created but stay hidden, so the pointers are valid while
    // nothing can be dragged.
    EXPECT_FALSE (demo->audioGrip()->isVisible());
    EXPECT_FALSE (demo->midiGrip()->isVisible());
    EXPECT_EQ (demo->getTooltip(), "This track has no notes of its own. Play uses demo notes, so you can still hear the preset.");

    auto blocked = makeRow (ExportPreviewKind::trackNotes, false, "First 8 bars", "Not installed here");
    blocked->showDragGrips();
    // Passing false makes the tile unavailable, with the row's reason as its tooltip. A later
    // setLookState must not bring it back.
    blocked->showLookTile (false);
    EXPECT_FALSE (blocked->audioGrip()->isDraggable());
    EXPECT_EQ (blocked->audioGrip()->getTooltip(), "Not installed here");
    EXPECT_FALSE (blocked->playButton().isVisible());
    blocked->setLookState (PluginLookTile::State::making);
    EXPECT_EQ (blocked->lookTile()->getState(), PluginLookTile::State::unavailable) << "unavailable stays so";
    EXPECT_EQ (blocked->lookTile()->getTooltip(), "Not installed here");
}

TEST (ExportSoundTrackRow, AClickInTheNotesSelectsThenSeeks)
{
    // Both callbacks write to one list, so the test sees their order as well as their number:
    // selection comes before the seek.
    juce::StringArray calls;
    auto row = std::make_unique<ExportSoundTrackRow> ("Bass", ExportPreviewKind::trackNotes, NotePictureView {}, "", true, false, "",
                                                      [&] { calls.add ("click"); });
    row->setSize (700, 60);
    row->onSeek = [&] (double at) { calls.add ("seek " + juce::String (at, 2)); };
    const auto notes = row->noteArea();
    const auto clickAt = [&] (int x, int y)
    {
        const juce::Point<float> at ((float) x, (float) y);
        // The same point is passed twice, for press and release, so the event is a click and not a
        // drag.
        row->mouseUp (mouseAt (*row, at, at));
    };
    // A quarter of the way in seeks to 0.25. The next two points lie left of and below the notes
    // and only select. The last pixel column seeks to 1.00, as rounded to two digits.
    clickAt (notes.getX() + notes.getWidth() / 4, 30);
    clickAt (notes.getX() - 5, 30);
    clickAt (notes.getX() + 10, 55);
    clickAt (notes.getRight() - 1, 9);
    EXPECT_EQ (calls, (juce::StringArray { "click", "seek 0.25", "click", "click", "click", "seek 1.00" }));
}

TEST (MatchHighlight, TheMatchIsBrightUnlessTheShorteningCutIt)
{
    const auto font = TonvikLookAndFeel::font (13.0f, true);
    // The query " pad " still finds "Pad", so outer spaces and letter case do not count.
    auto text = paintedTextOf (300, 20, [&] (juce::Graphics& g)
                               { drawPluginSoundMatch (g, "Warm Pad Layer", " pad ", { 0, 0, 300, 20 }, font, Palette::text); });
    EXPECT_EQ (text.colourOf ("Pad"), Palette::accentBright);
    EXPECT_EQ (text.colourOf ("Warm"), Palette::text);

    // Room for "Warm P" plus 4 px cuts "Layer" away. The query matches the full name but not what
    // is left of it, so all runs keep the plain text colour.
    const int narrow = (int) font.getStringWidthFloat ("Warm P") + 4;
    text = paintedTextOf (300, 20, [&] (juce::Graphics& g)
                          { drawPluginSoundMatch (g, "Warm Pad Layer", "layer", { 0, 0, narrow, 20 }, font, Palette::text); });
    EXPECT_TRUE (text.has (juce::String::fromUTF8 ("…")));
    EXPECT_FALSE (text.has ("Layer"));
    for (const auto& run : text.runs)
        EXPECT_EQ (run.colour, Palette::text) << "no highlight for a cut match";
    EXPECT_EQ (pluginSoundShortened ("Warm Pad Layer", font, 1000), "Warm Pad Layer");

    // An empty tag text draws nothing at all, not even the outline.
    const auto blank = renderWith (40, 20, [] (juce::Graphics& g) { drawFormatTag (g, { 0, 0, 40, 16 }, {}); });
    EXPECT_TRUE (isBlank (blank));
    const auto tag = renderWith (40, 20, [] (juce::Graphics& g) { drawFormatTag (g, { 0, 0, 40, 16 }, "VST3"); });
    EXPECT_TRUE (contains (tag, Palette::outlineStrong, 30));
}
