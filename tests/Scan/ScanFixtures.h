#pragma once

#include "Core/ArchiveFixtures.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikLog.h"
#include "Scan/Walk/FolderScan.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace tonvik::test
{
/** The project.xml of a small DAWproject: one notes track named `trackName`. */
inline std::string smallProjectXml (const std::string& trackName)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<Project version="1.0"><Application name="Tonvik Test" version="1.0"/>)"
           R"(<Transport><Tempo unit="bpm" value="120" id="t0"/><TimeSignature numerator="4" denominator="4" id="t1"/></Transport>)"
           R"(<Structure><Track contentType="notes" id="tr1" name=")"
           + trackName + R"("><Channel role="regular" id="ch1"/></Track></Structure>)"
           R"(<Arrangement id="a1"><Lanes timeUnit="beats" id="l0"/></Arrangement></Project>)";
}

/** Writes a readable DAWproject archive (creating its folders) and returns it. */
inline juce::File writeDawProject (const juce::File& file, const std::string& trackName = "Keys")
{
    file.getParentDirectory().createDirectory();
    const auto zip = buildZip ({ { { "project.xml", bytesOf (smallProjectXml (trackName)) } } });
    file.replaceWithData (zip.data(), zip.size());
    return file;
}

/** The flags and the explicit file list of one test scan. */
struct ScanOptions
{
    bool readUnchanged = false;
    bool restoreRemoved = false;
    std::vector<juce::File> files {};
};

/** A library in a fresh data folder, with the real log installed, and a music folder. */
class ScanLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        paths = std::make_unique<TonvikPaths> (juce::File (freshFolder ("data").string()).getChildFile ("Tonvik"));
        log = std::make_unique<TonvikLog> (*paths);
        juce::Logger::setCurrentLogger (log.get());
        library = std::make_unique<TonvikLibrary> (*paths);
        ASSERT_EQ (library->open(), "");
        music = juce::File (freshFolder ("music").string());
    }

    void TearDown() override
    {
        library.reset();
        juce::Logger::setCurrentLogger (nullptr);
        log.reset();
    }

    /** Runs one scan to its very end (thread and every job) and gives its last snapshot. */
    FolderScan::Progress scan (const juce::File& root, const ScanOptions& options = ScanOptions())
    {
        FolderScan folderScan (root, library->databaseFile(), *library->writeQueue(), options.readUnchanged,
                               options.restoreRemoved, {}, options.files, {});
        folderScan.start();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().finished; }, 30000));
        return folderScan.progress();
    }

    /** Runs a write job through the library's queue and waits for its answer. */
    void writeNow (WriteQueue::Job job)
    {
        bool answered = false, succeeded = false;
        library->writeQueue()->post (std::move (job), [&] (bool ok, const juce::String&) { answered = true; succeeded = ok; },
                                     WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answered; }));
        ASSERT_TRUE (succeeded);
    }

    /** The first column of the first row on the library's reader; -1 when there is none. */
    long long number (const std::string& sql)
    {
        TonvikDatabase::Statement statement (library->reader(), sql);
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64 (statement.stmt, 0);
    }

    std::string text (const std::string& sql)
    {
        TonvikDatabase::Statement statement (library->reader(), sql);
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
            return "(none)";
        const auto* value = sqlite3_column_text (statement.stmt, 0);
        return value != nullptr ? reinterpret_cast<const char*> (value) : "(null)";
    }

    long long availableOf (const juce::File& file)
    {
        return number ("SELECT available FROM projects WHERE path = '" + file.getFullPathName().toStdString() + "'");
    }

    juce::String logText() const { return log->file().loadFileAsString(); }

    int logCount (const juce::String& part) const
    {
        const auto text = logText();
        int count = 0;
        for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    }

    std::unique_ptr<TonvikPaths> paths;
    std::unique_ptr<TonvikLog> log;
    std::unique_ptr<TonvikLibrary> library;
    juce::File music;
};
} // namespace tonvik::test
