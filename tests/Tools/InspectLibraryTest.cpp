#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include "Core/Data/JsonReader.h"
#include "Library/Writing/ProjectWriter.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
TEST (InspectLibrary, AStoredProjectIsPrintedAsItsPageReadsIt)
{
    const auto file = juce::File (freshFolder ("library").string()).getChildFile ("tonvik.db");
    ProjectWriter::Result written;
    {
        TonvikDatabase db;
        ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;

        Project p;
        p.path = "/music/song.dawproject";
        p.sourceFormat = "dawproject";
        p.sourceChecksum = "abc";
        Track keys;
        keys.dawId = "t1";
        keys.name = "Keys";
        p.tracks = { keys };
        Clip clip;
        clip.trackDawId = "t1";
        clip.name = "Chords \"A\"";
        Content audio;
        audio.kind = ContentKind::audio;
        audio.audioPath = "/samples/pad.wav";
        audio.audioDuration = "2";
        clip.contents = { audio };
        p.clips = { clip };

        ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
        ASSERT_EQ (ProjectWriter::write (db, p, written), "");
        ASSERT_TRUE (db.execute ("COMMIT"));
    }

    const auto [output, code] = inspect ({ "--library", file.getFullPathName(), written.uid });
    ASSERT_EQ (code, 0) << output;
    const auto read = readJson (output.data(), output.size());
    ASSERT_TRUE (read.value.has_value()) << read.error << "\n" << output;
    const auto& json = *read.value;

    EXPECT_EQ (*jsonString (json.member ("uid")), written.uid);
    const auto* counts = json.member ("counts");
    EXPECT_EQ (jsonInteger (counts->member ("arrangementClips")), 1);
    EXPECT_EQ (jsonInteger (counts->member ("samples")), 1);
    EXPECT_EQ (jsonInteger (counts->member ("tracks")), 1);
    ASSERT_EQ (json.member ("tracks")->items.size(), 1u);
    EXPECT_EQ (*jsonString (json.member ("tracks")->items[0].member ("name")), "Keys");
    ASSERT_EQ (json.member ("clips")->items.size(), 1u);
    EXPECT_EQ (*jsonString (json.member ("clips")->items[0].member ("name")), "Chords \"A\"");
    const auto& sample = json.member ("samples")->items.at (0);
    EXPECT_EQ (*jsonString (sample.member ("path")), "/samples/pad.wav");
    EXPECT_EQ (jsonNumber (sample.member ("length")->member ("value")), 2.0);
    EXPECT_EQ (*jsonString (sample.member ("length")->member ("origin")), "file");

    EXPECT_NE (inspect ({ "--library", file.getFullPathName(), "no-such-uid" }).second, 0);
}
} // namespace
} // namespace tonvik::test
