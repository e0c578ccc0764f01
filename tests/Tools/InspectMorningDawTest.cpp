/*
 * Drives the built inspection tool as a separate process on two small tracker songs written as
 * JSON and compares what it prints. A plain run gives one JSON object that sums up the project; a
 * run with --tree gives XML, which is parsed and followed down to single notes. The first song has
 * values whose conversion from rows to beats shows in the numbers, the second has texts and leaves
 * out its tempo. Exit code and parsing are asserted first, because the later checks read through
 * the results.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

// One 16-row pattern is played twice at 4 rows per beat. Its note sits on row 3, half a row late
// (32768 of 65536), and its length of 512 comes out as two rows.
const char* const trackerSong =
    R"({"format":"mdproject","version":4,"songs":[{"bpm":128,"title":"Untitled","lpb":4,"track_ids":[10,11],)"
    R"("patterns":[{"rows":16,"cells":[{"t":0,"r":3,"note":62,"tm":[[0,32768,512,100]]}]}],"order":[0,0],)"
    R"("track_mix":[{"name":"Lead","gain":0.5,"pan":-1,"color":4278190335}],"markers":[{"start":8,"name":"B"}]}]})";

TEST (InspectMorningDaw, ATrackerSongAsTheScanReadsIt)
{
    const auto file = freshFolder ("morningdaw") / "Song.mdproject";
    writeText (file, trackerSong);

    const auto [output, exitCode] = inspect ({ file.string() });
    ASSERT_EQ (exitCode, 0);
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    const auto& line = *read.value;
    EXPECT_EQ (*tonvik::jsonString (line.member ("format")), "morningdaw");
    EXPECT_EQ (*tonvik::jsonString (line.member ("tempo")), "128");
    // The title "Untitled" is expected as null, just like the fields this song lacks, so a
    // placeholder does not pass for a name.
    for (const auto* none : { "timeSignature", "title", "artist", "comment" })
        EXPECT_EQ (line.member (none)->kind, tonvik::JsonValue::Kind::null) << none;
    const auto& findings = line.member ("findings")->items;
    ASSERT_EQ (findings.size(), 1u);
    EXPECT_EQ (*tonvik::jsonString (findings[0].member ("code")), "md_taktart_unbekannt");
    EXPECT_EQ (*tonvik::jsonString (findings[0].member ("detail")), "1");
    EXPECT_EQ (tonvik::jsonInteger (findings[0].member ("count")), 1);

    const auto [tree, treeExit] = inspect ({ "--tree", file.string() });
    ASSERT_EQ (treeExit, 0);
    const auto xml = juce::parseXML (tree);
    ASSERT_NE (xml, nullptr);
    const auto* application = xml->getChildByName ("Application");
    EXPECT_EQ (application->getStringAttribute ("name"), "MorningDAW");
    // getStringAttribute gives an empty string for an absent attribute too, so this check is what
    // proves that an empty version was written.
    EXPECT_TRUE (application->hasAttribute ("version"));
    EXPECT_EQ (application->getStringAttribute ("version"), "");
    const auto* track = xml->getChildByName ("Structure")->getChildByName ("Track");
    EXPECT_EQ (track->getStringAttribute ("id"), "md_track_0");
    EXPECT_EQ (track->getStringAttribute ("contentType"), "notes");
    EXPECT_EQ (track->getStringAttribute ("name"), "Lead");
    // 4278190335 is 0xFF0000FF. Red is taken from the lowest byte, which gives ff0000 and not
    // 0000ff.
    EXPECT_EQ (track->getStringAttribute ("color"), "#ff0000");
    const auto* channel = track->getChildByName ("Channel");
    ASSERT_EQ (channel->getNumChildElements(), 2);
    EXPECT_EQ (channel->getChildElement (0)->getTagName(), "Pan");
    // Pan -1 lands at 0, the lower end of the written scale, while the gain of 0.5 below passes
    // unchanged.
    EXPECT_EQ (channel->getChildElement (0)->getStringAttribute ("value"), "0");
    EXPECT_EQ (channel->getChildElement (1)->getTagName(), "Volume");
    EXPECT_EQ (channel->getChildElement (1)->getStringAttribute ("value"), "0.5");
    const auto* arrangement = xml->getChildByName ("Arrangement");
    const auto* clip = arrangement->getChildByName ("Lanes")->getChildByName ("Clips")->getChildByName ("Clip");
    EXPECT_EQ (clip->getStringAttribute ("time"), "0");
    // The clip ends with its last note, 4.875 + 0.5 = 5.375 beats, although two full patterns
    // would fill 8.
    EXPECT_EQ (clip->getStringAttribute ("duration"), "5.375");
    const auto* notes = clip->getChildByName ("Notes");
    ASSERT_EQ (notes->getNumChildElements(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto* note = notes->getChildElement (i);
        // 3.5 rows / 4 rows per beat = 0.875 beats. The second play starts 16 / 4 = 4 beats later,
        // hence 4.875.
        EXPECT_EQ (note->getStringAttribute ("time"), i == 0 ? "0.875" : "4.875");
        EXPECT_EQ (note->getStringAttribute ("duration"), "0.5");
        // The stored note 62 comes out two keys lower, as 60; the velocity is 100 / 127.
        EXPECT_EQ (note->getStringAttribute ("key"), "60");
        EXPECT_EQ (note->getStringAttribute ("vel"), "0.7874015748031497");
    }
    const auto* marker = arrangement->getChildByName ("Markers")->getChildByName ("Marker");
    // The marker's start counts rows: 8 / 4 = 2 beats.
    EXPECT_EQ (marker->getStringAttribute ("time"), "2");
    EXPECT_EQ (marker->getStringAttribute ("name"), "B");
}

TEST (InspectMorningDaw, TheSongsTextsInTheProjectLine)
{
    const auto file = freshFolder ("morningdaw-texts") / "Song.mdproject";
    // No bpm is given, and the version is 5 where the other song has 4; together with the absent
    // time signature this accounts for the three findings.
    writeText (file, R"({"format":"mdproject","version":5,"songs":[{"title":"Song","author":"Me","description":"Late \"take\"","lpb":4,)"
                     R"("patterns":[{"rows":4,"cells":[{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],"order":[0]}]})");
    const auto [output, exitCode] = inspect ({ file.string() });
    ASSERT_EQ (exitCode, 0);
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("title")), "Song");
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("artist")), "Me");
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("comment")), "Late \"take\"");
    std::vector<std::string> codes;
    for (const auto& finding : read.value->member ("findings")->items)
        codes.push_back (*tonvik::jsonString (finding.member ("code")));
    // Comparing whole vectors fixes the order and number of the findings as well as their codes.
    EXPECT_EQ (codes, (std::vector<std::string> { "md_taktart_unbekannt", "md_tempo_unbekannt", "md_version_unbekannt" }));
}
} // namespace
