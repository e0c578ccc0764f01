/*
 * Checks how a running scan reports itself: worker threads write to a shared ScanTally,
 * ScanCurrentFile tracks the file in hand, and both copy their state into a ScanProgress snapshot
 * for readers. SlowFileWatch then judges such snapshots and logs files that take too long. The
 * tests pin down that snapshots stay independent of later writes, that concurrent use never shows
 * half-written entries, and that log lines appear exactly once. Log output is captured by
 * replacing the process-wide logger for the length of a test.
 */
#include "Scan/Walk/ScanProgress.h"
#include "Scan/Walk/SlowFileWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
/** Collects the framework logger's lines while it lives. */
class Lines final : public juce::Logger
{
public:
    // JUCE keeps only a plain pointer to the current logger, so the destructor must clear it
    // before this object goes away. It sets null instead of restoring an earlier logger, so only
    // one instance should be alive at a time.
    Lines() { juce::Logger::setCurrentLogger (this); }
    ~Lines() override { juce::Logger::setCurrentLogger (nullptr); }

    // The lock is needed because the summary test logs from several threads.
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock held (lock);
        lines.add (message);
    }

    // Counts matching lines, not occurrences: a line that contains the text twice adds one.
    int count (const juce::String& part) const
    {
        const juce::ScopedLock held (lock);
        int n = 0;
        for (const auto& line : lines)
            n += line.contains (part) ? 1 : 0;
        return n;
    }

    // Returns a copy made under the lock, so the caller can compare it while logging goes on.
    juce::StringArray all() const
    {
        const juce::ScopedLock held (lock);
        return lines;
    }

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};

using State = ScanFileEntry::State;
using Stage = ScanProgress::Stage;
} // namespace

TEST (ScanTally, EntryResultsOutsideTheListChangeNothing)
{
    auto tally = std::make_shared<ScanTally>();
    EXPECT_EQ (ScanTally::addFile (tally, { "a.als", State::reading, {} }), 0);
    EXPECT_EQ (ScanTally::addFile (tally, { "b.als", State::reading, {} }), 1);

    // With two entries the valid indices are 0 and 1, so these are the nearest ones on either
    // side.
    for (const int outside : { -1, 2 })
    {
        ScanTally::setFileResult (tally, outside, State::failed, "nope");
        ScanTally::setFileDone (tally, outside, "nope", 5);
        ScanTally::setFileDetail (tally, outside, "nope");
    }
    // Only setFileDone carries a duration, so entry 0 ends up timed with 12 ms while the failed
    // entry 1 stays untimed.
    ScanTally::setFileResult (tally, 1, State::failed, "Datei nicht lesbar");
    ScanTally::setFileDone (tally, 0, "Bitwig Studio 5.0", 12);

    ScanProgress progress;
    tally->copyInto (progress);
    ASSERT_EQ (progress.entries.size(), 2u);
    EXPECT_EQ (progress.entries[0].state, State::done);
    EXPECT_EQ (progress.entries[0].detail, "Bitwig Studio 5.0");
    EXPECT_EQ (progress.entries[0].elapsedMs, 12);
    EXPECT_TRUE (progress.entries[0].timed);
    EXPECT_EQ (progress.entries[1].state, State::failed);
    EXPECT_EQ (progress.entries[1].detail, "Datei nicht lesbar");
    EXPECT_FALSE (progress.entries[1].timed);
}

