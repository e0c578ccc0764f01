#pragma once

#include "App/AppTestSupport.h"
#include "App/Scan/ScanQueue.h"
#include "Scan/ScanFixtures.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tonvik::test
{
/** What a stand-in scan was asked and what it reports; the test writes `progress`. */
struct FakeScanState
{
    ScanQueue::Request request;
    ScanQueue::ScanSetup setup;
    ScanProgress progress;
    bool started = false;
    // Kept apart from progress.cancelled, so a test that overwrites `progress` as a whole does not
    // lose the cancel the queue asked for.
    bool cancelled = false;
    // The timeout of every waitForEnd call, in call order.
    std::vector<int> waits;
};

class FakeScan final : public ScanQueue::Scan
{
public:
    // The state is shared with the test's list, so it can still be read after the queue has
    // dropped the scan.
    explicit FakeScan (std::shared_ptr<FakeScanState> s) : state (std::move (s)) {}
    void start() override { state->started = true; }
    ScanProgress progress() const override
    {
        auto copy = state->progress;
        // Either source counts as cancelled: the test's own edit or an earlier cancel(). Merging
        // into a copy leaves the test's progress as it was written.
        copy.cancelled = copy.cancelled || state->cancelled;
        return copy;
    }
    // Only raises the flag. The scan still reports walking and unfinished until the test changes
    // its progress.
    void cancel() override { state->cancelled = true; }
    bool waitForEnd (int milliseconds) override
    {
        // Answers at once without waiting, even when the progress is not finished; only the
        // requested time is kept.
        state->waits.push_back (milliseconds);
        return true;
    }

private:
    std::shared_ptr<FakeScanState> state;
};

/** Makes stand-in scans that are still walking and keeps their state in `into`; real
    folder scans while `*real` is set. */
inline ScanQueue::ScanMaker recordingScans (std::vector<std::shared_ptr<FakeScanState>>& into, const bool* real = nullptr)
{
    return [&into, real] (const ScanQueue::Request& request, ScanQueue::ScanSetup setup) -> std::unique_ptr<ScanQueue::Scan>
    {
        if (real != nullptr && *real)
            return ScanQueue::makeFolderScan (request, std::move (setup));
        auto state = std::make_shared<FakeScanState>();
        state->request = request;
        state->setup = setup;
        state->progress.walking = true;
        into.push_back (state);
        return std::make_unique<FakeScan> (state);
    };
}

/** Notes every call of the queue into the window as one word. */
class RecordingHost : public ScanQueue::Host
{
public:
    bool open = true;
    bool modal = false;
    bool tour = false;
    juce::Component* dialog = nullptr;
    std::vector<std::string> calls;

    // Compares whole words: count ("choiceResult") does not include "choiceResult(more)".
    int count (const std::string& call) const { return (int) std::count (calls.begin(), calls.end(), call); }
    void forget() { calls.clear(); }

    bool settingsOpen = false;
    juce::String problem;
    // Questions answer from the public fields and leave no word in `calls`, so a test can compare
    // the list without knowing how often the queue asks.
    bool libraryOpen() override { return open; }
    juce::String libraryProblem() override { return problem; }
    bool settingsWindowOpen() override { return settingsOpen; }
    void setTourAvailable (bool on) override { note (on ? "tour(on)" : "tour(off)"); }
    void setSampleSearch (std::optional<int> count, bool canStart) override
    {
        // A count of 3 that can start gives "sampleSearch(3,start)"; no count and no start gives
        // "sampleSearch(none,wait)".
        note ("sampleSearch(" + (count ? std::to_string (*count) : std::string ("none")) + (canStart ? ",start)" : ",wait)"));
    }
    bool modalOpen() override { return modal; }
    bool tourRunning() override { return tour; }
    void skipTour() override { note ("skipTour"); }
    void loadProjects() override { note ("loadProjects"); }
    void reloadOpenProject() override { note ("reloadOpenProject"); }
    void rebuildProjectTree() override { note ("rebuildProjectTree"); }
    void markStudioStale() override { note ("markStudioStale"); }
    void loadStudio() override { note ("loadStudio"); }
    void countScanErrors (const ScanProgress&) override { note ("countScanErrors"); }
    void showSampleChoiceResult (bool more) override { note (more ? "choiceResult(more)" : "choiceResult"); }
    void maybeAskUsageConsent() override { note ("askConsent"); }
    void setPluginsUpdateNote (bool on) override { note (on ? "pluginsNote(on)" : "pluginsNote(off)"); }
    void showLibraryUpdateBox() override { note ("showBox"); }
    void openAddProjects() override { note ("addProjects"); }
    void showImportDialog() override
    {
        note ("showDialog");
        // Shows the very dialog the queue was given as a view, so both see the same visibility.
        if (dialog != nullptr)
            dialog->setVisible (true);
    }

private:
    void note (std::string call) { calls.push_back (std::move (call)); }
};

/** A queue over a real library whose scans are stand-ins unless realScans is set. */
class ScanQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.dialog = &dialog;
        queue = std::make_unique<ScanQueue> (library.library, library.config, host, ScanQueue::Views { dialog, chip, box });
        // Must come before a test starts its first scan, or that scan would not come from the
        // recording maker.
        queue->setScanMaker (recordingScans (scans, &realScans));
    }

    void TearDown() override
    {
        // The maker inside the queue refers to `scans` and `realScans`, which are declared after
        // `queue` and would be destroyed before it. Resetting here ends the queue while they, the
        // host and the views still live.
        queue.reset();
        waitUntilWritten (library.library);
    }

    /** Lets the stand-in scan `index` end with what `edit` makes of its progress, and polls. */
    template <typename Edit>
    void finishScan (size_t index, Edit edit)
    {
        ASSERT_LT (index, scans.size());
        auto& progress = scans[index]->progress;
        progress.walking = false;
        edit (progress);
        // Set after the edit, so an edit cannot leave the scan unfinished; walking is cleared
        // before it, so an edit may turn that back on.
        progress.finished = true;
        queue->poll();
    }

    void finishScan (size_t index)
    {
        finishScan (index, [] (ScanProgress&) {});
    }

    /** Polls real scans until the queue has nothing more to read. */
    bool pollUntilIdle (int timeoutMs = 30000)
    {
        return pumpMessagesUntil (
            [this]
            {
                // Polls before asking, so that an ended scan is taken in before the queue is
                // judged idle.
                queue->poll();
                return ! queue->isReading();
            },
            timeoutMs);
    }

    std::vector<int> runStates() const
    {
        std::vector<int> states;
        for (const auto& run : queue->runs())
            states.push_back (run.state);
        return states;
    }

    long long number (const std::string& sql)
    {
        TonvikDatabase::Statement statement (library.library.reader(), sql);
        // -1 means that the statement could not be prepared or gave no row. An SQL NULL in the
        // first column reads as 0.
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64 (statement.stmt, 0);
    }

    void execute (const std::string& sql)
    {
        bool answered = false, ok = false;
        library.library.writeQueue()->post (
            [sql] (TonvikDatabase& db)
            {
                char* message = nullptr;
                const bool done = sqlite3_exec (db.getHandle(), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
                // The message is copied before sqlite3_free releases it, and "error" stands in
                // when SQLite gives none. Freeing null does nothing.
                const juce::String error = done ? juce::String() : juce::String (message != nullptr ? message : "error");
                sqlite3_free (message);
                return error;
            },
            [&] (bool success, const juce::String&) { answered = true; ok = success; }, WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answered; }));
        ASSERT_TRUE (ok) << sql;
    }

    juce::String setting (const char* key) { return library.config.readText (key); }

    LogCapture logs;
    OpenLibrary library;
    // The function returns 0 at each call, so nothing the dialog derives from it changes during a
    // test.
    ImportDialog dialog { [] { return juce::uint32 (0); } };
    ReadingProgressChip chip;
    LibraryUpdateBox box;
    RecordingHost host;
    std::unique_ptr<ScanQueue> queue;
    std::vector<std::shared_ptr<FakeScanState>> scans;
    bool realScans = false;
    juce::File music { juce::File (freshFolder ("music").string()) };
};
} // namespace tonvik::test
