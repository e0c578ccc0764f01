#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

/** A library of one project with one named note clip and no time signature, and the
    project's uid. `tempoUnknown`: its tempo changes and the course of them were not stored. */
std::pair<juce::File, juce::String> oneProjectLibrary (const juce::File& folder, bool tempoUnknown = false)
{
    const auto projectFile = folder.getChildFile ("music/Tune.dawproject");
    projectFile.create();
    tonvik::Project project;
    project.path = projectFile.getFullPathName().toStdString();
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::string (64, 'a');
    project.sourceModified = 1700000000000;
    project.sourceSize = 1;
    project.tempo = "100";
    project.tempoAutomated = tempoUnknown;
    auto& track = project.tracks.emplace_back();
    track.dawId = "t1";
    tonvik::Clip clip;
    clip.trackDawId = "t1";
    clip.name = "Hook";
    clip.time = "0";
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::notes;
    tonvik::Note noted;
    noted.time = "0";
    noted.duration = "1";
    noted.key = "60";
    content.notes.push_back (noted);
    clip.contents.push_back (content);
    project.clips.push_back (clip);
    tonvik::ClipAnalysis analysis;
    tonvik::UsedNote note;
    note.duration = 960;
    note.key = 60;
    analysis.noteCount = tonvik::Value<std::int64_t>::of (1, tonvik::Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({ note }, tonvik::Origin::computed);
    project.clipAnalyses.push_back (analysis);

    const auto database = folder.getChildFile ("data/tonvik.db");
    TonvikDatabase writer;
    EXPECT_TRUE (writer.open (database, TonvikDatabase::Role::Writer)) << writer.lastError;
    writer.execute ("BEGIN IMMEDIATE");
    ProjectWriter::Result stored;
    EXPECT_EQ (ProjectWriter::write (writer, project, stored), "");
    writer.execute ("COMMIT");
    return { database, juce::String (stored.uid) };
}
} // namespace

TEST (ExportTool, BulkExportsTheGivenProjectsAndPrintsWhatItDid)
{
    const auto folder = juce::File (freshFolder ("export-tool").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("out");

    const auto [output, code] = runTool (TONVIK_EXPORT, { "--bulk", database.getFullPathName(), target.getFullPathName(), "1001000",
                                                          uid, "gone-uid" });
    EXPECT_EQ (code, 3) << "published, but without a project: " << output;
    auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << read.error << ": " << output;
    const auto& json = *read.value;
    EXPECT_EQ (*tonvik::jsonString (json.member ("reportFile")),
               target.getChildFile ("Tonvik Export/Tonvik export report.txt").getFullPathName().toStdString());
    EXPECT_EQ (tonvik::jsonBool (json.member ("stopped")), false);
    EXPECT_EQ (tonvik::jsonInteger (json.member ("projects")), 1);
    EXPECT_EQ (tonvik::jsonInteger (json.member ("midiFiles")), 1);
    EXPECT_TRUE (target.getChildFile ("Tonvik Export/Tune_export/MIDI/Hook.mid").existsAsFile());
    ASSERT_EQ (json.member ("misses")->items.size(), 1u);
    EXPECT_EQ (*tonvik::jsonString (json.member ("misses")->items[0].member ("reason")), "Project no longer in library: gone-uid");

    for (const juce::StringArray& wrong : { juce::StringArray { "--bulk", database.getFullPathName(), target.getFullPathName(), "10010", uid },
                                            juce::StringArray { "--bulk", database.getFullPathName(), target.getFullPathName(), "1001000" },
                                            juce::StringArray { "--nonsense" }, juce::StringArray() })
        EXPECT_EQ (runTool (TONVIK_EXPORT, wrong).second, 2) << wrong.joinIntoString (" ");
}

TEST (ExportTool, ABulkRunOfTracksEndsNonZeroWhenAProjectIsSkipped)
{
    // The project states no time signature: its tracks are written in 4/4, not skipped.
    for (const bool tempoUnknown : { false, true })
    {
        SCOPED_TRACE (tempoUnknown ? "tempo changes unknown" : "no time signature");
        const auto folder = juce::File (freshFolder ("export-tool-tracks").string());
        const auto [database, uid] = oneProjectLibrary (folder, tempoUnknown);
        const auto [output, code] = runTool (TONVIK_EXPORT, { "--bulk", database.getFullPathName(),
                                                              folder.getChildFile ("out").getFullPathName(), "1000100", uid });
        EXPECT_EQ (code, tempoUnknown ? 3 : 0) << output;
        auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("midiTrackFiles")), tempoUnknown ? 0 : 1);
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("projectsFailed")), tempoUnknown ? 1 : 0);
    }
}

