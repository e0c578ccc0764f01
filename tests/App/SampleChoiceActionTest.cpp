/*
 * Follows a choice of a file for a missing sample from the page to its end: the choice is stored,
 * its folder is searched for other missing samples, the projects concerned are read again and a
 * bar reports the result with an undo. The tests compare the user_sample_choices and
 * missing_samples tables with the log, the rows and the bar. The choices of one action share an
 * action id, which ties them to the bar and the undo. Much of this runs in the background, so the
 * tests wait for a state or a log line before they check.
 */
#include "SampleChoiceFixture.h"
#include "App/Project/SampleChoiceFeature.h"
#include "ScanQueueFixture.h"
#include "App/Scan/ScanFeature.h"

using namespace tonvik::test;

namespace
{
const std::string oldKick = "/old/kick.wav";
const std::string oldSnare = "/old/snare.wav";
const std::string oldHat = "/old/hat.wav";

/** Two songs: A misses a kick, a snare and a hat, B the same kick. The folder the user picks
    from holds the new kick, one snare and two hats the index cannot tell apart. */
struct SampleChoiceAction : SampleChoiceFixture
{
    juce::File songA, songB, pack, kickV2;

    void SetUp() override
    {
        SampleChoiceFixture::SetUp();
        // After a skip in the base SetUp the folders and the library cannot be relied on, so
        // nothing more is built.
        if (IsSkipped())
            return;
        songA = writeProject (music.getChildFile ("A/Song.dawproject"), { oldKick, oldSnare, oldHat });
        songB = writeProject (music.getChildFile ("B/Other.dawproject"), { oldKick });
        pack = sampleFolder.getChildFile ("pack");
        kickV2 = writeWav (pack.getChildFile ("kick_v2.wav"));
        writeWav (pack.getChildFile ("snare.wav"));
        writeWav (pack.getChildFile ("a/hat.wav"));
        writeWav (pack.getChildFile ("b/hat.wav"));
        show();
        // The songs have to be read before the page opens, since the rows come from what the
        // reading found missing. The assertion at the end stops a test whose starting state is not
        // there.
        readMusic();
        openSamples (songA);
        ASSERT_NE (shownRow (missingUid (oldKick)), nullptr);
    }

    /** Saves the file for the row and waits until the action has ended and everything it read. */
    void choose (const juce::String& uid, const juce::File& file)
    {
        content->sampleChoicesForTest().saveSampleChoice (uid, file.getFullPathName());
        finish();
    }

    // For tests that start the action in some other way than choose(), such as by a drop or
    // through the box.
    void finish()
    {
        // The pending flag covers the search of the folder and the report; reads still in the
        // queue are waited for separately afterwards.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->sampleChoicesForTest().choiceActionPendingForTest(); }, 20000));
        waitForReading();
    }

    // The lookup path is the one the project names, such as /old/kick.wav, and not the chosen
    // file. Without a stored choice the result is empty, so a test can check for that.
    std::string actionIdOf (const std::string& lookupPath)
    {
        const auto found = query ("SELECT action_id FROM user_sample_choices WHERE lookup_path = '" + lookupPath + "'");
        return found.empty() ? std::string() : found[0][0];
    }

    std::string projectIdOf (const juce::File& song)
    {
        // at() throws when the song is not in the library, so a wrong path cannot pass as a
        // project without missing samples.
        return query ("SELECT id FROM projects WHERE path = '" + song.getFullPathName().toStdString() + "'").at (0).at (0);
    }

