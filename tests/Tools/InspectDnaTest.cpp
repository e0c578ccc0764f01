/*
 * Builds a small library database, runs the inspection's --dna mode on it and checks the figures
 * in the JSON it prints. The same database then serves for a run with a filter and for several
 * filters that must be refused, and a last run names a database that does not exist.
 */
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include "Core/Data/JsonReader.h"
#include "Library/Writing/ProjectWriter.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// The path doubles as the checksum, so projects with different paths also have different
// checksums. The time signature is 4/4 throughout.
Project project (std::string path, std::string format, std::string tempo)
{
    Project p;
    p.path = std::move (path);
    p.sourceFormat = std::move (format);
    p.sourceChecksum = p.path;
    p.tempo = std::move (tempo);
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    return p;
}

TEST (InspectDna, TheFiguresOfALibraryForAFilter)
{
    // The inner block closes the writing connection before the tool opens the same file from its
    // own run.
    const auto file = juce::File (freshFolder ("dna").string()).getChildFile ("tonvik.db");
    {
        TonvikDatabase db;
        ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
        ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
        for (const auto& p : { project ("/m/Tune/a.als", "ableton", "120"), project ("/m/Tune/b.als", "ableton", "124"),
                               project ("/m/x.rpp", "reaper", "90") })
        {
            // The writer returns its error as text, and an empty text means success.
            ProjectWriter::Result written;
            ASSERT_EQ (ProjectWriter::write (db, p, written), "");
        }
        // The three project paths lie below this folder, which is the single entry expected later
        // among the folder choices.
        ASSERT_TRUE (db.execute ("INSERT INTO import_folders (path, added_at, last_read_at) VALUES ('/m', 1, 1)"));
        ASSERT_TRUE (db.execute ("COMMIT"));
    }

    const auto [output, code] = inspect ({ "--dna", file.getFullPathName() });
    ASSERT_EQ (code, 0) << output;
    const auto read = readJson (output.data(), output.size());
    ASSERT_TRUE (read.value.has_value()) << read.error << "\n" << output;
    const auto& json = *read.value;
    EXPECT_EQ (jsonInteger (json.member ("projects")), 3);
    EXPECT_EQ (jsonInteger (json.member ("songs")), 2) << "the two Live sets of one folder are one song";
    const auto* tempo = json.member ("cards")->member ("tempo");
    // The figures count songs, not files: a.als and b.als share /m/Tune and make one song, x.rpp
    // is the second. That gives 2 tempos from three projects, and likewise 2 under the one time
    // signature.
    EXPECT_EQ (jsonInteger (tempo->member ("count")), 2);
    EXPECT_EQ (tempo->member ("spread")->kind, JsonValue::Kind::null);
    EXPECT_EQ (*jsonString (tempo->member ("trend")), "none");
    const auto& signatures = json.member ("distributions")->member ("timeSignatures")->items;
    ASSERT_EQ (signatures.size(), 1u);
    EXPECT_EQ (jsonInteger (signatures[0].member ("count")), 2);
    EXPECT_EQ (json.member ("devices")->member ("cards")->items.size(), 2u);
    const auto& folders = json.member ("choices")->member ("folders")->items;
    ASSERT_EQ (folders.size(), 1u);
    EXPECT_EQ (*jsonString (folders[0].member ("label")), "/m");
    EXPECT_EQ (json.member ("songYears")->items.size(), 2u);

    // A null year is accepted and sets no limit, so the one Reaper project remains.
    const auto [filtered, filteredCode] =
        inspect ({ "--dna", file.getFullPathName(), "--filter", R"({"daws":["reaper"],"fromYear":null})" });
    ASSERT_EQ (filteredCode, 0) << filtered;
    const auto reaper = readJson (filtered.data(), filtered.size());
    ASSERT_TRUE (reaper.value.has_value()) << filtered;
    EXPECT_EQ (jsonInteger (reaper.value->member ("songs")), 1);

    // Exit code 2 marks a filter that is refused: a list instead of an object, a plain text where
    // a list belongs, a year with a fraction, an unknown field, and JSON that breaks off.
    for (const char* bad : { "[]", R"({"daws":"reaper"})", R"({"toYear":2020.5})", R"({"colour":1})", "{" })
        EXPECT_EQ (inspect ({ "--dna", file.getFullPathName(), "--filter", bad }).second, 2) << bad;

    // A database that is not there gives 1, which keeps it apart from the 2 for a bad filter.
    const auto [missing, missingCode] = inspect ({ "--dna", file.getSiblingFile ("nowhere.db").getFullPathName() });
    EXPECT_EQ (missingCode, 1);
    EXPECT_EQ (missing, "") << "the error goes to the error stream";
}
} // namespace
} // namespace tonvik::test
