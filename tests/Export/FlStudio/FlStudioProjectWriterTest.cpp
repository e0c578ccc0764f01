/*
 * Tests the FL Studio writer, from the paths it stores for samples to the messages of a failed
 * export. An export is written into a folder with a temporary name that is renamed afterwards, so
 * the project has to hold paths of a folder that does not exist yet. The main test therefore
 * writes the project, moves the folder, and only then lets the inspector look for the samples. The
 * failure test covers a target that cannot be created, a plan with a tempo of zero and a disk that
 * runs full.
 */
#include "Export/ExportWriterFixtures.h"

#include "Core/Formats/FlStudio/FlCreatedDate.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Library/Places/ExportFile.h"

#include <gtest/gtest.h>

using namespace writerTest;
namespace ex = tonvikExport;

namespace
{
// The file is not opened here, so a reference can name a missing file as well.
ex::InstrumentSampleRef instrumentSample (const juce::File& file)
{
    ex::InstrumentSampleRef ref;
    ref.path = file.getFullPathName().toStdString();
    ref.device = "fl_sampler";
    return ref;
}
} // namespace

TEST (FlStudioProjectWriter, NativePathsFollowTheFolderToItsFinalName)
{
    const juce::File exportFolder ("/tmp/out/Tonvik Export.partial");
    const juce::File finalFolder ("/tmp/out/Song - FL Studio");
    // Only a path inside the export folder is carried over to the final one. The folder ending in
    // partial2 begins with the same text but is another folder, so comparing the start of the
    // strings alone would get it wrong. Paths elsewhere, relative paths and the empty path come
    // back as they are.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        { "/tmp/out/Tonvik Export.partial/Samples/kick.wav", "/tmp/out/Song - FL Studio/Samples/kick.wav" },
        { "/tmp/out/Tonvik Export.partial/loop.wav", "/tmp/out/Song - FL Studio/loop.wav" },
        { "/home/me/samples/kick.wav", "/home/me/samples/kick.wav" },
        { "/tmp/out/Tonvik Export.partial2/kick.wav", "/tmp/out/Tonvik Export.partial2/kick.wav" },
        { "Samples/kick.wav", "Samples/kick.wav" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nativePath (c.in, exportFolder, finalFolder), juce::String (c.out)) << c.in;
}