    // Counts the rows of one project by file name: 1 means the sample is still missing, 0 that it
    // was found.
    int missingIn (const juce::File& song, const std::string& name)
    {
        return (int) query ("SELECT id FROM missing_samples WHERE project_id = " + projectIdOf (song) + " AND file_name = '" + name + "'")
            .size();
    }
};

TEST_F (SampleChoiceAction, AChoiceByHandFindsTheFolderMatesAndIsReportedWithAnUndo)
{
    // The two times enclose the action, so an id taken from the clock in milliseconds has to lie
    // between them.
    const auto before = juce::Time::currentTimeMillis();
    choose (missingUid (oldKick), kickV2);
    const auto after = juce::Time::currentTimeMillis();

    const auto action = actionIdOf (oldKick);
    ASSERT_FALSE (action.empty());
    EXPECT_GE (std::stoll (action), before) << "a fresh action id is the time it began";
    EXPECT_LE (std::stoll (action), after);
    // Both rows carry the same action id but different rules: von_hand for the kick the user
    // picked, gleicher_ordner for the snare found beside it. The two hats in a and b match equally
    // well, so neither is stored.
    EXPECT_EQ (storedChoices(), (std::vector<std::string> { oldKick + " | " + kickV2.getFullPathName().toStdString() + " | von_hand | " + action,
                                                            oldSnare + " | " + pack.getChildFile ("snare.wav").getFullPathName().toStdString()
                                                                + " | gleicher_ordner | " + action }))
        << "the hats cannot be told apart";
    EXPECT_EQ (query ("SELECT scope, lookup_size FROM user_sample_choices WHERE lookup_path = '" + oldKick + "'"),
               (std::vector<std::vector<std::string>> { { "", "" } }));

    EXPECT_TRUE (log.contains ("Sample choice | save | /old/kick.wav | " + kickV2.getFullPathName()));
    EXPECT_TRUE (log.contains ("Sample choice | same folder | 1 found"));
    // The two projects are song A, where the choice was made, and song B, which names the same
    // kick.
    EXPECT_EQ (log.count ("Sample choice | read again | 2 projects"), 1);
    EXPECT_EQ (content->scanForTest().queue().runs().back().title, "Search now");

    // Both projects were read again with the choices.
    EXPECT_EQ (missingIn (songA, "kick.wav"), 0);
    EXPECT_EQ (missingIn (songA, "snare.wav"), 0);
    EXPECT_EQ (missingIn (songA, "hat.wav"), 1);
    EXPECT_EQ (missingIn (songB, "kick.wav"), 0);
    ASSERT_NE (rowNamed ("kick_v2.wav"), nullptr);
    EXPECT_EQ (rowNamed ("kick_v2.wav")->originLabel, "chosen by you");
    ASSERT_NE (rowNamed ("snare.wav"), nullptr);
    EXPECT_EQ (rowNamed ("snare.wav")->originLabel, "same folder");

    const auto& bar = samplesView().choiceBar();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.message(), "You chose kick_v2.wav for kick.wav. In the same folder Tonvik found 1 more missing sample: snare.wav.");
    // Song A missed three samples and two were placed, which leaves the hat. Of the two projects
    // read again one is the open page, which leaves one other.
    EXPECT_EQ (bar.detail(), "1 sample is still missing. Your choice also applies to 1 other project that uses the same file.");
    EXPECT_TRUE (log.contains ("Sample choice | result | action " + juce::String (action) + " | You chose kick_v2.wav"));
    EXPECT_EQ (content->sampleChoicesForTest().undoActionIdForTest(), std::stoll (action));

    samplesView().choiceBar().close();
    EXPECT_EQ (content->sampleChoicesForTest().undoActionIdForTest(), 0) << "closing the bar withdraws the undo";
}

TEST_F (SampleChoiceAction, TheActionIdOutgrowsAStoredOneFromTheFuture)
{
    // The stored id lies 3,600,000 ms, one hour, ahead of the clock. The new action has to take
    // that id plus one, so that ids keep rising even when the clock is behind them.
    const auto future = juce::Time::currentTimeMillis() + 3'600'000;
    change ("INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, action_id, created_at) "
            "VALUES ('', '/else/x.wav', '', '/else/y.wav', 'von_hand', " + std::to_string (future) + ", 1)");
    choose (missingUid (oldKick), kickV2);
    EXPECT_EQ (actionIdOf (oldKick), std::to_string (future + 1));
}

TEST_F (SampleChoiceAction, AFolderFindNeverOverwritesAChoiceTheKeyHasAlready)
{
    // Stored after the page was read, so the page does not know it.
    change ("INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, action_id, created_at) "
            "VALUES ('', '/old/snare.wav', '', '/elsewhere/snare.wav', 'von_hand', 7, 1)");
    choose (missingUid (oldKick), kickV2);
    // Action 7 is the one inserted above, so finding it here shows that the search left the row
    // alone.
    EXPECT_EQ (actionIdOf (oldSnare), "7");
    EXPECT_EQ (query ("SELECT chosen_path, rule FROM user_sample_choices WHERE lookup_path = '" + oldSnare + "'"),
               (std::vector<std::vector<std::string>> { { "/elsewhere/snare.wav", "von_hand" } }));
    // The snare already has its choice and the hats are ambiguous, so the folder yields nothing to
    // report.
    EXPECT_EQ (samplesView().choiceBar().message(),
               "You chose kick_v2.wav for kick.wav. No other missing samples of this project are in that folder.");
}

