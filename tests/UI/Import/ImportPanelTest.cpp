/*
 * Feeds an ImportPanel hand-built status views and checks what it then reports, paints and lays
 * out. The panel gets a clock that moves only when a test moves it, so running seconds and
 * time-left texts come out exact. A status goes in through setStatus, and the result is read back
 * from the panel's getters or from the text and pixels of a painted picture. The order of
 * setStatus calls matters, because the file's start time, the time-left baseline, the chosen
 * filter and the log's scroll place carry over from one status to the next.
 */
#include "UI/Import/ImportPanel.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Builds one file row. In these tests state 3 counts as failed, while 1 and 2 do not; the copied
// log shows "unchanged" for state 2.
ImportFileView file (const juce::String& name, int state, const juce::String& text = {})
{
    ImportFileView f;
    f.name = name;
    f.state = state;
    f.text = text;
    return f;
}

// Builds a title row above a group of files. Titles are not counted on the chips: finishedRuns has
// seven rows, but the first chip says "All 5".
ImportFileView header (const juce::String& title)
{
    ImportFileView f;
    f.name = title;
    f.header = true;
    return f;
}

struct Panel
{
    explicit Panel (int width = 600, int height = 400)
    {
        panel.setSize (width, height);
        panel.setVisible (true);
    }
    // In milliseconds. Declared before the panel, so it already has its value if the clock is read
    // while the panel is being constructed.
    juce::uint32 now = 50000;
    ImportPanel panel { [this] { return now; } };
};

ImportStatusView reading (double fraction)
{
    ImportStatusView s;
    s.counted = true;
    s.running = true;
    s.fraction = fraction;
    s.currentFile = "Song.als";
    s.stage = 1;
    return s;
}

// Two runs: the first with one failed file, the second without.
ImportStatusView finishedRuns()
{
    ImportStatusView s;
    s.files = { header ("Album"), file ("a.als", 1), file ("b.als", 3, "damaged"), file ("c.als", 2),
                header ("Sketches"), file ("d.als", 1), file ("e.als", 2) };
    return s;
}

// The names of the files the panel gives its log.
juce::StringArray shownNames (const ImportPanel& panel)
{
    // Visible positions index the panel's whole file list, so each name has to be looked up there.
    juce::StringArray out;
    for (const auto position : panel.visiblePositions())
        out.add (panel.files()[(size_t) position].name);
    return out;
}
} // namespace

TEST (ImportPanel, ProgressBarFillsItsShareInOrange)
{
    Panel p;
    p.panel.setStatus (reading (0.5));
    EXPECT_EQ (p.panel.getProgressArea(), juce::Rectangle<int> (0, 0, 600, 6));
    EXPECT_EQ (p.panel.filledWidth(), 300);
    // The running status has started the timer; stopping it holds the shimmer at its first tick
    // for the picture below.
    p.panel.stopTimer();
    juce::Image image;
    tonvik::test::paintedText (p.panel, &image);
    // With 300 px filled, x 150 lies in the filled half and x 450 in the empty one; y 3 is the
    // middle of the 6 px bar.
    EXPECT_EQ (image.getPixelAt (150, 3), juce::Colour (0xFFFF8C00)) << "no shimmer at tick 0 this far left";
    EXPECT_EQ (image.getPixelAt (450, 3), juce::Colour (0xFF121417));

    // A fraction above 1 is held at the full width: 1.7 of 600 px would be 1020.
    for (const double fraction : { 1.7, 1.0 })
    {
        p.panel.setStatus (reading (fraction));
        EXPECT_EQ (p.panel.filledWidth(), 600) << fraction;
    }
    auto searching = reading (0.4);
    searching.counted = false;
    p.panel.setStatus (searching);
    EXPECT_EQ (p.panel.filledWidth(), 0) << "nothing fills before the walk has counted";
}

