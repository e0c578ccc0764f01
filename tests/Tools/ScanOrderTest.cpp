/*
 * Scans the same two folders into two fresh libraries, once in each order, and expects text dumps
 * of both to be identical. The projects share one take and also name missing ones, so rows that
 * several projects refer to are compared too. Each pass has its own data folder, which the scan
 * fills and the Python script then dumps.
 */
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

/** The lines of `a` that `b` lacks, one per line: what a failed comparison shows. */
std::string linesMissingFrom (const std::string& a, const std::string& b)
{
    const auto lines = [] (const std::string& text)
    {
        juce::StringArray split;
        split.addLines (text);
        return split;
    };
    const auto other = lines (b);
    std::string missing;
    // Looks only at whether a line occurs, not how often or where. Dumps that differ just in the
    // order or number of equal lines are still unequal, but nothing is listed for them.
    for (const auto& line : lines (a))
        if (! other.contains (line))
            missing += line.toStdString() + "\n";
    return missing;
}

TEST (ScanOrder, LibrariesOfTheSameFoldersScannedInAnotherOrderDumpEqual)
{
    const auto music = juce::File (freshFolder ("order-music").string());
    const auto take = writeTake (music.getChildFile ("Takes/take.wav"));
    const auto one = music.getChildFile ("one"), two = music.getChildFile ("two");
    writeProjectWithTakes (one.getChildFile ("a.dawproject"), take, "Drums");
    writeProjectWithTakes (one.getChildFile ("b.dawproject"), take, "Bass");
    writeProjectWithTakes (two.getChildFile ("c.dawproject"), take, "Voice");
    writeDawProject (two.getChildFile ("d.dawproject"));

    std::vector<std::string> dumps;
    for (const auto& folders : { juce::StringArray { one.getFullPathName(), two.getFullPathName() },
                                 juce::StringArray { two.getFullPathName(), one.getFullPathName() } })
    {
        SCOPED_TRACE (folders.joinIntoString (" "));
        const auto data = juce::File (freshFolder ("order-data").string());
        // Has to live through the scan, which finds its library by this variable. At the end of
        // the pass the earlier value returns, so the second order starts without the first one's
        // rows.
        const OwnDataFolder own (data);
        const auto [output, exitCode] = runTool (TONVIK_SCAN, folders);
        ASSERT_EQ (exitCode, 0) << output;
        const auto [dump, dumped] = runTool ("python3", { TONVIK_DUMP_LIBRARY, data.getChildFile ("Tonvik/tonvik.db").getFullPathName() });
        ASSERT_EQ (dumped, 0) << dump;
        dumps.push_back (dump);
    }

    // The rows whose ids differ between the two orders are there to be compared.
    for (const auto* table : { "== projects (4 rows)", "== missing_sample_uses (3 rows)", "== samples (6 rows)" })
        EXPECT_NE (dumps[0].find (table), std::string::npos) << table << "\n" << dumps[0];
    // Guards the comparison itself: two empty dumps would be equal as well. The three missing uses
    // come from a, b and c, which each name one take that is gone.
    EXPECT_EQ (dumps[0].find ("== sqlite_"), std::string::npos) << "SQLite's own tables follow no scan";
    // Compared as a plain bool so that a failure prints the differing lines instead of both dumps
    // in full.
    EXPECT_TRUE (dumps[0] == dumps[1]) << "only in the first:\n" << linesMissingFrom (dumps[0], dumps[1])
                                       << "only in the second:\n" << linesMissingFrom (dumps[1], dumps[0]);
}
} // namespace
