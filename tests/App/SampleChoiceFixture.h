#pragma once

#include "ControllerFixture.h"
#include "App/Project/SampleChoiceFeature.h"
#include "App/Scan/ScanFeature.h"

#include "Core/ArchiveFixtures.h"
#include "Core/AudioFixtures.h"
#include "UI/Project/SampleLocateBox.h"
#include "UI/Project/SamplesView.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tonvik::test
{
/** The controller on screen over a library of DAWproject files whose audio clips name files
    that are not there, read by the controller's own scan queue, with sample folders to find
    them in. */
struct SampleChoiceFixture : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        music = juce::File (freshFolder ("music").string());
        sampleFolder = juce::File (freshFolder ("samples").string());
        // Answered, so that no consent question covers the window after a read.
        lib.store ("usage_consent", "denied");
    }

    void TearDown() override
    {
        if (content != nullptr)
            content->removeFromDesktop();
        ControllerFixture::TearDown();
    }

    /** A DAWproject whose one track plays an external audio file from each path. */
    static juce::File writeProject (const juce::File& file, const std::vector<std::string>& audioPaths)
    {
        std::string clips;
        int time = 0;
        for (const auto& path : audioPaths)
        {
            clips += "<Clip time=\"" + std::to_string (time) + R"(" duration="4"><Audio duration="1" channels="1" sampleRate="44100">)"
                   + "<File path=\"" + path + "\" external=\"true\"/></Audio></Clip>";
            time += 4;
        }
        const auto xml = R"(<Project version="1.0"><Application name="Test" version="1"/>)"
                         R"(<Transport><Tempo id="tempo" unit="bpm" value="120"/>)"
                         R"(<TimeSignature id="sig" numerator="4" denominator="4"/></Transport>)"
                         R"(<Structure><Track id="t1" name="Drums"/></Structure>)"
                         R"(<Arrangement><Lanes timeUnit="beats"><Lanes track="t1"><Clips>)"
                         + clips + "</Clips></Lanes></Lanes></Arrangement></Project>";
        file.getParentDirectory().createDirectory();
        const auto zip = buildZip ({ { { "project.xml", bytesOf (xml) } } });
        file.replaceWithData (zip.data(), zip.size());
        return file;
    }

    /** A short mono WAV of that many frames (made with its folders). */
    static juce::File writeWav (const juce::File& file, std::uint32_t frames = 4410)
    {
        file.getParentDirectory().createDirectory();
        const auto bytes = pcmWav ({ 1, 1, 44100, 16 }, frames);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    void useSampleFolders (const juce::StringArray& folders) { lib.store ("sample_folders", folders.joinIntoString ("\n")); }

    /** The controller in a window of its own on the display. */
    MainContent& show()
    {
        auto& shown = make();
        shown.setSize (1280, 800);
        shown.addToDesktop (0);
        shown.setVisible (true);
        return shown;
    }

    /** Waits until the scan queue has read everything and every write has answered. */
    void waitForReading (int timeoutMs = 20000)
    {
        auto& scans = content->scanForTest().queue();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! scans.isReading() && scans.queued().empty(); }, timeoutMs));
        ASSERT_TRUE (waitUntilWritten (lib.library));
        pumpMessagesFor (20);
    }

    /** Reads the music folder through the controller; with `again` also unchanged files. */
    void readMusic (bool again = false)
    {
        content->startScan (music, again, false, {});
        waitForReading();
    }

    juce::String uidOf (const juce::File& project)
    {
        const auto found = query ("SELECT uid FROM projects WHERE path = '" + project.getFullPathName().toStdString() + "'");
        return found.empty() ? juce::String() : juce::String (found[0][0]);
    }

    /** Opens the project on its Samples tab, with the import dialog that an empty library
        offered at start out of the way. */
    void openSamples (const juce::File& project)
    {
        content->libraryViewForTest().importDialog().setVisible (false);
        content->openProject (uidOf (project));
        content->libraryViewForTest().projectDetail().selectTab (ProjectTabKind::Samples);
        pumpMessagesFor (20);
    }

    SamplesView& samplesView() { return content->libraryViewForTest().projectDetail().samplesView(); }

    static juce::String missingUid (const std::string& path) { return "missing:" + juce::String (path); }

    /** The shown row of that uid, or null. */
    const SampleRowView* shownRow (const juce::String& uid)
    {
        for (const auto& row : samplesView().shownRows())
            if (row.uid == uid)
                return &row;
        return nullptr;
    }

    /** The shown row of the file name, or null. */
    const SampleRowView* rowNamed (const juce::String& name)
    {
        for (const auto& row : samplesView().shownRows())
            if (row.name == name)
                return &row;
        return nullptr;
    }

    /** Opens the locate box and waits until its search answered. */
    SampleLocateBox* locate (const juce::String& uid)
    {
        content->sampleChoicesForTest().locateSample (uid);
        auto* box = content->sampleChoicesForTest().locateBoxForTest();
        if (box != nullptr)
        {
            EXPECT_TRUE (pumpMessagesUntil ([&] { return ! content->sampleChoicesForTest().locateSearchRunningForTest() || ! box->view().searching; }));
        }
        pumpMessagesFor (20);
        return content->sampleChoicesForTest().locateBoxForTest();
    }

    /** Every row of a query on the library's reader, columns as texts ("NULL" for null). */
    std::vector<std::vector<std::string>> query (const std::string& sql)
    {
        std::vector<std::vector<std::string>> rows;
        TonvikDatabase::Statement statement (lib.library.reader(), juce::String::fromUTF8 (sql.c_str()));
        EXPECT_NE (statement.stmt, nullptr) << sql;
        while (statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW)
        {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count (statement.stmt); ++column)
            {
                const auto* value = (const char*) sqlite3_column_text (statement.stmt, column);
                row.emplace_back (value != nullptr ? value : "NULL");
            }
            rows.push_back (std::move (row));
        }
        return rows;
    }

    /** Changes the library behind the controller's back, through its writer. */
    void change (const std::string& sql)
    {
        bool done = false, ok = false;
        lib.library.writeQueue()->post ([sql] (TonvikDatabase& writer) { return writer.execute (sql) ? juce::String() : writer.lastError; },
                                        [&] (bool success, const juce::String&) { done = true; ok = success; },
                                        WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));
        ASSERT_TRUE (ok) << sql;
    }

    /** Changes the stored missing samples, which the library otherwise only inserts and deletes. */
    void changeMissing (const std::string& sql)
    {
        change ("DROP TRIGGER missing_samples_bu; " + sql + "; CREATE TRIGGER missing_samples_bu BEFORE UPDATE ON missing_samples "
                "BEGIN SELECT RAISE (ABORT, 'missing_samples is insert-and-delete only'); END;");
    }

    /** The stored choices as "lookup path | chosen path | rule | action id", by id. */
    std::vector<std::string> storedChoices()
    {
        std::vector<std::string> choices;
        for (const auto& row : query ("SELECT lookup_path, chosen_path, rule, action_id FROM user_sample_choices ORDER BY id"))
            choices.push_back (row[0] + " | " + row[1] + " | " + row[2] + " | " + row[3]);
        return choices;
    }

    juce::File music, sampleFolder;
};
} // namespace tonvik::test
