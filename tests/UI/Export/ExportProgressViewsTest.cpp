/*
 * Checks the views that follow an export: the five stations of one project, the list of projects
 * in a batch, and the report at the end. Two helpers build station states and rows, the tests hand
 * them to setState, setRows or setData, and then read back the kept state, the layout or the
 * painted text. Button handlers and the timer callback are called directly, so those checks need
 * no message loop. Tests that change the translation mappings set them back, because the mappings
 * are shared by the whole process.
 */
#include "UI/Export/ExportProjectList.h"
#include "UI/Export/ExportReportView.h"
#include "UI/Export/ExportStations.h"
#include "Library/Places/ActiveLanguage.h"
#include "UI/Theme/EmbeddedTranslations.h"

#include "../PaintedText.h"
#include "../UiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using Status = ExportStationState::Status;
using Row = ExportProjectList::Row;

namespace
{
// Stations before current are done, the one at current runs and later ones wait. With 5, one past
// the last index, no station is running and the five are done, which is how the tests describe a
// finished export.
ExportStationState runningAt (int current)
{
    ExportStationState s;
    s.current = current;
    for (int i = 0; i < 5; ++i)
    {
        s.stations[(size_t) i].title = "Station " + juce::String (i);
        s.stations[(size_t) i].status = i < current ? Status::done : (i == current ? Status::running : Status::waiting);
    }
    return s;
}

// An exporting row needs stations to show, so it gets a state with station 1 running; other rows
// keep an empty one.
Row row (int state, const juce::String& name, const juce::String& result = {})
{
    Row r;
    r.state = state;
    r.name = name;
    r.result = result;
    if (state == Row::exporting)
        r.stations = runningAt (1);
    return r;
}
} // namespace

TEST (ExportStations, FractionsAreClampedAndNotANumberIsComplete)
{
    ExportStations stations (ExportStations::Layout::list);
    auto s = runningAt (1);
    // Values outside 0 to 1 move to the nearer end: -0.5 becomes 0 and 1.5 becomes 1. Not a number
    // cannot be clamped by comparing, so it has its own result, 1. The kept state is read back, so
    // the correction must happen in setState and not while painting.
    for (auto [value, shown] : { std::pair { -0.5, 0.0 }, { 1.5, 1.0 }, { std::numeric_limits<double>::quiet_NaN(), 1.0 } })
    {
        s.stations[1].fraction = value;
        stations.setState (s);
        EXPECT_EQ (stations.getState().stations[1].fraction, shown) << value;
    }
}

TEST (ExportStations, TimerRunsOnlyWhileAStationRunsOnScreen)
{
    juce::Component parent;
    ExportStations stations (ExportStations::Layout::list);
    parent.addAndMakeVisible (stations);
    parent.setVisible (true);
    stations.setSize (600, 175);

    stations.setState ({});
    EXPECT_FALSE (stations.isAnimating());
    for (const auto& st : stations.getState().stations)
        EXPECT_EQ (st.status, Status::waiting);

    stations.setState (runningAt (2));
    EXPECT_TRUE (stations.isAnimating());
    // Hiding the parent leaves the station state untouched, so updateTimer() is called here to
    // look at visibility again. The timer has to stop although station 2 still runs.
    parent.setVisible (false);
    stations.updateTimer();
    EXPECT_FALSE (stations.isAnimating());
    parent.setVisible (true);
    // The parent is visible again, so it is the lack of a running station that keeps the timer
    // off.
    stations.setState (runningAt (5));
    EXPECT_FALSE (stations.isAnimating());
}

TEST (ExportStations, SkippedShowsTheCheckAndDoneStationsGetTheirTime)
{
    ExportStations stations (ExportStations::Layout::list);
    stations.setSize (600, 175);
    // The time comes from comparing two states: station 0 runs in the first and is done in the
    // second. Station 1 goes from waiting to skipped without having run, so its own detail has to
    // survive.
    stations.setState (runningAt (0));
    auto next = runningAt (2);
    next.stations[1].status = Status::skipped;
    next.stations[1].detail = "Not needed";
    stations.setState (next);
    EXPECT_TRUE (stations.getState().stations[0].detail.endsWith (" s"));
    // A station jumped over gets no time.
    EXPECT_EQ (stations.getState().stations[1].detail, "Not needed");

    const auto image = tonvik::test::render (stations);
    // Five stations share 175 px, 35 px each, so y 35 + 12 falls into the row of station 1, the
    // skipped one.
    EXPECT_EQ (image.getPixelAt (16, 35 + 12), juce::Colour (0xff4caf50)) << "skipped check";
    EXPECT_TRUE (tonvik::test::paintedText (stations).all().contains ("Notneeded"));

    // A new export starts over.
    stations.setState (runningAt (0));
    stations.setState (runningAt (1));
    EXPECT_TRUE (stations.getState().stations[0].detail.endsWith (" s"));
}