TEST (ExportTool, ExportsOneProjectOrABatchIntoADawFormat)
{
    const auto folder = juce::File (freshFolder ("export-tool-daw").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("out");
    target.createDirectory();

    const auto [single, singleCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "dawproject",
                                                                target.getFullPathName(), "--no-samples" });
    EXPECT_EQ (singleCode, 0) << single;
    auto read = tonvik::readJson (single.data(), single.size());
    ASSERT_TRUE (read.value) << read.error << ": " << single;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "");
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("projectName")), "Tune");
    EXPECT_TRUE (tonvik::jsonInteger (read.value->member ("notesWritten")).has_value());
    EXPECT_EQ (tonvik::jsonBool (read.value->member ("withGaps")), true) << "the library holds no time signature";
    EXPECT_EQ (tonvik::jsonBool (read.value->member ("finished")), true);
    EXPECT_TRUE (target.getChildFile ("Tune - DAWproject/Tune - DAWproject.dawproject").existsAsFile());

    const auto [batch, batchCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "reaper", target.getFullPathName(),
                                                              "--batch", "gone-uid" });
    EXPECT_EQ (batchCode, 3) << "published without the project that is gone: " << batch;
    read = tonvik::readJson (batch.data(), batch.size());
    ASSERT_TRUE (read.value) << read.error << ": " << batch;
    const auto& rows = read.value->member ("rows")->items;
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (*tonvik::jsonString (rows[0].member ("status")), "with gaps");
    EXPECT_EQ (*tonvik::jsonString (rows[1].member ("status")), "failed");
    EXPECT_EQ (*tonvik::jsonString (rows[1].member ("reason")), "Project no longer in library: gone-uid");
    EXPECT_TRUE (juce::File (juce::String (*tonvik::jsonString (read.value->member ("reportFile")))).existsAsFile());

    EXPECT_EQ (runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "cubase", target.getFullPathName() }).second, 2);
    EXPECT_EQ (runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "reaper", target.getFullPathName(), "--loud" }).second, 2);
    EXPECT_EQ (runTool (TONVIK_EXPORT, { folder.getChildFile ("none.db").getFullPathName(), uid, "reaper",
                                         target.getFullPathName() }).second, 1);
}

TEST (ExportTool, AnExportOntoAFullDiskEndsNonZeroAndSaysSo)
{
    // A small file system of its own, mounted where only this run sees it; without the right to
    // mount one there is nothing to test here.
    const auto folder = juce::File (freshFolder ("export-tool-full").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("small disk");
    const auto listing = folder.getChildFile ("left behind.txt");
    const auto quoted = [] (const juce::String& text) { return "'" + text.replace ("'", "'\\''") + "'"; };
    const auto onFullDisk = [&] (const juce::StringArray& arguments)
    {
        target.createDirectory();
        juce::String command = "mount -t tmpfs -o size=4k tmpfs " + quoted (target.getFullPathName()) + " || exit 100; "
                             + quoted (TONVIK_EXPORT);
        for (const auto& argument : arguments)
            command << " " << quoted (argument);
        command << "; code=$?; ls -A " << quoted (target.getFullPathName()) << " >&2; exit $code";
        return runTool ("unshare", { "--map-root-user", "--mount", "sh", "-c", command }, listing);
    };

    const auto probe = onFullDisk ({ "--nonsense" });
    if (probe.second == 100 || probe.second == -1 || (probe.second != 2 && probe.first.empty()))
        GTEST_SKIP() << "no file system of its own can be mounted here (unshare exit " << probe.second << ")";

    for (const auto* format : { "ableton", "reaper", "dawproject", "logic", "flstudio" })
    {
        SCOPED_TRACE (format);
        const auto [output, code] = onFullDisk ({ database.getFullPathName(), uid, format, target.getFullPathName() });
        EXPECT_EQ (code, 1) << output;
        auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        const auto error = juce::String (*tonvik::jsonString (read.value->member ("error")));
        EXPECT_TRUE (error.startsWith ("Tune - ") || error.startsWith ("Export report.txt")) << error;
        EXPECT_TRUE (error.endsWith (" could not be written: the disk is full")) << error;
        EXPECT_EQ (tonvik::jsonBool (read.value->member ("finished")), false) << output;
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("writtenItems")), 0) << output;
        EXPECT_LE (tonvik::jsonInteger (read.value->member ("notesWritten")).value_or (1), 0) << output;
        EXPECT_EQ (listing.loadFileAsString().trim(), "") << "nothing is left on the disk";
    }

    // A batch stops before a project when the disk is that small, publishes nothing and says why.
    const auto [batch, batchCode] = onFullDisk ({ database.getFullPathName(), uid, "reaper", target.getFullPathName(), "--batch" });
    EXPECT_EQ (batchCode, 1) << batch;
    auto read = tonvik::readJson (batch.data(), batch.size());
    ASSERT_TRUE (read.value) << read.error << ": " << batch;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "The target drive is almost full");
    EXPECT_EQ (tonvik::jsonInteger (read.value->member ("stopReason")), 2);
    EXPECT_EQ (listing.loadFileAsString().trim(), "");
}
