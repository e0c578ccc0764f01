/*
 * Checks how raw export counters turn into what a user reads: station states, captions, fractions,
 * clock texts, ordered project rows and usage feature names. Progress values are written by hand,
 * and the batch checks pass in the current time in milliseconds, so expected times don't depend on
 * how fast the tests run. The progress of one export goes through stationState and
 * overallFraction. Batch progress goes through listRows, or through showBatchProgress into a real
 * ExportWindow whose text is read back.
 */
#include "App/Export/ExportStationDisplay.h"
#include "UI/Export/ExportWindow.h"

#include <gtest/gtest.h>

namespace
{
using Progress = tonvikExportRun::ExportProgress;
using Status = ExportStationState::Status;
using tonvikExportRun::BatchStatus;

TEST (ExportStationDisplay, StationsFollowTheProgress)
{
    // The progress initialisers read as station index, samples copied, samples in total, sections
    // stretched, sections in total. The station field picks the entry to examine, which need not
    // be the current one: { 3, 0, 0, 4, 4 } is at station 3 while station 2 is checked.
    struct Case
    {
        const char* what;
        Progress progress;
        bool copySamples;
        int station;
        Status status;
        const char* detail;
        const char* counter;
        double fraction;
        double overall;
    };
    // Overall is the station index plus that station's own fraction, divided by five stations: 3
    // of 8 samples at station 1 gives (1 + 0.375) / 5 = 0.275. A station without work counts as
    // skipped once it is reached, even while current, but as waiting before that. With 9 of 8 the
    // texts keep the raw counts while the fraction stops at 1, so overall is (1 + 1) / 5 = 0.4.
    const Case cases[] = {
        { "no samples to copy", { 1, 0, 0, 0, 0 }, true, 1, Status::skipped, "Not needed", "", 0.0, 0.2 },
        { "copying switched off", { 1, 3, 8, 0, 0 }, false, 1, Status::skipped, "Not needed", "3/8", 0.375, 0.275 },
        { "copying samples", { 1, 2, 8, 0, 0 }, true, 1, Status::running, "2 of 8 samples", "2/8", 0.25, 0.25 },
        { "stretching", { 2, 0, 0, 3, 4 }, true, 2, Status::running, "3 of 4 sections", "3/4", 0.75, 0.55 },
        { "nothing to stretch", { 3, 0, 0, 0, 0 }, true, 2, Status::skipped, "Not needed", "", 0.0, 0.6 },
        { "stretched sections stay listed", { 3, 0, 0, 4, 4 }, true, 2, Status::done, "4 of 4 sections", "", 0.0, 0.6 },
        { "writing", { 3, 0, 0, 0, 0 }, true, 3, Status::running, "", "", 0.0, 0.6 },
        { "not there yet", { 0, 0, 0, 0, 0 }, true, 1, Status::waiting, "", "", 0.0, 0.0 },
        { "finishing", { 4, 0, 0, 0, 0 }, true, 4, Status::running, "", "", 0.0, 0.8 },
        { "counts past their totals", { 1, 9, 8, 0, 0 }, true, 1, Status::running, "9 of 8 samples", "9/8", 1.0, 0.4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto state = stationState (c.progress, c.copySamples);
        EXPECT_EQ (state.current, c.progress.station);
        const auto& s = state.stations[(size_t) c.station];
        EXPECT_EQ (s.status, c.status);
        EXPECT_EQ (s.detail, juce::String (c.detail));
        EXPECT_EQ (s.progressText, juce::String (c.counter));
        // A station is determinate exactly when it has a counter text, so the table needs no
        // column for it. The 0.0 fractions in rows without a counter are therefore not compared.
        EXPECT_EQ (s.determinate, juce::String (c.counter).isNotEmpty());
        if (s.determinate)
        {
            EXPECT_DOUBLE_EQ (s.fraction, c.fraction);
        }
        // overallFraction isn't told whether copying is on, so the switched-off row still moves by
        // its 3 of 8. The tolerance absorbs floating-point rounding in the division.
        EXPECT_NEAR (overallFraction (c.progress), c.overall, 1e-9);
    }
}

TEST (ExportStationDisplay, StationsBeforeTheCurrentOneAreDoneAndCarryTheirTitles)
{
    // Stretching has 0 of 2 sections here and still counts as done, because the current station 3
    // lies beyond it. The detail text keeps the incomplete count.
    const auto state = stationState ({ 3, 4, 4, 0, 2 }, true);
    const char* titles[] = { "Read project", "Copy samples", "Render stretched audio", "Write project file", "Finish and report" };
    const char* labels[] = { "Read", "Samples", "Stretch", "Write", "Report" };
    const Status statuses[] = { Status::done, Status::done, Status::done, Status::running, Status::waiting };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (state.stations[(size_t) i].title, juce::String (titles[i]));
        EXPECT_EQ (state.stations[(size_t) i].shortTitle, juce::String (labels[i]));
        EXPECT_EQ (state.stations[(size_t) i].status, statuses[i]) << i;
    }
    EXPECT_EQ (state.stations[1].detail, "4 of 4 samples");
    EXPECT_EQ (state.stations[2].detail, "0 of 2 sections");
}

TEST (ExportStationDisplay, ElapsedTextCountsMinutesPastTheHour)
{
    // Part seconds are cut, not rounded: 999 ms stays at 00:00 and 59999 ms at 00:59. There is no
    // hour field, so 7,500,000 ms reads 125:00.
    const std::pair<std::uint32_t, const char*> cases[] = {
        { 0, "00:00" }, { 999, "00:00" }, { 7000, "00:07" }, { 59999, "00:59" }, { 65000, "01:05" },
        { 3600000, "60:00" }, { 125u * 60000u, "125:00" },
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ (elapsedText (ms), juce::String (text)) << ms;
}

tonvikExportRun::BatchRow row (const char* name, BatchStatus status, std::uint32_t elapsed = 0)
{
    tonvikExportRun::BatchRow r;
    r.name = name;
    r.status = status;
    r.elapsedMilliseconds = elapsed;
    // Only a failed row carries a reason; listRows is expected to show that text as the result
    // instead of a fixed phrase.
    if (status == BatchStatus::Failed)
        r.reason = "Projekt nicht gefunden";
    return r;
}

TEST (ExportStationDisplay, BatchRowsKeepTheirOrderWhileRunningAndGroupOnceFinished)
{
    tonvikExportRun::BatchProgress progress;
    progress.rows = { row ("A", BatchStatus::Complete, 4000), row ("B", BatchStatus::Failed, 1000),
                      row ("C", BatchStatus::WithGaps, 2000), row ("D", BatchStatus::NotReached),
                      row ("E", BatchStatus::Complete, 3000) };

    const auto names = [] (const std::vector<ExportProjectList::Row>& rows)
    {
        juce::StringArray list;
        for (const auto& r : rows)
            list.add (r.name);
        return list.joinIntoString ("");
    };
    EXPECT_EQ (names (listRows (progress, false, true, 0)), "ABCDE");
    // Once finished, the groups run failed, with gaps, complete, not reached. Rows keep their
    // given order inside a group, so A stays ahead of E and ABCDE becomes BCAED.
    const auto finished = listRows (progress, true, true, 0);
    EXPECT_EQ (names (finished), "BCAED");

    const std::vector<std::pair<int, juce::String>> expected {
        { ExportProjectList::Row::failed, "Projekt nicht gefunden" },
        { ExportProjectList::Row::withGaps, "With gaps, see its report" },
        { ExportProjectList::Row::complete, "Everything included" },
        { ExportProjectList::Row::complete, "Everything included" },
        { ExportProjectList::Row::notReached, "Not reached" },
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (finished[i].state, expected[i].first) << i;
        EXPECT_EQ (finished[i].result, expected[i].second) << i;
    }
    EXPECT_EQ (finished[0].time, "00:01");
    // A project that was not reached shows no time at all, rather than 00:00.
    EXPECT_EQ (finished[4].time, "");
}

TEST (ExportStationDisplay, ARunningRowTimesFromItsStartAndAWaitingOneHasNoTime)
{
    tonvikExportRun::BatchProgress progress;
    auto running = row ("Song", BatchStatus::Running);
    running.startMilliseconds = 10000;
    running.progress = { 2, 0, 0, 1, 2 };
    // The status 9 has no wording of its own and must come out as a waiting row.
    progress.rows = { running, row ("Next", BatchStatus::Waiting), row ("Odd", (BatchStatus) 9) };

    // The running row's time is now minus its start: 75000 - 10000 = 65000 ms, or 01:05. Its
    // elapsedMilliseconds is still 0 and plays no part.
    const auto rows = listRows (progress, false, true, 75000);
    EXPECT_EQ (rows[0].result, "Exporting");
    EXPECT_EQ (rows[0].time, "01:05");
    EXPECT_EQ (rows[0].stations.current, 2);
    EXPECT_EQ (rows[0].stations.stations[2].progressText, "1/2");
    EXPECT_EQ (rows[1].result, "Waiting");
    EXPECT_EQ (rows[1].time, "");
    EXPECT_EQ (rows[2].state, ExportProjectList::Row::waiting);
    EXPECT_EQ (rows[2].result, "Waiting");
}

TEST (ExportStationDisplay, TheBatchRunTimeCountsFromTheBatchStart)
{
    tonvikExportRun::BatchProgress progress;
    auto running = row ("Second", BatchStatus::Running);
    // This start differs from the batch start on purpose: at 75000 it would give 00:05, while the
    // batch start of 10000 gives 01:05.
    running.startMilliseconds = 70000;
    progress.rows = { row ("First", BatchStatus::Complete, 60000), running };
    progress.currentRow = 1;

    ExportWindow window;
    // No batch start is set yet, so the text has to hold at 00:00 instead of reading 75000 ms as
    // 01:15.
    showBatchProgress (window, progress, true, 75000);
    EXPECT_EQ (window.getStationsText(), "Run time 00:00") << "before the batch began";
    progress.startMilliseconds = 10000;
    showBatchProgress (window, progress, true, 75000);
    EXPECT_EQ (window.getStationsText(), "Run time 01:05") << "the whole batch, not the running project";
    showBatchProgress (window, progress, true, 76000);
    EXPECT_EQ (window.getStationsText(), "Run time 01:06");
}

TEST (ExportStationDisplay, EveryWriterCountsUnderItsOwnFeatureName)
{
    using F = tonvikExportRun::Format;
    EXPECT_EQ (exportUsageFeature (F::abletonLiveSet), "export.ableton");
    EXPECT_EQ (exportUsageFeature (F::reaper), "export.reaper");
    EXPECT_EQ (exportUsageFeature (F::dawProject), "export.dawproject");
    EXPECT_EQ (exportUsageFeature (F::logicPro), "export.logic");
    EXPECT_EQ (exportUsageFeature (F::flStudio), "export.flstudio");
    // A value without a feature name gives an empty text, not the name of another writer.
    EXPECT_EQ (exportUsageFeature ((F) 7), "");
}
} // namespace