TEST (ImportPanel, StatusLineShowsTheFileTheStageAndTheSearch)
{
    Panel p;
    auto status = reading (0.1);
    p.panel.setStatus (status);
    EXPECT_EQ (p.panel.currentProjectText(), "Song.als  0 s");
    EXPECT_EQ (p.panel.stageText(), "Reading project file");
    auto text = tonvik::test::paintedText (p.panel);
    EXPECT_EQ (text.colourOf ("Song.als"), juce::Colour (0xFFE6E8EA));
    EXPECT_EQ (text.colourOf ("Reading project file"), juce::Colour (0xFF6A7078));

    // The seconds run from the first status that named the file. 4200 ms later it shows 4 s, and
    // the new stage does not restart the count; only the new name further down does.
    p.now += 4200;
    status.stage = 3;
    status.stageDone = 3;
    status.stageTotal = 7;
    p.panel.setStatus (status);
    EXPECT_EQ (p.panel.stageText(), "Checking samples 3 of 7");
    EXPECT_EQ (p.panel.currentProjectText(), "Song.als  4 s") << "the same file keeps its start";
    status.currentFile = "Next.als";
    p.panel.setStatus (status);
    EXPECT_EQ (p.panel.currentProjectText(), "Next.als  0 s");

    // The status still carries 3 of 7, but none of these stages shows it. Stages 0 and 5, just
    // outside the ones with words, give an empty text.
    for (const auto& [stage, words] : { std::pair<int, const char*> { 2, "Saving to library" }, { 4, "Finishing project" },
                                        { 0, "" }, { 5, "" } })
    {
        status.stage = stage;
        p.panel.setStatus (status);
        EXPECT_EQ (p.panel.stageText(), words) << stage;
    }

    ImportStatusView search;
    search.running = true;
    search.walkFolder = "/home/me/Music/Projects";
    search.folders = 12;
    search.total = 3;
    p.panel.setStatus (search);
    EXPECT_EQ (p.panel.stageText(), "Searching...");
    EXPECT_EQ (p.panel.searchCountText(), "12 folders   3 projects");
    text = tonvik::test::paintedText (p.panel);
    EXPECT_TRUE (text.has ("Searching..."));
    EXPECT_EQ (text.colourOf ("/home/me/Music/Projects"), juce::Colour (0xFFB4B9C0));
    EXPECT_EQ (text.colourOf ("12 folders"), juce::Colour (0xFF6A7078));
    // With no folder counted the whole text goes, although total still says 3.
    search.folders = 0;
    p.panel.setStatus (search);
    EXPECT_EQ (p.panel.searchCountText(), "");
}

TEST (ImportPanel, LongSearchPathsLoseTheirMiddle)
{
    const auto font = TonvikLookAndFeel::font (9.0f, false);
    const juce::String path = "/home/me/Music/Projects/2019/Very long album names/Sessions/Final mixes";
    EXPECT_EQ (ImportPanel::shortenedPath (path, font, 2000), path);
    const auto shortened = ImportPanel::shortenedPath (path, font, 120);
    ASSERT_TRUE (shortened.contains (juce::String::fromUTF8 ("…")));
    const auto head = shortened.upToFirstOccurrenceOf (juce::String::fromUTF8 ("…"), false, false);
    const auto tail = shortened.fromFirstOccurrenceOf (juce::String::fromUTF8 ("…"), false, false);
    EXPECT_EQ (head.length(), tail.length());
    EXPECT_TRUE (path.startsWith (head));
    EXPECT_TRUE (path.endsWith (tail));
    EXPECT_LE (font.getStringWidthFloat (shortened), 120.0f);
    // Builds the next longer candidate, with one more character at the head and one at the tail,
    // to prove that no more was cut than needed.
    EXPECT_GT (font.getStringWidthFloat (path.substring (0, head.length() + 1) + juce::String::fromUTF8 ("…")
                                         + path.substring (path.length() - tail.length() - 1)),
               120.0f)
        << "one more character on each side would not fit";

    // Not even the mark fits into 0 px, yet it is what comes back: shortening ends there and not
    // at an empty text.
    EXPECT_EQ (ImportPanel::shortenedPath ("/", font, 0), juce::String::fromUTF8 ("…"));
    EXPECT_EQ (ImportPanel::shortenedPath ("/ab", font, 0), juce::String::fromUTF8 ("…"));
}