TEST_F (SampleChoiceAction, AFileDroppedOntoARowIsSavedWithoutABox)
{
    // The view's callback is called as a drop would call it. Naming the file settles by hand what
    // the folder search leaves open between the two hats.
    samplesView().onFileDropped (missingUid (oldHat), pack.getChildFile ("a/hat.wav").getFullPathName());
    EXPECT_EQ (content->sampleChoicesForTest().locateBoxForTest(), nullptr);
    finish();
    EXPECT_EQ (query ("SELECT chosen_path, rule FROM user_sample_choices WHERE lookup_path = '" + oldHat + "'"),
               (std::vector<std::vector<std::string>> { { pack.getChildFile ("a/hat.wav").getFullPathName().toStdString(), "von_hand" } }));
    EXPECT_EQ (missingIn (songA, "hat.wav"), 0);
}

TEST_F (SampleChoiceAction, ANewFileForARowPresentThroughAChoiceReplacesThatChoice)
{
    choose (missingUid (oldKick), kickV2);
    // Once placed, the row goes by the name of the chosen file, so it is looked up as kick_v2.wav.
    const auto* kick = rowNamed ("kick_v2.wav");
    ASSERT_NE (kick, nullptr);
    const auto first = query ("SELECT id, action_id FROM user_sample_choices WHERE lookup_path = '" + oldKick + "'").at (0);

    const auto other = writeWav (sampleFolder.getChildFile ("other/kick_v3.wav"));
    choose (kick->uid, other);
    // The query still uses the old path: a second choice made on the placed row has to land on the
    // path the project names, not on the path of the first chosen file.
    const auto second = query ("SELECT id, chosen_path, rule, action_id FROM user_sample_choices WHERE lookup_path = '" + oldKick + "'");
    ASSERT_EQ (second.size(), 1u);
    // The same id with a later action id shows that the row was updated in place and not deleted
    // and added again.
    EXPECT_EQ (second[0][0], first[0]) << "the row keeps its id";
    EXPECT_EQ (second[0][1], other.getFullPathName().toStdString());
    EXPECT_EQ (second[0][2], "von_hand");
    EXPECT_GT (std::stoll (second[0][3]), std::stoll (first[1]));
    EXPECT_NE (rowNamed ("kick_v3.wav"), nullptr);
}

TEST_F (SampleChoiceAction, UndoRemovesTheWholeActionAndReadsTheProjectsAgain)
{
    choose (missingUid (oldKick), kickV2);
    const auto action = actionIdOf (oldKick);
    // The kick and the snare found with it, so the undo has more than the user's own pick to
    // remove.
    ASSERT_EQ (storedChoices().size(), 2u);

    content->sampleChoicesForTest().undoSampleChoice();
    // The bar and the undo id go at once, before the projects are read again, so the same action
    // cannot be undone twice.
    EXPECT_FALSE (samplesView().choiceBar().isVisible());
    EXPECT_EQ (content->sampleChoicesForTest().undoActionIdForTest(), 0);
    EXPECT_TRUE (log.contains ("Sample choice | undo | action " + juce::String (action)));
    // The choice logged this line once and the undo has to log it again, so the wait is for the
    // second one.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Sample choice | read again | 2 projects") == 2; }));
    waitForReading();
    EXPECT_TRUE (query ("SELECT id FROM user_sample_choices").empty());
    EXPECT_EQ (missingIn (songA, "kick.wav"), 1);
    EXPECT_EQ (missingIn (songA, "snare.wav"), 1);
    // Song B gained its kick through the choice, so the undo has to read it again as well.
    EXPECT_EQ (missingIn (songB, "kick.wav"), 1);
    EXPECT_NE (shownRow (missingUid (oldKick)), nullptr);

    // Nothing left to undo: the bar only hides.
    samplesView().showChoiceBar ("Something", {});
    content->sampleChoicesForTest().undoSampleChoice();
    EXPECT_FALSE (samplesView().choiceBar().isVisible());
    // The count stays at 1, so the second call ended without starting an action.
    EXPECT_EQ (log.count ("Sample choice | undo | "), 1);
}

