// A session with a course of meter changes, scanned, exported to each DAW format and scanned
// back through the tools, as a user would.
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Database/StatementBind.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace tonvik::test;

struct Meter
{
    // In beats, from the library's rows, the inspect summary or the tree's points, so that courses
    // from all three can be compared with each other.
    double time = 0;
    int numerator = 0;
    int denominator = 0;
};

// Prints a course in failure messages: changes of { 0, 4, 4 } and { 16, 3, 4 } come out as "0:4/4
// 16:3/4 ".
std::ostream& operator<< (std::ostream& out, const std::vector<Meter>& meters)
{
    for (const auto& m : meters)
        out << m.time << ":" << m.numerator << "/" << m.denominator << " ";
    return out;
}

/** Times within 1/100 beat, meters equal. */
bool sameCourse (const std::vector<Meter>& a, const std::vector<Meter>& b)
{
    // Comparing the sizes first lets the loop index `b` by the positions of `a`, and makes a lost
    // or added change a difference. Two empty courses are equal, so a caller has to make sure that
    // there is a course at all.
    if (a.size() != b.size())
        return false;
    // Changes are paired by position, so both sides must be in order of time. A change at beat 16
    // that returns at 16.004 still matches, one at 16.02 does not; 6/8 never matches 3/4.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i].time - b[i].time) > 0.01 || a[i].numerator != b[i].numerator || a[i].denominator != b[i].denominator)
            return false;
    return true;
}

std::string textOf (const tonvik::JsonValue* value)
{
    // A null from jsonString becomes an empty text, which is harmless in a comparison. std::stod
    // throws on an empty text, so a signature change has to carry its time as a string.
    const auto* text = tonvik::jsonString (value);
    return text != nullptr ? *text : std::string();
}

juce::File libraryFile()
{
    // The reader in storedBelow and the export tool both get the library from here, so they work
    // on the one the scans filled.
    return TonvikPaths().dataFolder.getChildFile ("tonvik.db");
}

struct Stored
{
    std::string uid;
    std::vector<Meter> meters;
    // Counts the rows of any kind other than "signature".
    int tempoRows = 0;
};

/** The library row of the one project scanned from below `folder`, with its signature rows in order. */
std::optional<Stored> storedBelow (const juce::File& folder)
{
    TonvikDatabase reader;
    // A library that does not open and a folder without a project both answer nullopt; the test
    // asserts on the result before using it.
    if (! reader.open (libraryFile(), TonvikDatabase::Role::Reader))
        return std::nullopt;
    // Compares the start of the path literally. LIKE would take an underscore or percent sign in a
    // folder's name as a wildcard.
    TonvikDatabase::Statement project (reader, "SELECT id, uid FROM projects WHERE substr (path, 1, length (?1)) = ?1");
    // The closing slash keeps out folders whose names merely begin alike: "/t/music/" matches
    // "/t/music/a.ptx" but not "/t/music2/a.ptx".
    StatementBind::text (project.stmt, 1, folder.getFullPathName() + "/");
    if (sqlite3_step (project.stmt) != SQLITE_ROW)
        return std::nullopt;
    Stored stored;
    const auto id = sqlite3_column_int64 (project.stmt, 0);
    // Copied into the string before the next sqlite3_step, which invalidates the pointer to the
    // column's text.
    stored.uid = reinterpret_cast<const char*> (sqlite3_column_text (project.stmt, 1));
    // A second row would make it arbitrary which project is compared, so it counts as a failure,
    // though reading goes on with the first.
    EXPECT_NE (sqlite3_step (project.stmt), SQLITE_ROW) << "one project below " << folder.getFullPathName();

    // The order by position is what lets sameCourse pair the changes by index.
    TonvikDatabase::Statement changes (reader, "SELECT kind, time, numerator, denominator FROM project_tempo_changes "
                                               "WHERE project_id = ?1 ORDER BY position");
    sqlite3_bind_int64 (changes.stmt, 1, id);
    while (sqlite3_step (changes.stmt) == SQLITE_ROW)
    {
        if (std::string (reinterpret_cast<const char*> (sqlite3_column_text (changes.stmt, 0))) != "signature")
        {
            ++stored.tempoRows;
            continue;
        }
        // The time is fetched as text and parsed here, while the two meter numbers are fetched as
        // integers.
        stored.meters.push_back ({ std::stod (reinterpret_cast<const char*> (sqlite3_column_text (changes.stmt, 1))),
                                   sqlite3_column_int (changes.stmt, 2), sqlite3_column_int (changes.stmt, 3) });
    }
    return stored;
}

void scan (const juce::File& folder)
{
    // The assertion leaves only this helper, not the test that called it. After a failed scan the
    // test goes on to storedBelow and stops there if no project was stored.
    const auto [output, exitCode] = runTool (TONVIK_SCAN, { folder.getFullPathName() });
    ASSERT_EQ (exitCode, 0) << output;
}

/** The one project file or bundle the export wrote below `folder`. */
juce::File exportedProject (const juce::File& folder)
{
    // Directories are searched for as well because a .logicx project may be a bundle, which is a
    // folder. The first match is returned, so each export needs a target folder of its own;
    // without a match the empty File answers false to exists().
    for (const auto* pattern : { "*.dawproject", "*.rpp", "*.als", "*.logicx" })
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, pattern, juce::File::findFilesAndDirectories))
            return entry.getFile();
    return {};
}

struct Inspected
{
    // The signature changes from the tool's JSON line, kept apart from those of its XML tree so
    // that the test can hold one against the other.
    std::vector<Meter> summary;
    std::vector<Meter> tree;
    std::string findings;
};

