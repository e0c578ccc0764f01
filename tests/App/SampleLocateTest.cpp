/*
 * Drives the locate box of the Samples tab through a controller on screen: opening it for a
 * missing row, searching the sample folders, previewing what was found, closing it, and picking a
 * file with the chooser instead. openSong puts the controller into the common starting state, and
 * the tests then act mostly through sampleChoicesForTest(). A search depends on the stored
 * missing_samples row, the "sample_folders" setting and the files on disk, so these are prepared
 * before the box opens. Searches, playback and closing finish on the message loop, hence the
 * pumping between an action and its check.
 */
#include "SampleChoiceFixture.h"
#include "App/Project/SampleChoiceFeature.h"

#include "Scan/Samples/SampleFolders.h"

using namespace tonvik::test;

namespace
{
// Absolute paths that the song names but no test creates, so the read lists both as missing. The
// same text serves as look-up path and, through missingUid, as row uid, for example
// "missing:/old/kick.wav".
const std::string oldKick = "/old/kick.wav";
const std::string oldSnare = "/old/snare.wav";

struct SampleLocate : SampleChoiceFixture
{
    juce::File song;

    /** A song missing the kick and the snare, read and open on its Samples tab; the sample
        folder is the user's only afterwards, so that the read does not find the files itself. */
    void openSong (bool withSampleFolder = true)
    {
        song = writeProject (music.getChildFile ("Song.dawproject"), { oldKick, oldSnare });
        // The order is needed: show() makes the controller whose queue does the read, and
        // openSamples looks up the song's uid in the database, where it is found only once the
        // read has finished.
        show();
        readMusic();
        openSamples (song);
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without stored sample folders.
        ASSERT_NE (shownRow (missingUid (oldKick)), nullptr);
        if (withSampleFolder)
            useSampleFolders ({ sampleFolder.getFullPathName() });
    }
};

TEST_F (SampleLocate, OnlyAMissingRowWithALookupPathOpensABox)
{
    writeWav (sampleFolder.getChildFile ("kick.wav"));
    openSong();

    content->sampleChoicesForTest().locateSample ("no such row");
    EXPECT_EQ (content->sampleChoicesForTest().locateBoxForTest(), nullptr);

    // The update goes past the controller, so the open project is reloaded before the row is asked
    // for again.
    changeMissing ("UPDATE missing_samples SET lookup_path = NULL WHERE file_name = 'kick.wav'");
    content->reloadOpenProject();
    content->sampleChoicesForTest().locateSample (missingUid (oldKick));
    EXPECT_EQ (content->sampleChoicesForTest().locateBoxForTest(), nullptr) << "a row without a look-up path";
    EXPECT_FALSE (content->sampleChoicesForTest().locateSearchRunningForTest());

    // The snare row kept its look-up path, so it still opens a box after the reload; with no
    // earlier choice stored for it, the note stays empty.
    auto* box = locate (missingUid (oldSnare));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->view().name, "snare.wav");
    EXPECT_EQ (box->view().expectedPath, juce::String (oldSnare));
    EXPECT_TRUE (box->view().hasSampleFolders);
    EXPECT_EQ (box->view().note, "");
}

TEST_F (SampleLocate, WithoutSampleFoldersTheBoxOpensNotSearchingAndNoThreadStarts)
{
    openSong (false);
    // Called directly instead of through locate(), which would pump messages first: the box must
    // be in its final state as soon as it opens.
    content->sampleChoicesForTest().locateSample (missingUid (oldKick));
    auto* box = content->sampleChoicesForTest().locateBoxForTest();
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->view().searching);
    EXPECT_FALSE (box->view().hasSampleFolders);
    EXPECT_FALSE (content->sampleChoicesForTest().locateSearchRunningForTest());
    // Gives a late search answer time to arrive before the rows are counted.
    pumpMessagesFor (50);
    EXPECT_EQ (box->rowCount(), 0);
}

TEST_F (SampleLocate, AGoneEarlierChoiceIsNamedInTheBox)
{
    openSong (false);
    change ("INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, action_id, created_at) "
            "VALUES ('', '/old/kick.wav', '', '/gone/kick.wav', 'von_hand', 1, 1)");
    // The song is unchanged since openSong, so only a read with `again` set takes it up and meets
    // the new choice. As /gone/kick.wav does not exist, the row stays missing.
    readMusic (true);
    ASSERT_NE (content->pageModelForTest().sampleRow (missingUid (oldKick)), nullptr);
    ASSERT_NE (content->pageModelForTest().sampleRow (missingUid (oldKick))->choiceId, 0) << "the read names the stale choice";

    // The note names the choice as it was stored.
    change ("UPDATE user_sample_choices SET chosen_path = '/old/kick.wav'");
    content->sampleChoicesForTest().locateSample (missingUid (oldKick));
    auto* box = content->sampleChoicesForTest().locateBoxForTest();
    ASSERT_NE (box, nullptr);
    // No read has run since the path was updated, so the note has to take it from the stored
    // choice and not from what the read saw.
    EXPECT_EQ (box->view().note, "Your choice was at /old/kick.wav, the file is no longer there.");
}

