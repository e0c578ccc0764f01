/*
 * Drives the export window through its choice, running, finished and closed states, and compares
 * titles, visible children, geometry and callbacks after each move. Opened adds a window to a
 * sized parent and opens it through showScopes, while stepTitles and expectTidy read the result
 * back. The tests act on child controls through the window's accessors, either by calling a
 * handler directly or by sending a made-up mouse event. Parent size and remembered format shape
 * what showScopes lays out, so both are set before it runs.
 */
#include "UI/Export/ExportWindow.h"

#include "../PaintedText.h"
#include "../UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tonvik::test::paintedText;

namespace
{
// Holds a parent and an opened window for one test. Members are destroyed in reverse order, so the
// window goes before the parent it was added to; keep the parent declared first.
struct Opened
{
    juce::Component parent;
    ExportWindow window;

    explicit Opened (int w = 1400, int h = 900, juce::StringArray scopes = { "This project" }, bool tempoChanges = false,
                     bool tempoKnown = false, const char* format = "MIDI and audio")
    {
        parent.setSize (w, h);
        parent.addChildComponent (window);
        window.rememberedFormatName = format;
        // The parentheses matter: they give one count of 1 per scope, where braces would make a
        // list of two numbers.
        std::vector<int> counts ((size_t) scopes.size(), 1);
        window.showScopes (parent, scopes, 0, "", tempoChanges, tempoKnown, counts, "");
    }
};

std::vector<juce::String> stepTitles (const ExportWindow& w)
{
    std::vector<juce::String> titles;
    for (auto s : w.shownSteps())
        titles.push_back (ExportWindow::stepTitle (s));
    return titles;
}

// Every visible child inside the card and no two visible children overlapping.
void expectTidy (ExportWindow& w)
{
    // Child bounds and cardBounds() are both in the window's own unscaled coordinates, so this
    // check holds at any scale factor. Hidden children are skipped, since controls of another mode
    // may share the same space.
    std::vector<juce::Component*> shown;
    for (auto* c : w.getChildren())
        if (c->isVisible())
        {
            EXPECT_TRUE (w.cardBounds().contains (c->getBounds())) << c->getBounds().toString();
            shown.push_back (c);
        }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                << shown[i]->getBounds().toString() << " / " << shown[j]->getBounds().toString();
}
} // namespace

TEST (ExportWindow, ChoiceStateOfMidiAndAudio)
{
    Opened o;
    auto& w = o.window;
    EXPECT_EQ (w.cardBounds().getWidth(), 1000);
    EXPECT_TRUE (w.getTransform().isIdentity());
    EXPECT_EQ (w.titleText(), "Export to DAW formats");
    EXPECT_EQ (w.betaBadge().getTooltip(), "The export is new and still growing. If something does not arrive as expected, "
                                           "send us the export report.");
    EXPECT_EQ (stepTitles (w), (std::vector<juce::String> { "What to export?", "Where to?", "What goes in?", "Storage location" }));
    EXPECT_TRUE (w.exportButton().isEnabled());
    EXPECT_TRUE (w.exportButton().isVisible());
    EXPECT_FALSE (w.stopButton().isVisible());
    expectTidy (w);

    // Tracks mode shows its own switches and stays tidy.
    w.tracksCard().onClick();
    EXPECT_TRUE (w.audioTracksToggle().isVisible());
    EXPECT_FALSE (w.samplesToggle().isVisible());
    expectTidy (w);
}

TEST (ExportWindow, UnknownTempoChangesHoldTheDawExportUntilTheSwitchIsOn)
{
    // The project has tempo changes (true) but its tempo is not known (false), the combination
    // that adds the Tempo step and blocks the export to REAPER.
    Opened o (1400, 900, { "This project" }, true, false, "REAPER");
    auto& w = o.window;
    EXPECT_EQ (w.format, ExportFormat::reaper);
    EXPECT_EQ (stepTitles (w), (std::vector<juce::String> { "What to export?", "Where to?", "Instrument", "Tempo", "Samples",
                                                           "Storage location" }));
    // Step numbers count from 0, so 3 is "Tempo", the fourth title in the list above.
    EXPECT_TRUE (w.stepNumber (3).isHighlighted());
    EXPECT_FALSE (w.exportButton().isEnabled());
    auto text = paintedText (w);
    EXPECT_TRUE (text.all().contains ("Switchonthestarttempoabovetoexportthisproject."));
    bool yellow = false;
    // Painted text is compared without spaces, hence "Switchon". If several runs start that way,
    // the last one decides the colour.
    for (auto& run : text.runs)
        if (run.text.startsWith ("Switchon"))
            yellow = run.colour == juce::Colour (0xffecd23c);
    EXPECT_TRUE (yellow);
    expectTidy (w);

    // The test calls onChange itself after setOn, so that the window reacts as it would to a
    // user's switch.
    w.startTempoToggle().setOn (true, false);
    w.startTempoToggle().onChange (true);
    EXPECT_TRUE (w.exportButton().isEnabled());
    EXPECT_FALSE (paintedText (w).all().contains ("Switchonthestarttempo"));

    // Leaving the DAW format drops the Tempo step again: four steps remain instead of six.
    w.formatTiles().setFormat (ExportFormat::midiAndAudio);
    EXPECT_EQ (stepTitles (w).size(), 4u);
    EXPECT_TRUE (w.exportButton().isEnabled());
}

