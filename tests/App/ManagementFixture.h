#pragma once

#include "NavigationFixture.h"
#include "OpenCards.h"
#include "ScanQueueFixture.h"
#include "Support/LogCapture.h"
#include "App/Scan/ScanFeature.h"

#include "App/Project/ProjectMenusFeature.h"
#include "UI/Widgets/TonvikDialog.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace tonvik::test
{
/** The navigation library with the controller's scans replaced by stand-ins, SQL on the
    library's own connections, the controller's open cards and what the not yet built slices
    were asked. */
class ManagementFixture : public NavigationFixture
{
protected:
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        NavigationFixture::SetUp();
    }

    void TearDown() override
    {
        if (release != nullptr)
            release->signal();
        for (auto* card : cards())
            card->finish (false);
        NavigationFixture::TearDown();
    }

    /** Opens the controller with stand-in scans and recording later slices. */
    void start()
    {
        open();
        content->scanForTest().queue().setScanMaker (recordingScans (scans));
        auto& later = content->projectMenusForTest().laterSlices;
        later.showExport = [this] (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& list)
        {
            juce::StringArray all;
            for (const auto& u : list)
                all.add (u);
            calls.add ("showExport(" + uid + "|" + folder + "|" + all.joinIntoString (",") + ")");
        };
        later.chooseMaster = [this] (const juce::String& uid) { calls.add ("chooseMaster(" + uid + ")"); };
        later.saveMaster = [this] (const juce::String& uid, const juce::String& path) { calls.add ("saveMaster(" + uid + "|" + path + ")"); };
        later.markStudioStale = [this] { calls.add ("markStudioStale"); };

        // The start's own writes (the weekly check's time among them) are done before a test
        // looks at the queue.
        pumpMessagesUntil ([this] { return log.contains ("Database | integrity_check | ok"); }, 5000);
        pumpMessagesFor (50);
        waitUntilWritten (*library);
    }

    long long number (const std::string& sql)
    {
        write ([] (TonvikDatabase&) { return juce::String(); });
        TonvikDatabase::Statement statement (library->reader(), sql);
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64 (statement.stmt, 0);
    }

    juce::String text (const std::string& sql)
    {
        write ([] (TonvikDatabase&) { return juce::String(); });
        TonvikDatabase::Statement statement (library->reader(), sql);
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
            return "<no row>";
        const auto* value = (const char*) sqlite3_column_text (statement.stmt, 0);
        return value == nullptr ? juce::String ("<null>") : juce::String::fromUTF8 (value);
    }

    void execute (const std::string& sql)
    {
        write ([sql] (TonvikDatabase& db)
               {
                   char* message = nullptr;
                   const bool done = sqlite3_exec (db.getHandle(), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
                   const juce::String error = done ? juce::String() : juce::String (message != nullptr ? message : "error");
                   sqlite3_free (message);
                   return error;
               });
    }

    /** Holds the writer on a job until the test or its end lets it go, so that what is
        posted meanwhile waits in the queue. */
    void holdWriter()
    {
        release = std::make_shared<juce::WaitableEvent>();
        auto started = std::make_shared<juce::WaitableEvent>();
        library->writeQueue()->post (
            [gate = release, started] (TonvikDatabase&)
            {
                started->signal();
                gate->wait (20000);
                return juce::String();
            },
            {}, WriteQueue::Safety::Rebuildable);
        ASSERT_TRUE (started->wait (5000));
    }

    void releaseWriter()
    {
        if (release != nullptr)
            release->signal();
        release.reset();
    }

    std::vector<TonvikDialog*> cards() const { return openCards (content.get()); }

    /** The one open card, once it is there. */
    TonvikDialog* card() { return theOpenCard (content.get()); }

    /** The list reload after a change has run when the studio was marked stale. */
    bool changed (int times = 1)
    {
        return pumpMessagesUntil ([&] { return calls.indexOf ("markStudioStale") >= 0 && countOf ("markStudioStale") >= times; });
    }

    int countOf (const juce::String& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    juce::File file (const juce::String& relativePath) const { return music.getChildFile (relativePath); }

    LogCapture log;
    std::vector<std::shared_ptr<FakeScanState>> scans;
    juce::StringArray calls;
    std::shared_ptr<juce::WaitableEvent> release;
};
} // namespace tonvik::test
