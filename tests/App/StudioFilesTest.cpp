/*
 * Puts audio files into the studio through an in-memory snapshot and checks filtering, sorting,
 * revealing, playing and error handling for them. The tests go the same way: fill a Snapshot, hand
 * it to use(), switch to the file mode with chooseStudioFilter (3, 1) and read tiles, dock or
 * studio state back. A file's tile id is its negative position in the snapshot, so -1 is the first
 * file and -2 the second; reordering snapshot.audio changes the expected ids.
 */
#include "StudioResultsFixture.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/Playback/PlaybackFeature.h"

#include "Scan/Samples/SampleExport.h"

#include <sqlite3.h>

using tonvik::test::StudioResults;

namespace
{
// SQLite calls this while it compiles a statement. Denying reads of "samples" makes a query that
// touches that table fail to prepare, while queries on other tables still work. The null check
// comes first because a string_view must not be built from a null pointer.
int refuseSamples (void*, int action, const char* table, const char*, const char*, const char*)
{
    return action == SQLITE_READ && table != nullptr && std::string_view (table) == "samples" ? SQLITE_DENY : SQLITE_OK;
}
} // namespace

TEST_F (StudioResults, AKeyFilterHidesFilesWithoutAKeyAndCountsThemApart)
{
    Snapshot snapshot;
    snapshot.audio = { file ("a.wav"), file ("b.wav"), file ("c.wav") };
    snapshot.audio[0].keyFromName = "C major";
    // Pitch class 2 with minor true is D minor. This file has a known key that does not match, so
    // it counts towards keyKnownFiles but not towards the hidden note.
    snapshot.audio[1].keyFits = tonvik::Value<std::vector<tonvik::KeyName>>::of ({ { 2, true } }, tonvik::Origin::computed);
    // c.wav has no key at all
    studio().filters.key = "C major";
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    EXPECT_EQ (tiles().size(), 1u);
    EXPECT_EQ (tiles().front().id, -1) << "the first file of the snapshot";
    EXPECT_EQ (view().noteLine(), "1 without key hidden") << "the file in D minor is not counted";
    EXPECT_EQ (studio().hiddenNoteKind, 4);
    EXPECT_EQ (studio().keyKnownFiles, 2);
}

TEST_F (StudioResults, LongestFirstPutsFilesWithoutADurationLastAndNameKeepsTheSnapshotOrder)
{
    Snapshot snapshot;
    snapshot.audio = { file ("same.wav"), file ("b.wav"), file ("same.wav") };
    snapshot.audio[0].sampleKey = "a-key";
    snapshot.audio[1].durationSeconds = 1.0;
    snapshot.audio[1].durationOrigin = tonvik::Origin::computed;
    snapshot.audio[2].sampleKey = "c-key";
    snapshot.audio[2].durationSeconds = 2.0;
    snapshot.audio[2].durationOrigin = tonvik::Origin::computed;
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    content->studioForTest().chooseStudioSort (3);
    // Durations are 2.0 for -3, 1.0 for -2 and none for -1.
    EXPECT_EQ (tileIds(), (std::vector<long long> { -3, -2, -1 }));
    EXPECT_EQ (tiles().front().lengthText, "2.00 s");
    content->studioForTest().chooseStudioSort (2);
    // Shortest first now, yet -1 is still last: a missing duration is not treated as zero.
    EXPECT_EQ (tileIds(), (std::vector<long long> { -2, -3, -1 }));
    content->studioForTest().chooseStudioSort (1);
    // By name, b.wav leads and the two files called same.wav follow as first and third of the
    // snapshot.
    EXPECT_EQ (tileIds(), (std::vector<long long> { -2, -1, -3 }));
}

TEST_F (StudioResults, PreparingAndRevealingAFile)
{
    Snapshot snapshot;
    snapshot.audio = { file ("gone.wav") };
    use (std::move (snapshot));
    // Id 0 stands for no selection, so the result has neither a file nor an error.
    const auto none = content->studioForTest().exportStudioSample (0, nullptr);
    EXPECT_EQ (none.file, juce::File());
    EXPECT_EQ (none.error, "");

    content->studioForTest().chooseStudioFilter (3, 1);
    // Switching the mode selects the first tile by itself, and revealStudioSample works on that
    // selection.
    ASSERT_EQ (studio().selectedId, -1);
    content->studioForTest().revealStudioSample();
    EXPECT_EQ (view().detailDock().revealTooltip(), "the file is not where the project says");

    // A file that is there is shown through the opener with its path as one argument.
    const auto folder = lib.library.databaseFile().getSiblingFile ("reveal");
    folder.createDirectory();
    const auto wav = folder.getChildFile ("it's here.wav");
    const auto bytes = tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 441);
    ASSERT_TRUE (wav.replaceWithData (bytes.data(), bytes.size()));
    const auto opener = folder.getChildFile ("opener");
    const auto out = folder.getChildFile ("argv.txt");
    // Written beside and moved into place, so the test never reads the file half written.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\necho \"$#[$1]\" > \"" + out.getFullPathName() + ".part\"\nmv \""
                                             + out.getFullPathName() + ".part\" \"" + out.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    // Without the execute permission the script could not be started as a program.
    ASSERT_TRUE (opener.setExecutePermission (true));
    studio().revealOpener = opener.getFullPathName();
    // Changed in the loaded data without another updateStudio, so the reveal has to read the path
    // at the moment it is asked.
    studio().data.audio[0].samplePath = wav.getFullPathName().toStdString();
    content->studioForTest().revealStudioSample();
    EXPECT_EQ (view().detailDock().revealTooltip(), "Show in folder");
    // The opener runs as its own process, so its output has to be waited for.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return out.existsAsFile(); }, 5000));
    // The script writes the argument count and then the first argument. The 1 proves the path was
    // not split, and the argument is the folder that holds the file.
    EXPECT_EQ (out.loadFileAsString().trim(), "1[" + folder.getFullPathName() + "]");
}

TEST_F (StudioResults, WithoutAnAudioDeviceAFileSaysSoAsEveryPlayButtonDoes)
{
    // The content is built anew after the device list is emptied, so it starts without a device.
    // The new view needs its size again.
    content.reset();
    audioDevices.clear();
    start();
    view().setSize (1200, 800);
    Snapshot snapshot;
    snapshot.audio = { file ("kick.wav") };
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    ASSERT_EQ (studio().selectedId, -1);

    content->studioForTest().toggleStudioAudio();
    const juce::String sentence ("No audio output device is available. Choose one in Settings, Audio.");
    EXPECT_EQ (dock().reason, sentence);
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), sentence);
}

TEST_F (StudioResults, AFailedPlacesQueryIsLoggedAndTheDockShowsWhatWasRead)
{
    Snapshot snapshot;
    snapshot.audio = { file ("a.wav"), file ("b.wav") };
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    auto* reader = lib.library.reader().getHandle();
    // Installed after the mode switch has already selected -1, so the refusal hits just the
    // selection of -2. It is taken off again before the checks.
    sqlite3_set_authorizer (reader, refuseSamples, nullptr);
    content->studioForTest().selectStudioAudio (-2, false);
    sqlite3_set_authorizer (reader, nullptr, nullptr);
    EXPECT_TRUE (log.contains ("Filter studio | could not read audio places | "));
    EXPECT_EQ (dock().id, -2);
    EXPECT_EQ (dock().title, "b.wav");
}