TEST_F (SampleLocate, CandidatesHaveTheNameAndAStoredSizeInIndexOrder)
{
    // The name matches whatever its case, while kick2.wav is another name. 100 frames of 16-bit
    // mono are 200 bytes of samples and 300 frames are 600, so the two matches differ in size.
    const auto sized = writeWav (sampleFolder.getChildFile ("a/kick.wav"), 100);
    const auto other = writeWav (sampleFolder.getChildFile ("b/Kick.WAV"), 300);
    writeWav (sampleFolder.getChildFile ("b/kick2.wav"), 100);
    openSong();

    auto* box = locate (missingUid (oldKick));
    ASSERT_NE (box, nullptr);
    const auto both = content->sampleChoicesForTest().locateCandidatePathsForTest();
    juce::StringArray indexOrder;
    for (const auto& file : SampleFolders ({ sampleFolder }).candidates (oldKick, std::nullopt).files)
        indexOrder.add (juce::String::fromUTF8 (file.diskPath.c_str()));
    EXPECT_EQ (both, indexOrder) << "an empty size lists every file of the name, in index order";
    EXPECT_TRUE (both.contains (sized.getFullPathName()));
    EXPECT_TRUE (both.contains (other.getFullPathName()));
    ASSERT_EQ (box->rowCount(), 2);
    EXPECT_FALSE (box->view().searching);
    EXPECT_FALSE (box->view().incomplete);
    // The expected texts derive from the first path found, so the check holds whichever file the
    // index puts first.
    const auto& first = box->view().candidates[0];
    EXPECT_EQ (first.fileName, juce::File (both[0]).getFileName());
    EXPECT_EQ (first.folder, juce::File (both[0]).getParentDirectory().getFullPathName());
    EXPECT_EQ (first.sizeText, juce::File::descriptionOfSizeInBytes (juce::File (both[0]).getSize()));
    EXPECT_EQ (first.modifiedText, juce::File (both[0]).getLastModificationTime().toString (true, true, false, true));

    // With the size of a/kick.wav stored, b/Kick.WAV drops out although its name still matches.
    changeMissing ("UPDATE missing_samples SET lookup_size = '" + std::to_string (sized.getSize()) + "' WHERE file_name = 'kick.wav'");
    content->reloadOpenProject();
    locate (missingUid (oldKick));
    EXPECT_EQ (content->sampleChoicesForTest().locateCandidatePathsForTest(), juce::StringArray (sized.getFullPathName()));
}

TEST_F (SampleLocate, AnIncompleteSearchShowsWhatItFound)
{
    writeWav (sampleFolder.getChildFile ("kick.wav"));
    openSong();
    // The second folder is never created: the search counts as incomplete but keeps the file from
    // the folder it could read.
    useSampleFolders ({ sampleFolder.getFullPathName(), music.getChildFile ("unplugged").getFullPathName() });
    auto* box = locate (missingUid (oldKick));
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->view().incomplete);
    EXPECT_EQ (content->sampleChoicesForTest().locateCandidatePathsForTest().size(), 1);
}

TEST_F (SampleLocate, ASecondBoxNeverShowsTheFirstSearch)
{
    writeWav (sampleFolder.getChildFile ("kick.wav"));
    writeWav (sampleFolder.getChildFile ("snare.wav"));
    openSong();

    content->sampleChoicesForTest().locateSample (missingUid (oldKick));
    auto* first = content->sampleChoicesForTest().locateBoxForTest();
    ASSERT_NE (first, nullptr);
    // No messages are pumped between here and the second locateSample, so whatever the first box
    // leaves on the message loop arrives while the second is open.
    first->close();
    content->sampleChoicesForTest().locateSample (missingUid (oldSnare));
    auto* second = content->sampleChoicesForTest().locateBoxForTest();
    ASSERT_NE (second, nullptr);
    ASSERT_NE (second, first);

    // The null check comes first because `second` must not be read once the box is gone.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->sampleChoicesForTest().locateBoxForTest() != nullptr && ! second->view().searching; }));
    pumpMessagesFor (100);
    ASSERT_EQ (content->sampleChoicesForTest().locateBoxForTest(), second) << "the first box went without taking the second's search along";
    ASSERT_EQ (second->rowCount(), 1);
    EXPECT_EQ (second->view().candidates[0].fileName, "snare.wav");
    EXPECT_EQ (content->sampleChoicesForTest().locateCandidatePathsForTest(), juce::StringArray (sampleFolder.getChildFile ("snare.wav").getFullPathName()));
}