TEST (ExportProjectList, TheTimeColumnIsHeadedByTheWordForHowLongItTook)
{
    // Not the library's word for the time signature, which the same English "Time" has.
    const struct
    {
        const char* language;
        const char* heading;
        const char* meter;
    } cases[] = {
        { "de", "DAUER", "TAKT" },
        { "nl", "DUUR", "MAAT" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        // JUCE takes ownership of the new mappings and deletes the previous ones, so nothing is
        // freed here. The language is in place before the list is created and painted.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (EmbeddedTranslations::text (c.language), false));
        TonvikLocalisation::setActiveLanguage (c.language);
        ExportProjectList list;
        list.setSize (600, 22 + 2 * 32);
        list.setRows ({ row (Row::complete, "Song") });
        const auto header = tonvik::test::paintedText (list).all();
        EXPECT_TRUE (header.contains (juce::String::fromUTF8 (c.heading))) << header;
        EXPECT_FALSE (header.contains (juce::String::fromUTF8 (c.meter))) << header;
    }
    // Mappings and language outlive the test; left in German or Dutch, they would break later
    // tests that expect English text.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    TonvikLocalisation::setActiveLanguage ("en");
}

TEST (ExportProjectList, RowsHeaderStripAndScrolling)
{
    ExportProjectList list;
    list.setSize (600, 22 + 5 * 32);
    // Without rows there is no running project to show stations for, so the strip is hidden while
    // the header is still painted.
    EXPECT_FALSE (list.strip().isVisible());
    const auto header = tonvik::test::paintedText (list).all();
    EXPECT_TRUE (header.contains ("PROJECT"));
    EXPECT_TRUE (header.contains ("RESULT"));
    EXPECT_TRUE (header.contains ("DURATION"));

    std::vector<Row> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back (row (Row::waiting, "Song " + juce::String (i)));
    rows[0] = row (Row::failed, "Broken", "The file could not be written");
    rows[9] = row (Row::exporting, "Now");
    list.setRows (rows);
    EXPECT_EQ (ExportProjectList::rowHeight (rows[9]), 58);
    EXPECT_EQ (ExportProjectList::rowHeight (rows[1]), 32);
    EXPECT_TRUE (list.strip().isVisible());
    // Nine waiting or failed rows of 32 px put row 9 at 288. The strip starts 32 px into it, at
    // 320, below the row's usual line, and the row ends at 288 + 58 = 346, where the view must end
    // too.
    EXPECT_EQ (list.strip().getY(), 9 * 32 + 32);
    // The running row ends at the view's bottom edge.
    const auto viewY = list.viewport().getViewPositionY();
    EXPECT_EQ (viewY + list.viewport().getMaximumVisibleHeight(), 9 * 32 + 58);

    // A row above the view starts at its top.
    rows[9] = row (Row::complete, "Now");
    rows[2] = row (Row::exporting, "Next");
    list.setRows (rows);
    EXPECT_EQ (list.viewport().getViewPositionY(), 2 * 32);

    list.viewport().setViewPosition (0, 0);
    juce::Image image (juce::Image::ARGB, 600, 64, true);
    {
        juce::Graphics g (image);
        list.paintRow (g, rows[0], 0, 32, 600);
    }
    const auto text = tonvik::test::paintedTextOf (600, 32, [&] (juce::Graphics& g) { list.paintRow (g, rows[0], 0, 32, 600); });
    // Starting at false makes the test fail when no run begins with "The", not just when the
    // colour is wrong.
    bool red = false;
    for (const auto& run : text.runs)
        if (run.text.startsWith ("The"))
            red = run.colour == juce::Colour (0xffe04040);
    EXPECT_TRUE (red);
}

TEST (ExportReportView, TitlesButtonsAndBatch)
{
    juce::TemporaryFile temp (".txt");
    ASSERT_TRUE (temp.getFile().replaceWithText ("Exported 3 tracks"));
    const auto file = temp.getFile();

    ExportReportView view;
    view.setSize (900, 440);
    struct Case
    {
        bool failed, stopped;
        const char* title;
    };
    // A stopped export offers no Copy button, while a failed one does. The folder button depends
    // on the folder existing and not on the outcome.
    for (auto c : { Case { false, false, "Export finished" }, Case { false, true, "Export stopped" },
                    Case { true, false, "Export failed" } })
    {
        ExportReportView::Data d;
        d.failed = c.failed;
        d.stopped = c.stopped;
        d.reportFile = file.getFullPathName();
        d.folder = file.getParentDirectory().getFullPathName();
        view.setData (d);
        EXPECT_EQ (view.titleText(), c.title);
        EXPECT_EQ (view.copyButton().isVisible(), ! c.stopped) << c.title;
        EXPECT_TRUE (view.showFolderButton().isEnabled());
    }

    // Without a report file the text in memory is not enough: the text area stays empty, Copy is
    // hidden, and both open buttons are disabled.
    ExportReportView::Data none;
    none.reportText = "Only in memory";
    none.folder = "/no/such/folder";
    view.setData (none);
    EXPECT_FALSE (view.openTextButton().isEnabled());
    EXPECT_FALSE (view.openWebButton().isEnabled());
    EXPECT_FALSE (view.copyButton().isVisible());
    EXPECT_FALSE (view.showFolderButton().isEnabled());
    EXPECT_TRUE (view.textArea().getText().isEmpty());

    // Rows switch the view to its batch form, with the project list in place of the text area. The
    // subtitle is put together from the number of projects and the given format name.
    ExportReportView::Data batch;
    batch.subtitle = "REAPER";
    batch.projects = 3;
    batch.reportFile = file.getFullPathName();
    batch.rows = { row (Row::complete, "A"), row (Row::withGaps, "B"), row (Row::failed, "C", "Broken") };
    batch.completeCount = 1;
    batch.withGapsCount = 1;
    batch.failedCount = 1;
    view.setData (batch);
    EXPECT_EQ (view.subtitleText(), "3 projects as REAPER");
    EXPECT_TRUE (view.projectList().isVisible());
    EXPECT_FALSE (view.textArea().isVisible());
    const auto painted = tonvik::test::paintedText (view).all();
    // The three counts already add up to the three projects, yet "not reached" is still named in
    // the summary.
    for (auto* word : { "complete", "withgaps", "failed", "notreached" })
        EXPECT_TRUE (painted.contains (word)) << word;
    EXPECT_FALSE (painted.contains ("EXPORTREPORT"));
}

// "Export report" is also the verb of Music DNA's button; the caption over a report is a noun.
TEST (ExportReportView, TheCaptionNamesTheReportNotTheActOfExportingIt)
{
    juce::TemporaryFile temp (".txt");
    ASSERT_TRUE (temp.getFile().replaceWithText ("Tonvik export report"));
    // The two keys differ just in case, so the mappings are created with false for ignoring case;
    // otherwise caption and button text could not have separate translations.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"Export report\" = \"Bericht exportieren\"\n"
                                                                            "\"EXPORT REPORT\" = \"EXPORTBERICHT\"\n",
                                                                            false));
    ExportReportView view;
    view.setSize (900, 440);
    ExportReportView::Data d;
    d.reportFile = temp.getFile().getFullPathName();
    view.setData (d);
    const auto painted = tonvik::test::paintedText (view).all();
    // The painted text is already captured, so the mappings are reset before the checks.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_TRUE (painted.contains ("EXPORTBERICHT")) << painted;
    EXPECT_FALSE (painted.containsIgnoreCase ("Berichtexportieren")) << painted;
}