TEST (ScanTally, ASnapshotKeepsTheEntriesItSawWhileTheScanGoesOn)
{
    // Enough files to span several of the list's chunks, with a partly filled last one.
    constexpr int files = 150;
    auto tally = std::make_shared<ScanTally>();
    for (int i = 0; i < files; ++i)
        ScanTally::addFile (tally, { juce::String (i) + ".als", State::reading, {} });
    ScanTally::addUnreadable (tally, { "f0", ".als", "xml" });

    ScanProgress before;
    tally->copyInto (before);
    // Covers the first and last entries and the neighbours 63 and 64 on either side of a multiple
    // of 64, so writes land in different parts of the list after the first snapshot was taken.
    for (const int index : { 0, 63, 64, 100, files - 1 })
        ScanTally::setFileDone (tally, index, "Done " + juce::String (index), 7);
    ScanTally::setFileDetail (tally, 1, "changed");
    ScanTally::addFile (tally, { "late.als", State::reading, {} });
    ScanTally::addUnreadable (tally, { "f1", ".als", "xml" });

    ScanProgress after;
    tally->copyInto (after);
    ASSERT_EQ (before.entries.size(), (size_t) files);
    ASSERT_EQ (after.entries.size(), (size_t) files + 1);
    EXPECT_EQ (before.unreadable.size(), 1u);
    EXPECT_EQ (after.unreadable.size(), 2u);
    EXPECT_EQ (after.unreadable[1].fingerprint, "f1");
    // The counter checks that iteration visits all 150 entries in order, with no gap or repeat
    // where one chunk ends and the next begins.
    int i = 0;
    for (const auto& entry : before.entries)
    {
        EXPECT_EQ (entry.name, juce::String (i) + ".als") << i;
        EXPECT_EQ (entry.state, State::reading) << i;
        EXPECT_TRUE (entry.detail.isEmpty()) << i;
        ++i;
    }
    EXPECT_EQ (i, files);
    EXPECT_EQ (after.entries[100].state, State::done);
    EXPECT_EQ (after.entries[100].detail, "Done 100");
    EXPECT_EQ (after.entries[1].detail, "changed");
    EXPECT_EQ (after.entries[2].state, State::reading);
    EXPECT_EQ (after.entries[(size_t) files].name, "late.als");

    // A view's own changes to its copy stay in that copy.
    auto edited = after;
    edited.entries[64].detail = "edited";
    // Writing through the mutable iterator must detach the copy as well, not just the indexed
    // access above.
    for (auto& entry : edited.entries)
        entry.elapsedMs = -1;
    EXPECT_EQ (after.entries[64].detail, "Done 64");
    EXPECT_EQ (after.entries[64].elapsedMs, 7);
    EXPECT_EQ (edited.entries[(size_t) files].elapsedMs, -1);
    // A fresh snapshot shows that the edits did not reach the tally's own entries either.
    ScanProgress again;
    tally->copyInto (again);
    EXPECT_EQ (again.entries[64].detail, "Done 64");
    EXPECT_EQ (again.entries[0].elapsedMs, 7);
}

TEST (ScanTally, SnapshotsTakenWhileEntriesChangeAreWhole)
{
    // Polls on one thread, appends and results on another: every snapshot shows a prefix of
    // the files, each either still reading or done with its own detail.
    constexpr int files = 2000;
    auto tally = std::make_shared<ScanTally>();
    std::atomic<bool> over { false };
    std::thread scan ([&]
                      {
                          for (int i = 0; i < files; ++i)
                          {
                              // Only this thread appends, so the returned index equals i and each
                              // entry's detail must match its name.
                              const auto index = ScanTally::addFile (tally, { juce::String (i), State::reading, {} });
                              ScanTally::setFileDone (tally, index, juce::String (i), i);
                          }
                          over = true;
                      });
    // The snapshots are kept and checked only after the thread has ended, so each has been exposed
    // to the writes that followed it.
    std::vector<ScanProgress> kept;
    while (! over.load())
    {
        ScanProgress progress;
        tally->copyInto (progress);
        kept.push_back (std::move (progress));
    }
    scan.join();
    // The polling loop may stop before it sees the final state, or never run at all. This copy
    // after the join guarantees one complete snapshot at the back.
    tally->copyInto (kept.emplace_back());

    size_t before = 0;
    for (const auto& progress : kept)
    {
        // Entries are only ever added, so a later snapshot may not be shorter than an earlier one.
        EXPECT_GE (progress.entries.size(), before);
        before = progress.entries.size();
        int i = 0;
        for (const auto& entry : progress.entries)
        {
            EXPECT_EQ (entry.name, juce::String (i));
            // Reading with a detail, or done without its own one, would mean that the snapshot
            // caught an entry halfway through a change.
            if (entry.state == State::done)
                EXPECT_EQ (entry.detail, juce::String (i));
            else
                EXPECT_TRUE (entry.detail.isEmpty());
            ++i;
        }
    }
    EXPECT_EQ (kept.back().entries.size(), (size_t) files);
}

TEST (ScanTally, TheSummaryIsWrittenOnceByWhoeverFinishesLast)
{
    Lines log;
    auto tally = std::make_shared<ScanTally>();
    tally->found = 3;
    tally->written = 2;
    tally->unchanged = 1;
    tally->folders = 4;
    // Matches the eight completions started below and must be set before they run, as each lowers
    // it by one.
    tally->pending = 8;

    // The scan thread is still busy: no completion may write the line.
    ScanTally::logIfFinished (tally, 0);
    tally->scanning = false;
    std::vector<std::thread> completions;
    for (int i = 0; i < 8; ++i)
        completions.emplace_back ([tally]
                                  {
                                      // The count drops before the check, so whichever thread
                                      // takes it to 0 can find the scan finished. Checking first
                                      // could leave nobody to write the line.
                                      --tally->pending;
                                      ScanTally::logIfFinished (tally, juce::Time::currentTimeMillis());
                                  });
    // Races with the completions on purpose: up to nine calls may find the scan finished, yet just
    // one may log.
    ScanTally::logIfFinished (tally, juce::Time::currentTimeMillis());
    for (auto& thread : completions)
        thread.join();
    ScanTally::logIfFinished (tally, 0);

    EXPECT_EQ (log.count ("Scan | found "), 1);
    // The pattern stops after "ms " because the duration varies. Counters the test never set
    // appear as 0.
    EXPECT_EQ (log.count ("Scan | found 3 | read 2 | skipped 1 | restored 0 | failed 0 | missing 0 | folders 4 | ms "), 1);
}