// The time left is the time since the baseline, times the share still to do, divided by the share
// done since the baseline. For 4000 ms from 0.2 to 0.6 that is 4000 * 0.4 / 0.4, so 4 seconds.
TEST (ImportPanel, TimeLeftNeedsThreeSecondsAndTwoPercent)
{
    struct Case
    {
        juce::uint32 elapsed;
        double startFraction, fraction;
        const char* shown;
    };
    // The first four rows give no text: one millisecond short of 3 s, under two percent, all done,
    // and no progress since the baseline. Below a minute the text counts seconds, with 0.4 s shown
    // as 1. From 60 s on it counts rounded minutes, so 89 s is still 1 and 90 s is 2.
    const Case cases[] = {
        { 2999, 0.0, 0.5, "" },
        { 3000, 0.0, 0.019, "" },
        { 3000, 0.0, 1.0, "" },
        { 3000, 0.5, 0.5, "" },
        { 3000, 0.0, 0.88, "About 1 second left" },  // 0.4 s
        { 3000, 0.0, 0.5, "About 3 seconds left" },
        { 59000, 0.0, 0.5, "About 59 seconds left" },
        { 60000, 0.0, 0.5, "About 1 minute left" },
        { 89000, 0.0, 0.5, "About 1 minute left" },
        { 90000, 0.0, 0.5, "About 2 minutes left" },
        { 4000, 0.2, 0.6, "About 4 seconds left" },
    };
    for (const auto& c : cases)
    {
        Panel p;
        // The clock starts at 4294966295, so each case runs past the end of 32 bits: 3000 ms later
        // it reads 1999, and the unsigned difference is still 3000.
        p.now = 0xFFFFFFFFu - 1000u; // the elapsed time crosses the clock's wrap
        p.panel.startNewFolderTiming();
        p.panel.setStatus (reading (c.startFraction));
        p.now += c.elapsed;
        p.panel.setStatus (reading (c.fraction));
        EXPECT_EQ (p.panel.etaText(), c.shown) << c.elapsed << " ms at " << c.fraction;
    }

    Panel p;
    p.panel.setStatus (reading (0.1));
    p.now += 10000;
    p.panel.setStatus (reading (0.5));
    EXPECT_EQ (p.panel.etaText(), "") << "no baseline without a new folder";

    // The uncounted status must not become the baseline. From the counted 0.1 it took 10 s to do
    // 0.5, which leaves 8 s for the last 0.4. Measured from the search it would be 20 s for 0.6,
    // and about 13 s left.
    p.panel.startNewFolderTiming();
    auto searching = reading (0.0);
    searching.counted = false;
    p.panel.setStatus (searching);
    p.now += 10000;
    p.panel.setStatus (reading (0.1));
    p.now += 10000;
    p.panel.setStatus (reading (0.6));
    EXPECT_EQ (p.panel.etaText(), "About 8 seconds left") << "the baseline is the first counted status";
}