TEST_F (SampleLocate, CandidatesPlayUnderTheirOwnKeyAndTheBoxMarksWhatPlays)
{
    // 44100 frames last one second, long enough to be seen playing; the default 4410 would last a
    // tenth of that.
    const auto kick = writeWav (sampleFolder.getChildFile ("kick.wav"), 44100);
    openSong();
    auto* box = locate (missingUid (oldKick));
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->rowCount(), 1);

    auto& player = content->samplePlayerForTest();
    const auto key = "locate:" + kick.getFullPathName();
    // With one row only index 0 is valid, so 3 and -1 try both sides of the range.
    content->sampleChoicesForTest().playLocateCandidate (3);
    content->sampleChoicesForTest().playLocateCandidate (-1);
    EXPECT_TRUE (player.playingKey().isEmpty() && player.loadingKey().isEmpty()) << "no such candidate";

    box->playCandidate (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == key; }));
    EXPECT_EQ (box->playingCandidate(), 0);

    box->playCandidate (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey().isEmpty() && player.loadingKey().isEmpty(); }));
    EXPECT_EQ (box->playingCandidate(), -1) << "the second press stops it";

    box->playCandidate (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == key; }));
    // Stopped at the player and not through the box, which has to notice by itself.
    content->samplePlayerForTest().stop();
    pumpMessagesFor (20);
    EXPECT_EQ (box->playingCandidate(), -1) << "the mark follows the player";
}

TEST_F (SampleLocate, DismissingTheBoxStopsItsSearchAndPreviewAndNothingElse)
{
    writeWav (sampleFolder.getChildFile ("kick.wav"), 44100);
    openSong();
    auto& player = content->samplePlayerForTest();

    samplesView().showChoiceBar ("An earlier choice", {});
    auto* box = locate (missingUid (oldKick));
    ASSERT_NE (box, nullptr);
    box->playCandidate (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey().startsWith ("locate:"); }));
    box->close();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->sampleChoicesForTest().locateBoxForTest() == nullptr; }));
    EXPECT_TRUE (player.playingKey().isEmpty());
    EXPECT_TRUE (samplesView().choiceBar().isVisible()) << "the choice bar stays";

    // Still searching when dismissed: the search ends with the box.
    writeWav (sampleFolder.getChildFile ("more/kick.wav"));
    // Not locate(), which would wait for the search to end; here the box must close while it still
    // runs.
    content->sampleChoicesForTest().locateSample (missingUid (oldKick));
    ASSERT_TRUE (content->sampleChoicesForTest().locateSearchRunningForTest());
    content->sampleChoicesForTest().locateBoxForTest()->close();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->sampleChoicesForTest().locateBoxForTest() == nullptr; }));
    EXPECT_FALSE (content->sampleChoicesForTest().locateSearchRunningForTest());
}

TEST_F (SampleLocate, RowsCopyTheirLookupPathAndOnlySampleFilesAreTaken)
{
    openSong();
    samplesView().onCopyPath (missingUid (oldKick));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), juce::String (oldKick));

    const auto& accepts = samplesView().acceptsFile;
    ASSERT_TRUE (accepts);
    // The extension counts in either case. Below, "/a/wav" ends in the letters but has no
    // extension, and "relative.wav" is not an absolute path.
    for (const auto* name : { "/a/b.wav", "/a/b.AIFF", "/a/b.flac", "/a/b.ogg", "/a/b.mp3", "/a/b.bwf" })
        EXPECT_TRUE (accepts (name)) << name;
    for (const auto* name : { "/a/b.txt", "/a/wav", "relative.wav", "" })
        EXPECT_FALSE (accepts (name)) << name;
}

TEST_F (SampleLocate, TheFileChooserStartsInTheProjectFolderThenBesideTheLastChoice)
{
    openSong();
    juce::String title, pattern;
    juce::File start;
    juce::File answer;
    // Answers in place of the file dialog and records what it was asked. It captures locals by
    // reference, so setting `answer` changes the next reply; the empty File it starts with means
    // cancelled.
    content->sampleChoicesForTest().sampleFileAnswer = [&] (const juce::String& t, const juce::File& s, const juce::String& p)
    {
        title = t;
        start = s;
        pattern = p;
        return answer;
    };

    content->sampleChoicesForTest().chooseSampleFile (missingUid (oldKick));
    EXPECT_EQ (title, "Locate kick.wav");
    EXPECT_EQ (start, music);
    EXPECT_TRUE (pattern.contains ("*.wav") && pattern.contains ("*.flac")) << pattern;
    EXPECT_FALSE (content->sampleChoicesForTest().choiceActionPendingForTest()) << "cancelled: nothing is saved";

    answer = sampleFolder.getChildFile ("not there.wav");
    content->sampleChoicesForTest().chooseSampleFile (missingUid (oldKick));
    EXPECT_FALSE (content->sampleChoicesForTest().choiceActionPendingForTest()) << "a file that does not exist";

    answer = writeWav (sampleFolder.getChildFile ("picked/kick.wav"));
    content->sampleChoicesForTest().chooseSampleFile (missingUid (oldKick));
    EXPECT_TRUE (content->sampleChoicesForTest().choiceActionPendingForTest());
    // The accepted file starts a write, which has to finish before the next row is tried.
    waitForReading();

    content->sampleChoicesForTest().chooseSampleFile (missingUid (oldSnare));
    // `answer` is still picked/kick.wav, so the chooser for the snare starts in "picked": the last
    // folder carries over from one sample to another.
    EXPECT_EQ (start, answer.getParentDirectory());
}
} // namespace