TEST (ScanCurrentFile, OneFileKeepsItsClockOverItsStagesAndANewFileRestartsIt)
{
    ScanCurrentFile current;
    const juce::File first ("/music/a.als"), second ("/music/b.als");
    current.setProgress (first, Stage::reading, 0, 0);
    // The later check asks for 25 ms, a little less than this pause, to allow for coarse clocks. A
    // clock restarted by the stage change would show almost nothing.
    juce::Thread::sleep (30);
    current.setProgress (first, Stage::samples, 2, 5);

    ScanProgress progress;
    current.copyInto (progress);
    EXPECT_EQ (progress.currentName, "a.als");
    EXPECT_EQ (progress.currentPath, "/music/a.als");
    EXPECT_GE (progress.currentMs, 25);
    EXPECT_EQ (progress.stage, Stage::samples);
    EXPECT_EQ (progress.stageDone, 2);
    EXPECT_EQ (progress.stageTotal, 5);

    current.setProgress (second, Stage::reading, 0, 0);
    current.copyInto (progress);
    EXPECT_LT (progress.currentMs, 25);

    // Plain text replaces only the shown name and leaves the path of the last file; the empty text
    // further down clears everything, including the stage and its counts.
    current.setCurrentFile ("Preparing");
    current.copyInto (progress);
    EXPECT_EQ (progress.currentName, "Preparing");
    EXPECT_EQ (progress.currentPath, "/music/b.als");

    current.setCurrentFile ({});
    current.copyInto (progress);
    EXPECT_TRUE (progress.currentName.isEmpty());
    EXPECT_TRUE (progress.currentPath.isEmpty());
    EXPECT_EQ (progress.currentMs, 0);
    EXPECT_EQ (progress.stage, Stage::none);
    EXPECT_EQ (progress.stageDone, 0);
    EXPECT_EQ (progress.stageTotal, 0);
}

TEST (SlowFileWatch, EachSlowFileIsLoggedOnceWithTheStageItHangsIn)
{
    Lines log;
    SlowFileWatch watch;
    ScanProgress progress;
    progress.currentPath = "/music/slow.als";
    progress.stage = Stage::reading;

    // The limit is 30 seconds inclusive: 29999 ms stays silent and 30000 ms logs.
    progress.currentMs = 29999;
    watch.inspect (progress);
    EXPECT_EQ (log.count ("Scan | slow file"), 0);

    progress.currentMs = 30000;
    watch.inspect (progress);
    progress.currentMs = 185000;
    progress.stage = Stage::samples;
    watch.inspect (progress);
    // Comparing the whole log proves that neither the longer time nor the new stage produced a
    // second line for the same file.
    EXPECT_EQ (log.all(), juce::StringArray ("Scan | slow file | /music/slow.als | phase reading | s 30"));

    progress.currentPath = "/music/slower.als";
    // Seconds are cut, not rounded: 61999 ms is logged as 61.
    progress.currentMs = 61999;
    watch.inspect (progress);
    EXPECT_EQ (log.count ("Scan | slow file | /music/slower.als | phase samples | s 61"), 1);

    // No file in hand is never slow; after a reset the same file counts anew.
    progress.currentPath = {};
    watch.inspect (progress);
    watch.reset();
    progress.currentPath = "/music/slow.als";
    // currentMs is still 61999, so the file is over the limit at once and gets its second line.
    watch.inspect (progress);
    EXPECT_EQ (log.count ("/music/slow.als |"), 2);
}

TEST (SlowFileWatch, PhaseNames)
{
    EXPECT_EQ (SlowFileWatch::phaseName (Stage::none), "none");
    EXPECT_EQ (SlowFileWatch::phaseName (Stage::reading), "reading");
    EXPECT_EQ (SlowFileWatch::phaseName (Stage::saving), "saving");
    EXPECT_EQ (SlowFileWatch::phaseName (Stage::samples), "samples");
    EXPECT_EQ (SlowFileWatch::phaseName (Stage::finishing), "finishing");
    // A value outside the named stages falls back to "none".
    EXPECT_EQ (SlowFileWatch::phaseName (static_cast<Stage> (7)), "none");
}