TEST (ExportReportView, CopyTurnsToCopiedForTwoSeconds)
{
    juce::TemporaryFile temp (".txt");
    ASSERT_TRUE (temp.getFile().replaceWithText ("Report from the file"));
    ExportReportView view;
    view.setSize (900, 440);
    ExportReportView::Data d;
    d.reportFile = temp.getFile().getFullPathName();
    view.setData (d);
    view.copyButton().onClick();
    EXPECT_EQ (view.copyButton().getButtonText(), "Copied");
    EXPECT_EQ (view.lastCopiedText(), "Report from the file");
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "Report from the file");
    // Calling the timer callback by hand stands in for the two seconds running out.
    view.timerCallback();
    EXPECT_EQ (view.copyButton().getButtonText(), "Copy");
    EXPECT_FALSE (view.isCopied());
}

TEST (ExportReportView, ShowInFinderRevealsOnlyAnExistingFolder)
{
    ExportReportView view;
    view.setSize (900, 440);
    EXPECT_EQ (view.showFolderButton().getButtonText(), "Show in folder");
    juce::StringArray revealed;
    view.onShowFolder = [&] (const juce::File& folder) { revealed.add (folder.getFullPathName()); };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // onClick is called directly, which works even on a disabled button. The handler itself
    // therefore has to refuse the folder that does not exist, and just the first path may reach
    // onShowFolder.
    for (const auto& path : { folder.getFullPathName(), juce::String ("/no/such/folder") })
    {
        ExportReportView::Data d;
        d.folder = path;
        view.setData (d);
        view.showFolderButton().onClick();
    }
    EXPECT_EQ (revealed, juce::StringArray (folder.getFullPathName()));
}