TEST (ImportPanel, ChipsShowOnlyWithFailuresAndRoomForThem)
{
    Panel p (600, 400);
    auto status = finishedRuns();
    // Index 2 is b.als, the one row with state 3; index 0 is the Album title.
    status.files.erase (status.files.begin() + 2); // no failed file
    p.panel.setStatus (status);
    EXPECT_FALSE (p.panel.showsFilterBar());
    EXPECT_TRUE (p.panel.getChipsArea().isEmpty());

    p.panel.setStatus (finishedRuns());
    EXPECT_TRUE (p.panel.showsFilterBar());
    EXPECT_EQ (p.panel.chipText (0), "All 5");
    EXPECT_EQ (p.panel.chipText (1), "With errors 1");
    EXPECT_EQ (p.panel.chipText (2), "Without errors 4");
    EXPECT_EQ (p.panel.getChipsArea(), juce::Rectangle<int> (0, 90, 600, 32));
    const auto text = tonvik::test::paintedText (p.panel);
    EXPECT_EQ (text.colourOf ("All 5"), juce::Colour (0xFF1C1206));
    EXPECT_EQ (text.colourOf ("With errors 1"), juce::Colour (0xFFB4B9C0));

    // Exactly 32 px above the minimum still shows them; one less does not.
    p.panel.setSize (600, 122 + 32);
    EXPECT_TRUE (p.panel.showsFilterBar());
    p.panel.setSize (600, 122 + 31);
    EXPECT_FALSE (p.panel.showsFilterBar());
    // A filter chosen while the chips are hidden has no effect: the seven rows are the five files
    // and both titles, and the log gets no text for an empty view.
    p.panel.setFilter (ImportPanel::Filter::WithErrors);
    EXPECT_EQ (p.panel.effectiveFilter(), ImportPanel::Filter::All);
    EXPECT_EQ (p.panel.visiblePositions().size(), 7u) << "all rows while the chips are hidden";
    EXPECT_EQ (p.panel.getLog().getEmptyText(), "");

    p.panel.setListOnly (true);
    EXPECT_TRUE (p.panel.showsFilterBar()) << "the list-only form needs only 32 + 32 px";
    // One pixel short of the 64 needed: 32 for the chips, 24 for one row and 8 for the rest.
    p.panel.setSize (600, 63);
    EXPECT_FALSE (p.panel.showsFilterBar());
}

TEST (ImportPanel, FiltersKeepOnlyHeadersAboveMatchingFiles)
{
    Panel p (600, 400);
    p.panel.setStatus (finishedRuns());

    p.panel.setFilter (ImportPanel::Filter::WithErrors);
    EXPECT_EQ (shownNames (p.panel), juce::StringArray ({ "Album", "b.als" })) << "Sketches has no failed file";
    // The second visible row is entry 2 of files(), because a.als before it is filtered out.
    EXPECT_EQ (p.panel.visiblePositions()[1], 2);
    EXPECT_EQ (p.panel.logTextForClipboard(), "Album\nb.als - damaged");
    EXPECT_EQ (tonvik::test::paintedText (p.panel).colourOf ("With errors 1"), juce::Colour (0xFFF6ECEC));

    p.panel.setFilter (ImportPanel::Filter::WithoutErrors);
    EXPECT_EQ (shownNames (p.panel), juce::StringArray ({ "Album", "a.als", "c.als", "Sketches", "d.als", "e.als" }));
    EXPECT_EQ (p.panel.logTextForClipboard(), "Album\na.als - \nc.als - unchanged\nSketches\nd.als - \ne.als - unchanged");

    // The WithoutErrors filter stays in force across the new status, so two failed files leave
    // nothing to show.
    ImportStatusView allFailed;
    allFailed.files = { file ("x.als", 3, "damaged"), file ("y.als", 3, "empty") };
    p.panel.setStatus (allFailed);
    EXPECT_TRUE (p.panel.visiblePositions().empty());
    EXPECT_EQ (p.panel.getLog().getEmptyText(), "No files in this view.");
    EXPECT_TRUE (tonvik::test::paintedText (p.panel).has ("No files in this view."));

    // A click on a chip chooses it.
    const auto all = p.panel.chipBounds (0);
    p.panel.mouseUp (tonvik::test::mouseAt (p.panel, all.getCentre().toFloat()));
    EXPECT_EQ (p.panel.getFilter(), ImportPanel::Filter::All);
    EXPECT_EQ (p.panel.visiblePositions().size(), 2u);
}

