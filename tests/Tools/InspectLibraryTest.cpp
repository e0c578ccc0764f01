/*
 * Checks the inspect tool's --library mode on a library that can be read and on several that
 * cannot. The first test stores a small project through ProjectWriter and compares the printed
 * page with it, after the writer's block has ended. The second puts a damaged, foreign, older,
 * newer or missing file in place and runs the tool as its own process, once under an English and
 * once under a German system language. There the whole of stderr must be the one expected
 * sentence, and stdout must stay empty.
 */
#include "Library/LibraryTestSupport.h"
#include "Library/Places/LibraryOpenText.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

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
        // The connection lives only in this block, so it is gone before the tool opens the same
        // file. Only the write result, with the new uid, is kept outside.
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
        // The clip finds its track through this id, which must equal the track's dawId.
        clip.trackDawId = "t1";
        // The quotation marks in the name test the escaping: written out raw they would end the
        // JSON string early.
        clip.name = "Chords \"A\"";
        Content audio;
        audio.kind = ContentKind::audio;
        audio.audioPath = "/samples/pad.wav";
        audio.audioDuration = "2";
        clip.contents = { audio };
        p.clips = { clip };

        // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first insert.
        // Without the COMMIT the rows would be rolled back when the connection closes, and the
        // tool would find no project.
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
    // The duration was stored as the text "2" and has to arrive as a number, next to a note of its
    // origin.
    EXPECT_EQ (jsonNumber (sample.member ("length")->member ("value")), 2.0);
    EXPECT_EQ (*jsonString (sample.member ("length")->member ("origin")), "file");

    EXPECT_NE (inspect ({ "--library", file.getFullPathName(), "no-such-uid" }).second, 0);
}

// A library the reader cannot take is named in one sentence of the user's language, without
// the reader's own words.
TEST (InspectLibrary, ALibraryThatCannotBeReadIsNamedInOneSentence)
{
    using Failure = TonvikDatabase::OpenFailure;
    // The English sentence is spelled out with FILE in place of the path. The failure value serves
    // only the German round, where the expected text is looked up from it.
    struct Case
    {
        const char* name;
        int version; // -1: random bytes, -2: no file at all, -3: another program's file at version 7
        Failure failure;
        const char* english;
    };
    const Case cases[] = {
        { "random bytes", -1, Failure::damaged,
          "The library FILE is damaged: replace it with a backup, or move it elsewhere to start a new library." },
        { "a new or foreign file", 0, Failure::notALibrary, "The file FILE is not a Tonvik library: move it elsewhere to start a new library." },
        { "a foreign file with a version", -3, Failure::notALibrary,
          "The file FILE is not a Tonvik library: move it elsewhere to start a new library." },
        { "an older version", 24, Failure::olderVersion,
          "The library FILE is from an older version of Tonvik: start Tonvik with it once to update it." },
        { "a newer version", 26, Failure::newerVersion, "The library FILE is from a newer version of Tonvik: update Tonvik to open it." },
        { "no file", -2, Failure::notOpenable,
          "Tonvik cannot open the library FILE: check that the file exists and that you may read and write it." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = juce::File (freshFolder ("unreadable").string());
        const auto file = folder.getChildFile ("tonvik.db");
        // Version -2 matches none of these branches, so no file is created and the tool meets a
        // missing one.
        if (c.version == -1)
            ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("not a library ", 500)));
        else if (c.version == -3)
            makeForeignFile (file, 7);
        else if (c.version >= 0)
        {
            // Libraries are built up to version 25 at most and then stamped with the wanted
            // number: for 26 the file is made at 25 and marked 26, for 24 it is made at 24 and
            // keeps that number.
            makeLibraryAt (file, juce::jmin (c.version, 25));
            RawDb raw (file);
            ASSERT_EQ (raw.exec ("PRAGMA user_version = " + std::to_string (c.version)), "");
        }
        // Error output goes to a file of its own, so that it can be told from stdout, which has to
        // be empty.
        const auto errors = folder.getChildFile ("stderr");
        for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
        {
            // The language must be set before the tool starts, and it holds for this round of the
            // loop only.
            const OwnSystemLanguage language (lang);
            const auto [output, code] = runTool (TONVIK_INSPECT, { "--library", file.getFullPathName(), "some-uid" }, errors);
            EXPECT_NE (code, 0);
            EXPECT_EQ (output, "");
            const auto english = juce::String (c.english).replace ("FILE", file.getFullPathName());
            if (lang[0] == 'e')
            {
                EXPECT_EQ (errors.loadFileAsString(), english + "\n");
            }
            else
            {
                // The expected sentence is made in this process, so German has to be installed
                // here as well. The second check catches a missing translation: if both sides fell
                // back to English, the first one would still pass.
                const InstalledLanguage german ("de");
                EXPECT_EQ (errors.loadFileAsString(), libraryOpenText (c.failure, file) + "\n");
                EXPECT_NE (errors.loadFileAsString(), english + "\n");
            }
        }
    }
}
} // namespace
} // namespace tonvik::test