TEST (ExportWindow, RememberedFormatIsSelectedWithoutRaisingTheChoice)
{
    juce::Component parent;
    parent.setSize (1400, 900);
    ExportWindow w;
    parent.addChildComponent (w);
    int chosen = 0, changed = 0;
    w.onFormatChosen = [&] (ExportFormat) { ++chosen; };
    w.onFormatChanged = [&] (ExportFormat) { ++changed; };
    // "Nothing" matches no format and falls back to midiAndAudio. Each pass opens the same window
    // again and raises onFormatChanged once, which gives the count of 2 below, while
    // onFormatChosen stays silent because no user picked anything.
    for (auto [name, expected] : { std::pair { "REAPER", ExportFormat::reaper }, { "Nothing", ExportFormat::midiAndAudio } })
    {
        w.rememberedFormatName = name;
        w.showScopes (parent, {}, 3, "", false, false, {}, "");
        EXPECT_EQ (w.format, expected) << name;
        // With an empty scope list the requested index 3 has nothing to point at, so the selection
        // becomes 0 and the text reads "All projects".
        EXPECT_EQ (w.getScopeText(), "All projects");
        EXPECT_EQ (w.getSelectedScope(), 0);
    }
    EXPECT_EQ (chosen, 0);
    EXPECT_EQ (changed, 2);
    // A user's click raises it.
    w.formatTiles().mouseUp (tonvik::test::mouseAt (w.formatTiles(), w.formatTiles().tileBounds (ExportFormat::flStudio).getCentre().toFloat()));
    EXPECT_EQ (chosen, 1);
    EXPECT_EQ (w.instrumentCard().titleText(), "3x Osc (default)");
    EXPECT_EQ (w.referSamplesCard().getDetail(), juce::String (ExportFormatCatalog::get (ExportFormat::flStudio).note));
}

TEST (ExportWindow, ScalingAndLayoutTable)
{
    struct Case
    {
        int w, h;
        double factor;
    };
    for (auto c : { Case { 1400, 900, 1.0 }, Case { 720, 900, 0.8 }, Case { 400, 300, 0.6 } })
    {
        Opened o (c.w, c.h);
        const auto t = o.window.getTransform();
        EXPECT_NEAR (c.factor == 1.0 ? 1.0 : t.mat00, c.factor, 1e-6) << c.w;
        if (c.factor < 1.0)
        {
            // The window is laid out larger than its parent and the transform shrinks it to fit:
            // for 720 x 900 at 0.8 it measures 900 x 1125, and for 400 x 300 at 0.6 it measures
            // 667 x 500.
            EXPECT_EQ (o.window.getWidth(), juce::roundToInt (c.w / c.factor));
            EXPECT_EQ (o.window.getHeight(), juce::roundToInt (c.h / c.factor));
        }
    }

    Opened five (1400, 900, { "A", "B", "C", "D", "E" });
    const auto b = 1024;
    // Five scopes are passed but four cards are checked, each (1024 - 96) / 4 = 232 wide.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (five.window.scopeCard (i).isVisible());
        EXPECT_EQ (five.window.scopeCard (i).getWidth(), (b - 96) / 4);
    }
    int chosen = -1;
    five.window.onScopeChosen = [&] (int n) { chosen = n; };
    // Index 4 is the fifth scope and lies past the four cards, so selecting it raises no callback;
    // index 2 does.
    five.window.selectScope (4);
    EXPECT_EQ (chosen, -1);
    five.window.selectScope (2);
    EXPECT_EQ (chosen, 2);
    expectTidy (five.window);

    ExportReportView::Data data;
    data.title = "Export finished";
    five.window.showFinishedReport (data);
    // A finished report changes the card's wanted height and replaces the choice controls. The
    // window is titled "Export", not with the title of the report data.
    EXPECT_EQ (five.window.wantedCardHeight (1400), 520);
    EXPECT_EQ (five.window.titleText(), "Export");
    for (auto* c : five.window.getChildren())
        EXPECT_EQ (c->isVisible(), c == &five.window.reportView() || c == &five.window.betaBadge());
}

