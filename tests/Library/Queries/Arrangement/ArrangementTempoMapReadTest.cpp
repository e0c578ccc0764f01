/*
 * Stores one project with two tempo changes in a fresh database and checks what
 * readArrangementTempoMap returns, fills and reports for it. The fixture inserts the rows before
 * each test; the tests then vary the calculation record or drop tables. Three results are told
 * apart: the returned error text, the list of changes, and the flag that says whether they come
 * from the current calculation.
 */
#include "Library/Queries/Arrangement/ArrangementTempoMapRead.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace TonvikQueries
{
namespace
{
    struct StoredTempo : ::testing::Test
    {
        void SetUp() override
        {
            const auto folder = juce::File (tonvik::test::freshFolder ("tempo").string());
            ASSERT_TRUE (db.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer)) << db.lastError;
            exec ("INSERT INTO projects (uid, path, available, source_format, source_checksum, source_modified, source_size, "
                  "tempo_automated, time_sig_automated, imported_at, import_findings) "
                  "VALUES ('u1', '/music/a.rpp', 1, 'reaper', 'c', 1, 1, 1, 0, 1, '[]')");
            // Taken directly after the project insert, because the inserts below can change the
            // last row id.
            project = db.lastInsertRowId();
            const auto id = std::to_string (project);
            exec ("INSERT INTO project_tempo_changes VALUES (" + id + ", 0, '0', 'tempo', '120', 'jump', NULL, NULL, 'reaper')");
            exec ("INSERT INTO project_tempo_changes VALUES (" + id + ", 1, '8', 'tempo', '90', 'ramp', NULL, NULL, 'reaper')");
        }

        // A failed ASSERT leaves only this helper; the calling code goes on with the failure
        // recorded.
        void exec (const std::string& sql) { ASSERT_TRUE (db.execute (sql)) << db.lastError; }

        // Replacing lets one test record version 2 and then version 3 for the same project.
        void recordCourse (int version)
        {
            exec ("INSERT OR REPLACE INTO project_calcs VALUES (" + std::to_string (project) + ", 'tempo-verlauf', "
                  + std::to_string (version) + ", 1)");
        }

        TonvikDatabase db;
        std::int64_t project = 0;
    };

    TEST_F (StoredTempo, ChangesCountOnlyFromTheCurrentCalculation)
    {
        struct Case
        {
            const char* what;
            std::optional<int> version;
            bool current;
        };
        // The unrecorded case must come first, since nothing removes a record between the passes.
        const Case cases[] = { { "not recorded", std::nullopt, false }, { "older", 2, false }, { "current", 3, true } };
        for (const auto& c : cases)
        {
            if (c.version)
                recordCourse (*c.version);
            // Five leftover entries and the opposite flag make a read that leaves its outputs
            // untouched fail.
            std::vector<tonvik::TempoChange> changes (5);
            bool current = ! c.current;
            EXPECT_EQ (readArrangementTempoMap (db, project, changes, current), "") << c.what;
            EXPECT_EQ (current, c.current) << c.what;
            ASSERT_EQ (changes.size(), 2u) << c.what;
            EXPECT_EQ (changes[1].tempo, "90");
            EXPECT_EQ (changes[1].form, "ramp");
        }

        // Another project's record says nothing about this one.
        std::vector<tonvik::TempoChange> changes;
        bool current = true;
        EXPECT_EQ (readArrangementTempoMap (db, project + 1, changes, current), "");
        EXPECT_FALSE (current);
        EXPECT_TRUE (changes.empty());
    }

    TEST_F (StoredTempo, FailedReadsSayWhy)
    {
        recordCourse (3);
        exec ("DROP TABLE project_calcs");
        std::vector<tonvik::TempoChange> changes;
        bool current = true;
        auto error = readArrangementTempoMap (db, project, changes, current);
        EXPECT_TRUE (error.contains ("project_calcs")) << error;
        EXPECT_FALSE (current);
        EXPECT_EQ (changes.size(), 2u) << "the changes read stay";

        // The list still holds the two changes of the read before, so finding it empty shows that
        // a failed read clears it.
        exec ("DROP TABLE project_tempo_changes");
        error = readArrangementTempoMap (db, project, changes, current);
        EXPECT_TRUE (error.contains ("project_tempo_changes")) << error;
        EXPECT_TRUE (changes.empty());
    }
} // namespace
} // namespace TonvikQueries
