/*
 * Checks how a sample's path becomes its key, its file name and its row in the samples table. A
 * key starts with "arc:" for a file in an archive, "ext:" for an external one, and "emb:" with the
 * project's uid otherwise. The last test writes a whole project and expects the same keys in the
 * table and in the writer's result.
 */
#include "Library/ProjectBuilder.h"

#include "Library/Samples/SampleRows.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
constexpr auto none = std::nullopt;

TEST (SampleKey, FormDependsOnArchiveThenExternalText)
{
    struct Case
    {
        std::string path;
        std::optional<std::string> external, archive;
        std::string key;
    };
    // An archive wins over the external text, and only the exact text "true" makes a sample
    // external, not "TRUE" or "1". The number in an archive key is the length of the archive's
    // path: 5 for "a.zip", 7 for "a.zip/b". It tells where the archive ends and the path inside it
    // begins.
    const Case cases[] = {
        { "/Samples/kick.wav", "true", none, "ext:/Samples/kick.wav" },
        { "Audio/kick.wav", "TRUE", none, "emb:u1:Audio/kick.wav" },
        { "Audio/kick.wav", "1", none, "emb:u1:Audio/kick.wav" },
        { "Audio/kick.wav", none, none, "emb:u1:Audio/kick.wav" },
        { "a.zip/x.wav", none, "a.zip", "arc:5:a.zip/x.wav" },
        { "a.zip/x.wav", "true", "a.zip", "arc:5:a.zip/x.wav" },
        // The key begins with the archive it counts even when the path does not.
        { "x.wav", none, "a.zip", "arc:5:a.zip/x.wav" },
        { "b/x.wav", none, "a.zip", "arc:5:a.zip/b/x.wav" },
        { "x.wav", none, "a.zip/b", "arc:7:a.zip/b/x.wav" },
        { "x.wav", none, "", "arc:0:x.wav" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sampleKey ("u1", c.path, c.external, c.archive), c.key) << c.path;
}

TEST (SampleKey, FileNameIsThePartAfterTheLastSeparator)
{
    // Both separators count in one path, whichever comes last. A path ending in a separator has an
    // empty name.
    const std::pair<const char*, const char*> cases[] = {
        { "C:\\Samples\\kick.wav", "kick.wav" }, { "dir/sub\\snare.wav", "snare.wav" }, { "dir\\sub/hat.wav", "hat.wav" },
        { "loop.wav", "loop.wav" },             { "dir/", "" },                     { "", "" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ (sampleFileName (path), name) << path;
}

TEST (SampleKey, SamePathComparesBytesNotSpellings)
{
    // The literals are split because a hex escape takes in all hex digits that follow, so the "c"
    // of "che" would become part of it.
    EXPECT_TRUE (samePath ("/a/K\xC3\xBC" "che.wav", "/a/K\xC3\xBC" "che.wav"));
    EXPECT_FALSE (samePath ("/a/Kick.wav", "/a/kick.wav"));
    EXPECT_FALSE (samePath ("a/b.wav", "a\\b.wav"));
}

using SampleRows = LibraryFixture;

TEST_F (SampleRows, APathGetsOneRowWhoeverUsesIt)
{
    auto p = project();
    p.clips = { audioClip ("t1", "a1", "Audio/loop.wav"), audioClip ("t1", "a2", "Audio/loop.wav"),
                audioClip ("t1", "a3", "/Library/drums.wav") };
    p.clips[2].contents[0].audioExternal = "true";
    p.clips[1].contents[0].audioExternal = "true"; // a later occurrence does not change the row
    // The same content twice in one clip, which must not add a row either.
    p.clips[0].contents.push_back (p.clips[0].contents[0]);

    InstrumentSample instrument;
    instrument.path = "Audio/loop.wav";
    instrument.device = "ableton_sampler";
    InstrumentSample packed = instrument;
    packed.path = "kit.zip/snare.wav";
    packed.archive = "kit.zip";
    p.instrumentSamples = { instrument, packed };

    // Finds are tied to rows by path: the folder find fills two columns of drums.wav, the choice
    // find sets choice_id 42 on loop.wav.
    p.sampleFolderFinds.push_back ({ "/Library/drums.wav", "/Library", "name" });
    p.sampleChoiceFinds.push_back ({ "Audio/loop.wav", 42 });
    ASSERT_EQ (write (p), "");

    const auto uid = *text ("SELECT uid FROM projects");
    // Six uses of three paths give three rows, numbered by first use, clips before instruments.
    // The row of loop.wav keeps the empty external text of its first use.
    EXPECT_EQ (rows ("SELECT path, external, file_name, sample_key, sample_folder, folder_match, choice_id, archive "
                     "FROM samples ORDER BY id"),
               (std::vector<Row> { { "Audio/loop.wav", none, "loop.wav", "emb:" + uid + ":Audio/loop.wav", none, none, "42", none },
                                   { "/Library/drums.wav", "true", "drums.wav", "ext:/Library/drums.wav", "/Library", "name", none, none },
                                   { "kit.zip/snare.wav", none, "snare.wav", "arc:7:kit.zip/snare.wav", none, none, none, "kit.zip" } }));

    using Written = ProjectWriter::Result::WrittenSample;
    EXPECT_EQ (result.samples, (std::vector<Written> { { "Audio/loop.wav", false, "emb:" + uid + ":Audio/loop.wav", "" },
                                                        { "/Library/drums.wav", true, "ext:/Library/drums.wav", "" },
                                                        { "kit.zip/snare.wav", false, "arc:7:kit.zip/snare.wav", "kit.zip" } }));
    // Contents point at two of the samples; the third is used by an instrument alone.
    EXPECT_EQ (number ("SELECT count(DISTINCT sample_id) FROM contents"), 2);
}
} // namespace
} // namespace tonvik::test