TEST (ExportWindow, ProgressStatesAndClosing)
{
    Opened o (1400, 900, { "This project" }, false, false, "REAPER");
    auto& w = o.window;
    int closed = 0;
    // The window must already be hidden when onClosed runs, so the check sits inside the callback;
    // after the call the order could no longer be seen.
    w.onClosed = [&] { ++closed; EXPECT_FALSE (w.isVisible()) << "hidden first"; };

    w.setProgress ("Exporting", 0.2, false);
    EXPECT_TRUE (w.isRunning());
    EXPECT_TRUE (w.stationList().isVisible());
    EXPECT_TRUE (w.stopButton().isVisible());
    // Progress arrives often, so a new value under the same status must not cause another layout.
    const auto before = w.layoutCount();
    w.setProgress ("Exporting", 0.5, false);
    EXPECT_EQ (w.layoutCount(), before);

    // Values outside 0 to 1 are clamped: -1 gives 0 and 3 gives 1. NaN must not reach the bar; it
    // reads 1.0, which is also what the row before it left, so the order of the rows matters.
    for (auto [value, shown] : { std::pair { -1.0, 0.0 }, { 3.0, 1.0 }, { std::numeric_limits<double>::quiet_NaN(), 1.0 } })
    {
        w.setProgress ("Exporting", value, false);
        EXPECT_EQ (w.getProgress(), shown) << value;
    }

    // While an export runs, Escape is consumed (true) but does not close the window.
    EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (closed, 0);

    // An empty status that is not finished ends the run and brings the choice state back, export
    // button included.
    w.setProgress ({}, 0.0, false);
    EXPECT_FALSE (w.isRunning());
    EXPECT_TRUE (w.exportButton().isVisible());

    int options = 0;
    // Installed after the earlier progress calls, so the count of 1 covers just the finish and the
    // click that returns to the choices.
    w.onOptionsChanged = [&] (ExportFormat, bool, bool) { ++options; };
    w.setProgress ("Done", 1.0, true);
    EXPECT_TRUE (w.reportView().isVisible());
    w.reportView().anotherButton().onClick();
    EXPECT_FALSE (w.isFinished());
    EXPECT_EQ (options, 1);

    EXPECT_FALSE (w.keyPressed (juce::KeyPress ('a')));
    const auto card = w.cardBounds();
    // A release 20 px in from the card's top right corner closes the window. This works here
    // because no export is running any more.
    w.mouseUp (tonvik::test::mouseAt (w, juce::Point<float> ((float) card.getRight() - 20, (float) card.getY() + 20)));
    EXPECT_FALSE (w.isVisible());
    EXPECT_EQ (closed, 1);
}

TEST (ExportWindow, ShortenKeepsOnlyTextsWithRoomForTheEllipsis)
{
    const juce::Font font (12.0f);
    const juce::String text ("A fairly long folder name");
    EXPECT_EQ (shorten (text, font, 1000), text);
    // At exactly its own width the text would fit, yet it is still shortened, because shorten asks
    // for room for the ellipsis as well. At 1 px the bare "..." comes back although it is wider
    // than that, so the result is not certain to fit.
    const auto exact = (int) std::ceil (font.getStringWidthFloat (text));
    const auto cut = shorten (text, font, exact);
    EXPECT_TRUE (cut.endsWith ("...")) << cut;
    EXPECT_EQ (shorten (text, font, 1), "...");
}

// What the controller adds once a target or a format is known (the conversion line, the
// feature band) must not move the rows under the pointer while the card still fits.
TEST (ExportWindow, LinesThatAppearLaterLeaveTheRowsInPlace)
{
    for (const auto& [w, h] : { std::pair { 1280, 800 }, std::pair { 1400, 900 } })
    {
        Opened o (w, h, { "This project" }, false, false, "REAPER");
        auto& window = o.window;
        const auto tiles = window.formatTiles().getBounds();
        const auto scope = window.scopeCard (0).getBounds();
        // Bounds are unscaled, so the scale is recorded too: a changed factor would shift the rows
        // on screen while their bounds stayed equal.
        const auto scale = window.getTransform().mat00;

        window.setTarget ("/tmp/target");
        window.setConversionLine ("Ableton Live to REAPER");
        window.setFeatureItems ({ { 0, "Notes", {} }, { 1, "Audio", {} }, { 2, "Automation", {} } });
        EXPECT_EQ (window.formatTiles().getBounds(), tiles) << w << "x" << h;
        EXPECT_EQ (window.scopeCard (0).getBounds(), scope) << w << "x" << h;
        EXPECT_FLOAT_EQ (window.getTransform().mat00, scale) << w << "x" << h;
        expectTidy (window);

        // A new main window size lays the card out afresh.
        window.fitInto ({ 0, 0, w, h });
        // After fitInto the rows may move, so only the fit is checked: the card has to end within
        // the window.
        EXPECT_LE (window.cardBounds().getBottom(), window.getHeight());
    }
}