TEST_F (SampleChoiceAction, ForgettingDeletesTheChoiceAndReadsAgainAlsoWhenItHadGone)
{
    samplesView().onFileDropped (missingUid (oldHat), pack.getChildFile ("a/hat.wav").getFullPathName());
    finish();
    const auto* hat = rowNamed ("hat.wav");
    ASSERT_NE (hat, nullptr);
    // The row has to be present through the choice, or there would be nothing to forget.
    ASSERT_FALSE (hat->missing);
    const auto id = query ("SELECT id FROM user_sample_choices WHERE lookup_path = '" + oldHat + "'").at (0).at (0);

    content->sampleChoicesForTest().forgetSampleChoice (hat->uid);
    EXPECT_TRUE (log.contains ("Sample choice | forget | " + juce::String (id)));
    // Only song A names the hat, so each step reads one project: the drop logged the first line,
    // forgetting logs the second.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Sample choice | read again | 1 projects") == 2; }));
    waitForReading();
    EXPECT_TRUE (query ("SELECT id FROM user_sample_choices").empty());
    EXPECT_EQ (missingIn (songA, "hat.wav"), 1);

    // A choice that vanished behind the page's back still reads the project it placed a sample in.
    samplesView().onFileDropped (missingUid (oldHat), pack.getChildFile ("b/hat.wav").getFullPathName());
    finish();
    const auto* again = rowNamed ("hat.wav");
    ASSERT_NE (again, nullptr);
    ASSERT_FALSE (again->missing);
    // The choice is deleted directly in the database while the page still shows the hat as placed,
    // so the page acts on a choice that no longer exists.
    change ("DELETE FROM user_sample_choices");
    content->sampleChoicesForTest().forgetSampleChoice (again->uid);
    // The second drop logged the third line, so the fourth belongs to forgetting a choice that had
    // already gone.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Sample choice | read again | 1 projects") == 4; }));
    waitForReading();
    EXPECT_EQ (missingIn (songA, "hat.wav"), 1);
}

TEST_F (SampleChoiceAction, AChoiceBoundToItsProjectReadsNoOtherProject)
{
    // Gives the missing samples of song A its own uid as their scope, which binds a choice made
    // there to this project.
    changeMissing ("UPDATE missing_samples SET lookup_scope = '" + uidOf (songA).toStdString() + "' WHERE project_id = "
                   + projectIdOf (songA));
    // The page read its rows before the scope was changed, so it has to load them again to pass
    // the scope on with the choice.
    content->reloadOpenProject();
    choose (missingUid (oldKick), kickV2);
    EXPECT_EQ (query ("SELECT scope FROM user_sample_choices WHERE lookup_path = '" + oldKick + "'").at (0).at (0), uidOf (songA).toStdString());
    EXPECT_TRUE (log.contains ("Sample choice | read again | 1 projects"));
    // Song B names the same path, but the choice carries the scope of song A and must not reach
    // it.
    EXPECT_EQ (missingIn (songB, "kick.wav"), 1);
}

TEST_F (SampleChoiceAction, MovingToAnotherProjectBeforeTheReadEndsShowsNothingButKeepsTheWork)
{
    // Saved directly and not through choose(), which would wait for the end and leave no moment to
    // change the page.
    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldKick), kickV2.getFullPathName());
    // At this log line the choices are stored and the reading has been requested, but no result
    // has been reported yet.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Sample choice | read again | "); }, 20000));
    openSamples (songB);
    waitForReading();

    EXPECT_FALSE (samplesView().choiceBar().isVisible());
    EXPECT_FALSE (log.contains ("Sample choice | result | "));
    // The kick and the snare stay stored; leaving the page drops only the report, not the action's
    // work.
    EXPECT_EQ (storedChoices().size(), 2u);
    EXPECT_EQ (missingIn (songA, "kick.wav"), 0);
    EXPECT_EQ (missingIn (songB, "kick.wav"), 0);
}

TEST_F (SampleChoiceAction, ASecondChoiceWhileTheFirstIsFollowedDropsTheFirstSilently)
{
    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldKick), kickV2.getFullPathName());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Sample choice | read again | "); }, 20000));
    // The folder b holds nothing but this hat, so the second action adds exactly one choice.
    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldHat), pack.getChildFile ("b/hat.wav").getFullPathName());
    finish();

    EXPECT_EQ (log.count ("Sample choice | result | "), 1);
    EXPECT_TRUE (log.contains ("Sample choice | result | action " + juce::String (actionIdOf (oldHat)) + " | You chose hat.wav."));
    // Kick and snare come from the first action and the hat from the second, so replacing the
    // report must not remove what was stored.
    EXPECT_EQ (storedChoices().size(), 3u) << "the first action's choices stay";
    EXPECT_EQ (missingIn (songA, "kick.wav"), 0);
    EXPECT_EQ (missingIn (songA, "hat.wav"), 0);
}