TEST (ImportPanel, AGrowingLogFollowsItsEndUnlessFiltered)
{
    Panel p (600, 300);
    ImportStatusView status;
    status.running = true;
    // Every tenth file fails, four in all: without a failure there are no chips, and the filter
    // chosen later would do nothing. At 24 px a row, 40 rows take 960 px and overflow the 300 px
    // panel.
    for (int i = 0; i < 40; ++i)
        status.files.push_back (file ("f" + juce::String (i) + ".als", i % 10 == 0 ? 3 : 1, "x"));
    p.panel.setStatus (status);
    auto& log = p.panel.getLog();
    const int end = log.scrollPosition();
    EXPECT_GT (end, 0);
    status.files.push_back (file ("new.als", 1));
    p.panel.setStatus (status);
    EXPECT_GT (log.scrollPosition(), end) << "follows the newest row";

    p.panel.setFilter (ImportPanel::Filter::WithoutErrors);
    EXPECT_EQ (log.scrollPosition(), 0) << "a chosen filter shows its top";
    log.mouseWheelMove (tonvik::test::mouseAt (log, { 5, 5 }), juce::MouseWheelDetails { 0.0f, -0.25f, false, false, false });
    const int kept = log.scrollPosition();
    ASSERT_GT (kept, 0);
    // This file passes the filter, so the visible list does grow and the check means something.
    status.files.push_back (file ("newer.als", 1));
    p.panel.setStatus (status);
    EXPECT_EQ (log.scrollPosition(), kept) << "a filtered log keeps its place";
}

TEST (ImportPanel, CountersAndTimerFollowTheStatus)
{
    Panel p (900, 400);
    auto status = reading (0.3);
    status.read = 12;
    status.tracks = 340;
    status.scenes = 7;
    // Too large for 32 bits, so a narrower number anywhere on the way to the screen would show up
    // here.
    status.notes = 5000000000LL;
    status.audioFiles = 81;
    p.panel.setStatus (status);
    EXPECT_TRUE (p.panel.isTimerRunning());
    const auto text = tonvik::test::paintedText (p.panel);
    // The counts are grouped as the rest of the window groups them.
    for (const char* shown : { "12", "340", "5,000,000,000", "81", "Projects", "Tracks", "Scenes", "Notes", "Samples" })
        EXPECT_TRUE (text.has (shown)) << shown;
    EXPECT_EQ (text.colourOf ("5,000,000,000"), juce::Colour (0xFFE6E8EA));
    // setCurrentMappings takes ownership of the object and applies to the whole program. Without
    // the reset to nullptr below, later tests would get German grouping too.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: German\n", false));
    EXPECT_TRUE (tonvik::test::paintedText (p.panel).has ("5.000.000.000"));
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (text.colourOf ("Samples"), juce::Colour (0xFF6A7078));

    // The timer needs both a visible panel and a running status; taking away either one stops it.
    p.panel.setVisible (false);
    EXPECT_FALSE (p.panel.isTimerRunning());
    p.panel.setVisible (true);
    EXPECT_TRUE (p.panel.isTimerRunning());
    status.running = false;
    p.panel.setStatus (status);
    EXPECT_FALSE (p.panel.isTimerRunning());

    // Without files the height still allows for one 24 px row. The rest takes 98 px, or 8 in the
    // list-only form, where seven rows make 7 * 24 + 8 = 176.
    EXPECT_EQ (p.panel.preferredHeight(), 24 + 98);
    p.panel.setListOnly (true);
    EXPECT_EQ (p.panel.preferredHeight(), 24 + 8);
    p.panel.setStatus (finishedRuns());
    EXPECT_EQ (p.panel.preferredHeight(), 7 * 24 + 8);
    EXPECT_FALSE (tonvik::test::paintedText (p.panel).has ("Tracks")) << "the list-only form shows no counters";
}
