/*
 * Runs the inspect tool's --export-plan mode on two libraries, one built by a Python fixture
 * script and one filled by the scan tool from a Live set, and checks the JSON plan it prints. Each
 * test first creates the database, then learns a project's uid, from the script's printed lines or
 * from the projects table, and only then asks for a plan. The plan's noteCount is compared with
 * the sounding notes summed from the --library output, so the two modes must agree. Requests the
 * tool refuses are checked by exit code alone.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

namespace
{
using namespace tonvik::test;

// A helper that returns a value cannot use ASSERT, so output that does not parse is recorded as a
// failure and an empty value is returned. The message quotes at most the first 400 characters of
// the output.
tonvik::JsonValue jsonOf (const std::string& output)
{
    auto read = tonvik::readJson (output.data(), output.size());
    EXPECT_TRUE (read.value) << read.error << ": " << output.substr (0, 400);
    return read.value ? std::move (*read.value) : tonvik::JsonValue();
}

// A field that gives no integer becomes -1, so a missing count shows up as a mismatch and cannot
// pass for 0.
std::int64_t integer (const tonvik::JsonValue& json, const char* name)
{
    return tonvik::jsonInteger (json.member (name)).value_or (-1);
}

/** The sounding notes the page query holds for the project's arrangement and scene clips. */
std::int64_t soundingNotesOf (const juce::File& library, const juce::String& uid)
{
    const auto [output, code] = inspect ({ "--library", library.getFullPathName(), uid });
    EXPECT_EQ (code, 0) << output;
    const auto json = jsonOf (output);
    std::int64_t notes = 0;
    // Arrangement and scene clips are separate lists, and the total has to cover both. A clip
    // whose value is no integer adds 0, so 4, null and 2 make 6.
    for (const auto* list : { json.member ("clips"), json.member ("sceneClips") })
        for (const auto& clip : list->items)
            notes += tonvik::jsonInteger (clip.member ("soundingNotes")->member ("value")).value_or (0);
    return notes;
}

TEST (InspectExportPlan, TheFixtureLibrarysProjectsAsTheExportPlansThem)
{
    if (! juce::File ("/usr/bin/python3").existsAsFile())
        GTEST_SKIP() << "the fixture library script needs python3";
    const auto folder = juce::File (freshFolder ("view-library").string());
    const auto [made, madeCode] = runTool ("/usr/bin/python3", { TONVIK_VIEW_LIBRARY_SCRIPT, "--scan", TONVIK_SCAN,
                                                                 folder.getFullPathName() });
    ASSERT_EQ (madeCode, 0) << made;
    std::map<juce::String, juce::String> uids;
    // Each line is a project key, a tab and the uid, so "P1/P1", tab, "abc" is stored as
    // uids["P1/P1"] = "abc". A line without a tab becomes a key with an empty uid.
    for (const auto& line : juce::StringArray::fromLines (juce::String (made)))
        uids[line.upToFirstOccurrenceOf ("\t", false, false)] = line.fromFirstOccurrenceOf ("\t", false, false);
    const auto library = folder.getChildFile ("data/Tonvik/tonvik.db").getFullPathName();

    {
        const auto [output, code] = inspect ({ "--export-plan", library, uids["P1/P1"] });
        ASSERT_EQ (code, 0) << output;
        const auto plan = jsonOf (output);
        EXPECT_EQ (tonvik::jsonBool (plan.member ("stopped")), false);
        EXPECT_EQ (integer (plan, "trackCount"), 8);
        EXPECT_EQ (integer (plan, "noteCount"), 30);
        EXPECT_EQ (integer (plan, "noteCount"), soundingNotesOf (library, uids["P1/P1"]));
        EXPECT_EQ (plan.member ("markers")->items.size(), 5u) << "three of the project and one per scene";
        const auto& piano = plan.member ("tracks")->items.at (3);
        EXPECT_EQ (*tonvik::jsonString (piano.member ("name")), "Piano");
        EXPECT_EQ (*tonvik::jsonString (piano.member ("parent")), "keys");
        EXPECT_EQ (integer (piano, "noteCount"), 4);
        EXPECT_EQ (piano.member ("notes")->items.size(), 4u);
        EXPECT_EQ (piano.member ("midiSections")->items.size(), 1u);
    }

    // A plan that is not stopped has a null reason here. The base tempo is checked for stopped
    // plans too: one can stop and still report 124.
    struct Case
    {
        const char* project;
        const char* switches;
        bool stopped;
        const char* reason;
        double baseTempo;
    };
    // The same project appears under different switches to show what a single character changes.
    // NoTempo stops with 1100 and goes through with 1110; Dub stops both times, but going from
    // 1100 to 0100 changes the reason and takes the base tempo from 124 to 0.
    const Case cases[] = {
        { "NoTempo/NoTempo", "1100", true, "Tempo or time signature is missing, invalid or changes", 0 },
        { "NoTempo/NoTempo", "1110", false, nullptr, 0 },
        { "Dub/Dub Techno 2", "1100", true, "Tempo changes are not known for this project", 124 },
        { "Dub/Dub Techno 2", "0100", true, "Tempo or time signature is missing, invalid or changes", 0 },
        { "Odd/Waltz", "1100", false, nullptr, 120 },
    };
    for (const auto& c : cases)
    {
        const auto [output, code] = inspect ({ "--export-plan", library, uids[c.project], "--switches", c.switches });
        ASSERT_EQ (code, 0) << c.project << " " << c.switches << ": " << output;
        const auto plan = jsonOf (output);
        EXPECT_EQ (tonvik::jsonBool (plan.member ("stopped")), c.stopped) << c.project << " " << c.switches;
        const auto* reason = tonvik::jsonString (plan.member ("stopReason"));
        // A null reason on either side is turned into an empty text, so a plan that gives a reason
        // without being expected to fails here.
        EXPECT_EQ (reason != nullptr ? *reason : std::string(), c.reason != nullptr ? c.reason : "") << c.project;
        EXPECT_EQ (tonvik::jsonNumber (plan.member ("baseTempo")), c.baseTempo) << c.project << " " << c.switches;
    }

    // The exit codes tell two kinds of refusal apart: 1 for a uid the library does not hold, 2 for
    // a switches argument that is too short ("11") or has a digit other than 0 and 1 ("1120").
    EXPECT_EQ (inspect ({ "--export-plan", library, "no-such-uid" }).second, 1);
    EXPECT_EQ (inspect ({ "--export-plan", library, uids["P1/P1"], "--switches", "11" }).second, 2);
    EXPECT_EQ (inspect ({ "--export-plan", library, uids["P1/P1"], "--switches", "1120" }).second, 2);
}