TEST_F (SampleChoiceAction, ASecondChoiceWhileTheFirstFolderIsSearchedReadsTheFirstChoiceAgainUnreported)
{
    // A folder large enough that its search is still running when the second choice comes.
    const auto big = sampleFolder.getChildFile ("big");
    // Makes 20 folders of 1,000 empty files each, 20,000 in all, none of them named like a missing
    // sample.
    for (int folder = 0; folder < 20; ++folder)
        for (int file = 0; file < 1000; ++file)
            big.getChildFile ("pack " + juce::String (folder)).getChildFile ("hit " + juce::String (file) + ".wav").create();
    const auto kick = writeWav (big.getChildFile ("kick_big.wav"));

    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldKick), kick.getFullPathName());
    // The second choice must come while the first search runs; any earlier or later it would test
    // another case.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->sampleChoicesForTest().followSearchRunningForTest(); }, 20000));
    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldHat), pack.getChildFile ("b/hat.wav").getFullPathName());
    // No messages are pumped in between, so the second call itself ends the first search.
    EXPECT_FALSE (content->sampleChoicesForTest().followSearchRunningForTest());
    finish();

    EXPECT_EQ (log.count ("Sample choice | same folder | "), 1) << "only the second action searched its folder to the end";
    EXPECT_EQ (log.count ("Sample choice | result | "), 1);
    EXPECT_TRUE (log.contains ("Sample choice | result | action " + juce::String (actionIdOf (oldHat)) + " | "));
    // The first action never got as far as its own reading, so its choice would be stored without
    // effect if the second did not see to both projects.
    EXPECT_TRUE (log.contains ("Sample choice | read again | 2 projects")) << "the first choice reaches both projects";
    EXPECT_EQ (missingIn (songB, "kick.wav"), 0);
    EXPECT_EQ (missingIn (songA, "hat.wav"), 0);
}

TEST_F (SampleChoiceAction, CancellingTheScanWhileTheReadWaitsReportsAtOnce)
{
    // The state is shared, because the queue owns the fake scan while the test still has to look
    // at what the scan did.
    auto blocking = std::make_shared<FakeScanState>();
    content->scanForTest().queue().setScanMaker ([blocking] (const ScanQueue::Request& request, ScanQueue::ScanSetup setup)
                                             {
                                                 // The request and the setup are kept in the shared
                                                 // state. The fake scan then holds the queue, so the
                                                 // reading that follows the choice has to wait behind
                                                 // it.
                                                 blocking->request = request;
                                                 blocking->setup = std::move (setup);
                                                 return std::make_unique<FakeScan> (blocking);
                                             });
    content->startScan (music, false, false, {});
    ASSERT_TRUE (blocking->started);

    content->sampleChoicesForTest().saveSampleChoice (missingUid (oldKick), kickV2.getFullPathName());
    // A filled queue shows that the action has come as far as its reading, which cannot begin yet.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->scanForTest().queue().queued().empty(); }, 20000));
    EXPECT_FALSE (samplesView().choiceBar().isVisible());

    // Cancelling also drops the waiting read, so the action can no longer learn what was found.
    // The checks follow without pumping messages, so the report has to come within this call.
    content->cancelScan();
    const auto& bar = samplesView().choiceBar();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.message(), "You chose kick_v2.wav for kick.wav.");
    // Songs A and B were both waiting to be read, hence two.
    EXPECT_EQ (bar.detail(), "2 projects could not be checked.");
    EXPECT_FALSE (content->sampleChoicesForTest().choiceActionPendingForTest());
    // The choice itself is stored although nothing was read again, so it can still be undone.
    EXPECT_EQ (content->sampleChoicesForTest().undoActionIdForTest(), std::stoll (actionIdOf (oldKick)));
}