Inspected inspected (const juce::File& project)
{
    // Runs the inspect tool twice, once for the JSON line and once for the tree. Failures are
    // recorded without a fatal assertion, which a function returning a value cannot use, and
    // whatever was read up to then is returned.
    Inspected read;
    const auto [line, code] = inspect ({ project.getFullPathName() });
    EXPECT_EQ (code, 0) << line;
    auto json = tonvik::readJson (line.data(), line.size());
    if (! json.value)
    {
        ADD_FAILURE() << json.error << ": " << line;
        return read;
    }
    // Without this member the summary stays empty, and the comparison with the library's course
    // then reports the difference. Changes of other kinds are passed over; a missing numerator or
    // denominator becomes 0.
    if (const auto* changes = json.value->member ("tempoChanges"))
        for (const auto& change : changes->items)
            if (textOf (change.member ("kind")) == "signature")
                read.summary.push_back ({ std::stod (textOf (change.member ("time"))),
                                          static_cast<int> (tonvik::jsonInteger (change.member ("numerator")).value_or (0)),
                                          static_cast<int> (tonvik::jsonInteger (change.member ("denominator")).value_or (0)) });
    if (const auto* findings = json.value->member ("findings"))
        for (const auto& finding : findings->items)
            read.findings += textOf (finding.member ("code")) + " ";

    const auto [treeText, treeCode] = inspect ({ "--tree", project.getFullPathName() });
    EXPECT_EQ (treeCode, 0);
    // Drops whatever the tool printed before the first "<". Output without any "<" leaves an empty
    // text, which does not parse and is reported below as a missing tree.
    const auto tree = juce::parseXML (juce::String (treeText).fromFirstOccurrenceOf ("<", true, false));
    if (tree == nullptr)
    {
        ADD_FAILURE() << "no tree: " << treeText;
        return read;
    }
    // Only points under Arrangement, TimeSignatureAutomation and TimeSignaturePoint, nested in
    // this order, are collected. An attribute that is absent reads as 0.
    for (auto* automation : tree->getChildWithTagNameIterator ("Arrangement"))
        for (auto* points : automation->getChildWithTagNameIterator ("TimeSignatureAutomation"))
            for (auto* point : points->getChildWithTagNameIterator ("TimeSignaturePoint"))
                read.tree.push_back ({ point->getDoubleAttribute ("time"), point->getIntAttribute ("numerator"),
                                       point->getIntAttribute ("denominator") });
    return read;
}
} // namespace

// Scans the session, then for each format exports it by its uid, scans the export and inspects it.
// The comparisons form a chain: source to library row, library row to summary, summary to tree.
TEST (MeterRoundTrip, ASessionsMeterCourseComesBackFromEveryDawExport)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto session = juce::File ((fixtures / "skirsdeda-TempoTimeKeySig.ptx").string());
    if (! session.existsAsFile())
        GTEST_SKIP() << "the TempoTimeKeySig session is not on this machine";
    const auto home = juce::File (freshFolder ("meters").string());
    const auto music = home.getChildFile ("music");
    ASSERT_TRUE (music.createDirectory());
    ASSERT_TRUE (session.copyFileTo (music.getChildFile (session.getFileName())));
    scan (music);
    const auto source = storedBelow (music);
    ASSERT_TRUE (source);
    // With an empty course on both sides the comparisons below would pass without proving
    // anything, and a single meter would hold no change.
    ASSERT_GT (source->meters.size(), 1u) << "the session's meter course reaches the library";

    // A REAPER project's tree only marks that its meter changes; the scan takes the course from
    // the document, so the marker is dropped and counted and the tree holds no points. REAPER
    // states meters on tempo points and Live each jump as two points, so their tempo rows differ.
    const struct
    {
        // Serves both as the export tool's format argument and as the ending of the target folder,
        // such as "out-reaper".
        const char* format;
        bool treeHoldsCourse;
        bool keepsTempoPoints;
    } roads[] = { { "dawproject", true, true }, { "reaper", false, false }, { "ableton", true, false }, { "logic", true, true } };
    for (const auto& [format, treeHoldsCourse, keepsTempoPoints] : roads)
    {
        SCOPED_TRACE (format);
        const auto target = home.getChildFile (juce::String ("out-") + format);
        ASSERT_TRUE (target.createDirectory());
        const auto [written, code] = runTool (TONVIK_EXPORT, { libraryFile().getFullPathName(), source->uid, format,
                                                               target.getFullPathName(), "--no-samples" });
        ASSERT_EQ (code, 0) << written;
        const auto project = exportedProject (target);
        ASSERT_TRUE (project.exists()) << written;

        // This goes into the same library as the session. The source's row was read before the
        // loop, and the returned project is told apart by its folder.
        scan (target);
        const auto back = storedBelow (target);
        ASSERT_TRUE (back);
        EXPECT_TRUE (sameCourse (back->meters, source->meters)) << "back: " << back->meters << "\nsource: " << source->meters;
        if (keepsTempoPoints)
        {
            EXPECT_EQ (back->tempoRows, source->tempoRows);
        }

        const auto read = inspected (project);
        EXPECT_TRUE (sameCourse (read.summary, back->meters)) << "summary: " << read.summary;
        if (! treeHoldsCourse)
            continue;
        EXPECT_TRUE (sameCourse (read.summary, read.tree)) << "summary: " << read.summary << "\ntree: " << read.tree;
        EXPECT_EQ (read.findings.find ("dawproject_teil_ausgelassen"), std::string::npos) << read.findings;
    }
}