TEST (FlStudioProjectWriter, WritesTheProjectWithFinalPathsMissingSamplesFirstAndPluginTracks)
{
    const auto root = freshFolder ("fl-writer");
    const auto exportFolder = root.getChildFile ("Tonvik Export.partial");
    const auto finalFolder = root.getChildFile ("Song - FL Studio");
    // Three places for a sample: inside the folder that will be renamed, beside it where the path
    // stays the same, and a path at which no file is made.
    const auto staged = wavFile (exportFolder.getChildFile ("Samples/loop.wav"), 1.0);
    const auto outside = wavFile (root.getChildFile ("Library/hit.wav"), 0.5);
    const auto missing = root.getChildFile ("Library/gone.wav");

    auto p = plan();
    p.markers = { { 0, "Intro" }, { 8, "Drop" } };
    auto keys = track ("Keys", "k");
    for (int i = 0; i < 12; ++i)
        keys.notes.push_back (note (i, 0.5, 60 + i));
    // The missing file serves as an instrument sample only and not in a clip, so both audio clips
    // can still be written.
    keys.instrumentSamples = { instrumentSample (missing), instrumentSample (outside) };
    auto bass = track ("Bass", "b");
    for (int i = 0; i < 8; ++i)
        bass.notes.push_back (note (i, 1, 36 + i));
    auto loops = track ("Loops", "l", "audio");
    loops.audioSections = { section (staged, 0, 4, 0, 1), section (outside, 4, 5, 0, 0.5) };
    p.tracks = { keys, bass, loops };
    // Two clap effects of one name on two tracks: the encoder leaves both out by name only.
    p.pluginStates = { pluginState ("b", 0, "clap", "Verb"), pluginState ("k", 0, "clap", "Verb") };

    const auto file = exportFolder.getChildFile ("Song.flp");
    // Taken before the write, so that the creation date read at the end can be compared with it.
    const auto before = juce::Time::currentTimeMillis();
    const auto result = writeFlStudioProject (p, file, finalFolder);
    ASSERT_EQ (result.error, "");
    ASSERT_TRUE (file.existsAsFile());
    // 12 notes on Keys and 8 on Bass.
    EXPECT_EQ (result.notesWritten, 20);
    EXPECT_EQ (result.audioClipsWritten, 2);
    EXPECT_EQ (result.pluginsOmitted, 2);

    const auto all = texts (result.omitted);
    ASSERT_FALSE (all.empty());
    // The missing sample has to come before the plugins in the list. Its entry names no place, so
    // the text has two parts instead of three.
    EXPECT_EQ (all.front(), missing.getFullPathName().toStdString() + " | Instrument sample file is missing");
    std::vector<std::string> verbs;
    for (const auto& entry : result.omitted)
        if (entry.item == "Verb")
            verbs.push_back (entry.where);
    // Both states carry track index 0, so the two names can only come from the track keys "b" and
    // "k". The expected order is that of the plugin states, Bass before Keys, and not that of the
    // tracks.
    EXPECT_EQ (verbs, (std::vector<std::string> { "track Bass", "track Keys" }));

    // Published, the folder's samples are found where the project says.
    ASSERT_TRUE (exportFolder.moveFileTo (finalFolder));
    const auto published = finalFolder.getChildFile ("Song.flp");
    const auto read = run ({ TONVIK_INSPECT, published.getFullPathName() });
    ASSERT_EQ (read.exitCode, 0) << read.output;
    const auto inspected = juce::JSON::parse (read.output);
    EXPECT_EQ (inspected["error"], juce::var()) << read.output;
    EXPECT_EQ (inspected["tempo"].toString(), "120");
    EXPECT_EQ ((int) inspected["markers"], 2);
    // gone.wav still does not exist, so a count of 0 also means that the project does not refer to
    // it.
    EXPECT_EQ ((int) inspected["missingSamples"], 0) << read.output;
    juce::StringArray names;
    if (const auto* list = inspected["trackNames"].getArray())
        for (const auto& name : *list)
            names.add (name.toString());
    // Audio clips play from channels named after their files.
    EXPECT_EQ (names, juce::StringArray ({ "Keys", "Bass", "loop", "hit" }));

    const auto tree = run ({ TONVIK_INSPECT, "--tree", published.getFullPathName() });
    ASSERT_EQ (tree.exitCode, 0);
    // The tree shows the stored paths: loop.wav carries the final folder, hit.wav keeps its own
    // path, and the temporary folder name must not turn up at all.
    EXPECT_TRUE (tree.output.contains (finalFolder.getChildFile ("Samples/loop.wav").getFullPathName())) << tree.output;
    EXPECT_TRUE (tree.output.contains (outside.getFullPathName()));
    EXPECT_FALSE (tree.output.contains ("Tonvik Export.partial"));
    const auto document = juce::parseXML (tree.output);
    ASSERT_NE (document, nullptr);
    auto* arrangement = document->getChildByName ("Arrangement");
    ASSERT_NE (arrangement, nullptr);
    // The patterns show as scenes too; the arrangement holds each note once.
    int arrangedNotes = 0;
    // Searches below the arrangement only, as a count over the whole document would add the notes
    // of the scenes.
    for (auto* notes : allNamed (*arrangement, "Notes"))
        arrangedNotes += notes->getNumChildElements();
    EXPECT_EQ (arrangedNotes, 20);

    // The creation date is the moment of the export, as days since 1899-12-30.
    juce::MemoryBlock bytes;
    published.loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto events = tonvik::readFlStudio (data, bytes.getSize());
    ASSERT_TRUE (events.document.has_value()) << events.error;
    const auto created = tonvik::flCreatedDate (*events.document, data, bytes.getSize(), before / 1000 + 86400);
    ASSERT_TRUE (created.known) << created.reason;
    // The start was taken in milliseconds and the date is in seconds. The tolerance of 5 seconds
    // covers the time between taking the start and the writer setting its date.
    EXPECT_NEAR ((double) created.value.seconds, before / 1000.0, 5.0);
}

TEST (FlStudioProjectWriter, TheDateIsDaysSince1899AndFailuresSayWhy)
{
    const auto root = freshFolder ("fl-fail");
    auto p = plan();
    const auto notAFolder = root.getChildFile ("file");
    notAFolder.replaceWithText ("x");
    // The parent of this target is a plain file, so the project cannot be created there, whichever
    // user runs the test.
    auto result = writeFlStudioProject (p, notAFolder.getChildFile ("Song.flp"), root);
    EXPECT_EQ (result.error, "Song.flp could not be written");

    p.baseTempo = 0;
    result = writeFlStudioProject (p, root.getChildFile ("Song.flp"), root);
    // The wording is left open here; what counts is that there is a message and that a refused
    // plan leaves no file.
    EXPECT_NE (result.error, "");
    EXPECT_FALSE (root.getChildFile ("Song.flp").exists());

    // A disk that takes 12,288 bytes of the project cuts the write short: the cut file is no
    // project, and none stays behind under any name.
    const auto full = freshFolder ("fl-full");
    {
        // The object lives only for this block, so it is gone before the checks below run.
        const ExportFile::DiskSpaceForTest disk (12288);
        // Takes a new plan() because p has a tempo of 0 by now and would fail for that reason
        // instead.
        result = writeFlStudioProject (plan(), full.getChildFile ("Song.flp"), full);
    }
    EXPECT_EQ (result.error, "Song.flp could not be written: the disk is full");
    EXPECT_TRUE (full.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
}