TEST (InspectExportPlan, ALiveSetStoredByTheScanTool)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "ableton-als");
    const auto music = juce::File (freshFolder ("music").string());
    const auto set = music.getChildFile ("example-120.als");
    ASSERT_TRUE (juce::File ((fixtures / "dawtool-example-120.als").string()).copyFileTo (set));
    const auto [scanned, scanCode] = runTool (TONVIK_SCAN, { music.getFullPathName() });
    ASSERT_EQ (scanCode, 0) << scanned;

    // The scan tool was given only the music folder, so the database is looked for where
    // TonvikPaths points in this process. Both processes must arrive at the same data folder.
    const auto library = TonvikPaths().dataFolder.getChildFile ("tonvik.db");
    juce::String uid;
    {
        TonvikDatabase reader;
        ASSERT_TRUE (reader.open (library, TonvikDatabase::Role::Reader)) << reader.lastError;
        // The query names no project and takes the first row, which fits a library that holds just
        // the one set copied above.
        TonvikDatabase::Statement stored (reader, "SELECT uid FROM projects");
        ASSERT_EQ (sqlite3_step (stored.stmt), SQLITE_ROW);
        // SQLite's text pointer is valid only while the statement stays on this row, so the uid is
        // copied into a string that outlives the block.
        uid = juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (stored.stmt, 0)));
    }

    const auto [output, code] = inspect ({ "--export-plan", library.getFullPathName(), uid });
    ASSERT_EQ (code, 0) << output;
    const auto plan = jsonOf (output);
    EXPECT_EQ (tonvik::jsonBool (plan.member ("stopped")), false);
    EXPECT_EQ (integer (plan, "trackCount"), 2) << "the audio track and the main track";
    EXPECT_EQ (integer (plan, "noteCount"), soundingNotesOf (library, uid));
    EXPECT_EQ (tonvik::jsonNumber (plan.member ("baseTempo")), 120);
    EXPECT_EQ (plan.member ("markers")->items.size(), 15u);
    EXPECT_EQ (tonvik::jsonBool (plan.member ("signatureAutomated")), true);
    EXPECT_EQ (integer (plan, "tempoChanges"), 2);
}
} // namespace
