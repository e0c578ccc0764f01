#include "Core/JsonReader.h"
#include "Core/JsonValue.h"
#include "Library/TonvikDatabase.h"
#include "Library/TonvikPaths.h"
#include "Support/LiveBinaryWriter.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
using namespace tonvik::test;

TEST (InspectAbletonBinary, AnOldBinarySetIsReadAndStored)
{
    const auto folder = freshFolder ("old-live");
    const auto file = folder / "Old Song.als";
    writeBytes (file, livebinary::midiSong (false, 1, 2, 2));

    const auto [output, exitCode] = inspect ({ juce::String (file.string()) });
    ASSERT_EQ (exitCode, 0) << output;
    const auto line = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (line.value) << line.error << ": " << output;
    EXPECT_EQ (*tonvik::jsonString (line.value->member ("format")), "ableton");
    EXPECT_EQ (tonvik::jsonInteger (line.value->member ("notes")), 4);

    const auto [tree, treeExit] = inspect ({ "--tree", juce::String (file.string()) });
    EXPECT_EQ (treeExit, 0);
    EXPECT_NE (tree.find ("name=\"Track 1\""), std::string::npos) << tree;
    EXPECT_NE (tree.find ("contentType=\"notes\""), std::string::npos) << tree;

    const auto [scanned, scanExit] = runTool (TONVIK_SCAN, { juce::String (folder.string()) });
    EXPECT_EQ (scanExit, 0) << scanned;
    TonvikDatabase reader;
    ASSERT_TRUE (reader.open (TonvikPaths().dataFolder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Reader)) << reader.lastError;
    TonvikDatabase::Statement stored (reader, "SELECT source_format FROM projects WHERE path = ?");
    sqlite3_bind_text (stored.stmt, 1, file.string().c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ (sqlite3_step (stored.stmt), SQLITE_ROW) << scanned;
    EXPECT_STREQ (reinterpret_cast<const char*> (sqlite3_column_text (stored.stmt, 0)), "ableton");
}
} // namespace