TEST_F (SampleChoiceAction, AMissingSampleLocatedThroughTheBoxEndsChosenAndTheBarShows)
{
    useSampleFolders ({ sampleFolder.getFullPathName() });
    // Named exactly like the missing sample, unlike kick_v2.wav in the pack, so the box offers
    // this one file.
    const auto kick = writeWav (sampleFolder.getChildFile ("drums/kick.wav"));
    auto* box = locate (missingUid (oldKick));
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->rowCount(), 1);
    box->select (0);
    box->use();
    finish();
    // The box may close only after the action has ended, so its going is waited for separately.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->sampleChoicesForTest().locateBoxForTest() == nullptr; }));

    const auto* row = rowNamed ("kick.wav");
    ASSERT_NE (row, nullptr);
    EXPECT_FALSE (row->missing);
    EXPECT_EQ (row->originLabel, "chosen by you");
    EXPECT_EQ (query ("SELECT chosen_path FROM user_sample_choices").at (0).at (0), kick.getFullPathName().toStdString());

    auto& bar = samplesView().choiceBar();
    ASSERT_TRUE (bar.isShowing());
    EXPECT_TRUE (bar.message().startsWith ("You chose kick.wav. "));
    // The bar's bounds are turned into the content's coordinates, which both the hit test and the
    // snapshot below expect.
    const auto area = content->getLocalArea (&bar, bar.getLocalBounds());
    const auto* onTop = content->getComponentAt (area.getCentre());
    // The topmost component may also be a child of the bar, such as its text or a button; anything
    // else would lie over it.
    EXPECT_TRUE (onTop == &bar || bar.isParentOf (onTop)) << "nothing covers the bar";
    // The picture covers just the bar and starts at its top left corner, so positions inside the
    // bar can be used as pixel positions.
    const auto shot = content->createComponentSnapshot (area);
    const auto shotFile = juce::File (freshFolder ("shots").string()).getChildFile ("choice-bar.png");
    {
        // The block closes the stream, so the picture is completely written by the time a failure
        // names it.
        juce::FileOutputStream out (shotFile);
        juce::PNGImageFormat().writeImageToStream (shot, out);
    }
    std::set<std::uint32_t> colours;
    const auto text = bar.textArea();
    // Every second pixel of a row is enough to collect the colours and halves the work.
    for (int y = text.getY(); y < text.getBottom(); ++y)
        for (int x = text.getX(); x < text.getRight(); x += 2)
            colours.insert (shot.getPixelAt (x, y).getARGB());
    // An empty area has only a few colours, while the smoothed edges of drawn text add many shades
    // between text and background.
    EXPECT_GT (colours.size(), 4u) << "the headline is drawn in the bar: " << shotFile.getFullPathName();
}
} // namespace

namespace
{
TEST_F (SampleChoiceAction, AFileNamedInDecomposedFormIsStoredAsTheDiskSpellsIt)
{
    // The project names the file precomposed; the sample folder came from a Mac volume.
    const std::string composed = "/old/M\xc3\xa4" "dchen.wav";
    const auto song = writeProject (music.getChildFile ("C/Girl.dawproject"), { composed });
    readMusic();
    openSamples (song);
    // Here the umlaut is a plain a followed by the combining diaeresis, two code points where the
    // project has one. The literal is split before "dchen" because the d would otherwise be read
    // as part of the hex escape.
    const auto decomposed = writeWav (sampleFolder.getChildFile (juce::String::fromUTF8 ("vocals/Ma\xcc\x88" "dchen.wav")));
    useSampleFolders ({ sampleFolder.getFullPathName() });

    auto* box = locate (missingUid (composed));
    ASSERT_NE (box, nullptr);
    ASSERT_EQ (box->rowCount(), 1) << "names compare precomposed";
    box->select (0);
    box->use();
    finish();

    // The two spellings look alike but differ in their bytes, so the path has to be stored just as
    // the disk has it. A path turned into the composed form would not open on a file system that
    // compares bytes.
    EXPECT_EQ (query ("SELECT chosen_path FROM user_sample_choices").at (0).at (0), decomposed.getFullPathName().toStdString())
        << "the precomposed path names no file here";
    // The missing sample is looked up under the project's own composed spelling, which the choice
    // leaves as it is.
    EXPECT_EQ (missingIn (song, "M\xc3\xa4" "dchen.wav"), 0) << "the next read finds the chosen file";
    EXPECT_TRUE (samplesView().choiceBar().message().startsWith (juce::String::fromUTF8 ("You chose M\xc3\xa4" "dchen.wav. ")))
        << "a file named like the sample: " << samplesView().choiceBar().message();
}
} // namespace
