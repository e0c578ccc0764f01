/*
 * Checks how the studio finds clips and samples that resemble the selected one, seen through the
 * dock, the tiles and the worker flags. A test hands a snapshot of made-up rows to use(), selects
 * a row and then waits with waitForSimilar(), because the answer comes from a worker thread; notes
 * about missing features are there at once. The outcome is known beforehand: the clips share one
 * set of features and the samples differ in a single number, so grouping, drum clips and distance
 * alone decide what is listed.
 */
#include "StudioResultsFixture.h"
#include "App/FilterStudio/StudioFeature.h"

using tonvik::test::StudioResults;

namespace
{
// Gives each clip the same features, so a pair scores 100 and a test can tell by the ids alone
// which groups were left out.
TonvikStudioQueries::SimilarityRow alike (std::int64_t clipId)
{
    TonvikStudioQueries::SimilarityRow row;
    row.clipId = clipId;
    tonvik::SimilarityFeatures features;
    features.melody = { 2, 2, 1, 2 };
    features.rhythm = { 1.0f, 0.5f, 0.5f, 1.0f };
    features.chords = { 0, 5 };
    row.features = tonvik::Value<tonvik::SimilarityFeatures>::of (std::move (features), tonvik::Origin::computed);
    return row;
}

// Sets one timbre value and leaves the rest at its default, so two samples are as far apart as
// their first numbers: 0.0 and 0.1 are near, 0.0 and 5.0 are not.
TonvikStudioQueries::SoundFeatureRow sound (std::string key, float first)
{
    TonvikStudioQueries::SoundFeatureRow row;
    row.sampleKey = std::move (key);
    row.features.timbre[0] = first;
    return row;
}

/** The kernel keeps the first 15 bytes of a thread's name, which the thread sets itself soon
    after it starts. */
bool threadNamed (const juce::String& name)
{
    return tonvik::test::pumpMessagesUntil ([&name]
    {
        // Linux lists each thread of the process as a folder here. The name in comm ends with a
        // line break, hence the trim; "SoundSimilarityProbe" is looked for as "SoundSimilarity".
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name.substring (0, 15))
                return true;
        return false;
    }, 2000);
}
} // namespace

struct StudioSimilar : StudioResults
{
    /** Groups: 1 and 2 ("Riff"), 3 ("Hook"), 4 ("Beat", a drum clip), 5 ("Lonely", no features). */
    void useClips()
    {
        Snapshot snapshot;
        snapshot.clips = { clipRow (1, "Riff", "a"), clipRow (2, "Riff", "a"), clipRow (3, "Hook", "b", 2), clipRow (4, "Beat", "c", 3),
                           clipRow (5, "Lonely", "d") };
        // Index 3 is clip 4, the fourth row. This reason is what makes it the drum clip that the
        // tests expect to be compared by rhythm.
        snapshot.clips[3].keyReason = "ungeeignet";
        // Clip 5 gets no row here, which is how a clip without features is made.
        snapshot.similarities = { alike (1), alike (2), alike (3), alike (4) };
        // The key is a project id, not a position: clip 4 lies in project 3 and so shows this
        // format.
        snapshot.formats[3] = "flstudio";
        use (std::move (snapshot));
    }

    // Keeps the dock's order, so comparing with a list checks the ranking as well as the members.
    std::vector<long long> similarIds()
    {
        std::vector<long long> ids;
        for (const auto& entry : dock().similar)
            ids.push_back (entry.id);
        return ids;
    }
};

TEST_F (StudioSimilar, AClipListsOneEntryPerOtherGroupAndOnlyTheLatestSelectionAnswers)
{
    useClips();
    // Two selections follow each other without a wait. An answer for clip 1 would list 3 and 4, so
    // the expected 1 and 4 can only belong to clip 3.
    content->studioForTest().selectStudioClip (1, false);
    content->studioForTest().selectStudioClip (3, false);
    EXPECT_TRUE (dock().similarSearching);
    ASSERT_TRUE (waitForSimilar());
    EXPECT_EQ (similarIds(), (std::vector<long long> { 1, 4 })) << "clip 2 stands in group 1; clip 3 is the source";
    ASSERT_EQ (dock().similar.size(), 2u);
    const auto& riff = dock().similar[0];
    EXPECT_EQ (riff.name, "Riff");
    EXPECT_EQ (riff.detail, "Song 1");
    EXPECT_EQ (riff.daw, "ableton");
    EXPECT_EQ (riff.score, 100);
    EXPECT_FALSE (riff.rhythm);
    EXPECT_TRUE (dock().similar[1].rhythm) << "a drum clip is compared by its rhythm";
    EXPECT_EQ (dock().similar[1].daw, "flstudio");
    EXPECT_EQ (dock().similarNote, "");

    content->studioForTest().selectStudioClip (1, false);
    ASSERT_TRUE (waitForSimilar());
    EXPECT_EQ (similarIds(), (std::vector<long long> { 3, 4 })) << "the source's own group is never listed";
}

TEST_F (StudioSimilar, ClipsWithoutFeaturesOrWithoutLikesSaySo)
{
    useClips();
    content->studioForTest().selectStudioClip (5, false);
    EXPECT_FALSE (dock().similarSearching);
    EXPECT_EQ (dock().similarNote, "Similarities could not be calculated for this clip");
    EXPECT_FALSE (studio().similarRunning);

    // The only other clip with features stands in the source's own group, so the search does run
    // but ends with nothing to list.
    use ({ { clipRow (1, "Riff", "a"), clipRow (2, "Riff", "a") }, {}, { alike (1), alike (2) } });
    content->studioForTest().selectStudioClip (1, false);
    ASSERT_TRUE (waitForSimilar());
    EXPECT_TRUE (dock().similar.empty());
    EXPECT_EQ (dock().similarNote, "No similar clips found");
    content->studioForTest().showStudioSimilarView();
    EXPECT_FALSE (studio().similarViewOn) << "an empty list has no similar view";
}

TEST_F (StudioSimilar, TheSimilarViewShowsTheSourceAndItsLikesAndRestoresTheSortAfter)
{
    useClips();
    // Choice 2 is shortestFirst, a sort that differs from the similar view's own, so the return to
    // it can be seen at the end.
    content->studioForTest().chooseStudioSort (2);
    content->studioForTest().selectStudioClip (3, false);
    ASSERT_TRUE (waitForSimilar());
    content->studioForTest().showStudioSimilarView();
    ASSERT_TRUE (studio().similarViewOn);
    EXPECT_EQ (studio().sort, FilterStudioModel::Sort::similarity);
    EXPECT_EQ (view().headerCount(), "Similar to Hook: 3 shown");
    ASSERT_EQ (tileIds(), (std::vector<long long> { 3, 1, 4 })) << "the source first";
    EXPECT_EQ (tiles()[0].similarText, "Source");
    EXPECT_TRUE (tiles()[0].similarSource);
    EXPECT_EQ (tiles()[1].similarText, "100%");
    // The tile stands for the whole group "Riff", clips 1 and 2, hence 2x.
    EXPECT_EQ (tiles()[1].countText, "2x");
    EXPECT_EQ (tiles()[2].countText, juce::String::fromUTF8 ("1x  \xc2\xb7  Rhythm"));

    // Entering again from another source keeps the sort from before the first entry.
    content->studioForTest().selectStudioClip (1, false);
    ASSERT_TRUE (waitForSimilar());
    content->studioForTest().showStudioSimilarView();
    EXPECT_EQ (view().headerCount(), "Similar to Riff: 3 shown");
    content->studioForTest().leaveStudioSimilarView();
    // Had the second entry remembered the sort in force at that moment, this would be similarity.
    EXPECT_EQ (studio().sort, FilterStudioModel::Sort::shortestFirst);
    EXPECT_FALSE (studio().similarViewOn);
    EXPECT_TRUE (studio().similarPercents.empty());
    EXPECT_EQ (stored ("filter_studio_sort"), "2") << "the similar view's sort is never stored";
}

TEST_F (StudioSimilar, AFileListsTheSamplesThatSoundAlike)
{
    Snapshot snapshot;
    // A file's id is its position counted from -1 downwards: a.wav is -1, b.wav -2 and bare.wav
    // -5. The last argument lists the projects that use it.
    snapshot.audio = { file ("a.wav", 1, 0, { 1 }), file ("b.wav", 1, 0, { 1, 2 }), file ("c.wav", 1, 0, { 1, 3 }),
                       file ("d.wav", 1, 0, { 1 }), file ("bare.wav") };
    snapshot.audio[2].labels = { { "bass", "file_name" } };
    snapshot.sounds = { sound ("ext:/s/a.wav", 0.0f), sound ("ext:/s/b.wav", 0.1f), sound ("ext:/s/c.wav", 0.1f),
                        sound ("ext:/s/d.wav", 5.0f), sound ("ext:/s/unknown.wav", 0.1f), sound ("ext:/s/e", 6.0f),
                        sound ("ext:/s/f", 7.0f) };
    // Project 2 alone differs in format. b.wav is used in 1 and 2 and gets no single format; c.wav
    // is used in 1 and 3 and stays "ableton".
    snapshot.formats[2] = "flstudio";
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    content->studioForTest().selectStudioAudio (-1, false);
    ASSERT_TRUE (waitForSimilar());
    ASSERT_EQ (dock().similar.size(), 2u) << "d.wav is too far, and the studio knows no file of the other near key";
    const auto& b = dock().similar[0];
    EXPECT_EQ (b.id, -2);
    EXPECT_EQ (b.sampleKey, "ext:/s/b.wav");
    EXPECT_EQ (b.name, "b.wav");
    EXPECT_EQ (b.detail, "2 projects");
    EXPECT_EQ (b.daw, "") << "projects of two formats";
    const auto& c = dock().similar[1];
    EXPECT_EQ (c.daw, "ableton");
    EXPECT_EQ (c.labels, juce::StringArray ({ "bass" }));
    EXPECT_EQ (c.score, b.score) << "equal percentages in row order";

    // bare.wav has no row in sounds, so the note is there without waiting for a worker.
    content->studioForTest().selectStudioAudio (-5, false);
    EXPECT_EQ (dock().similarNote, "No sound features yet. Read the folder again to compute them.");

    EXPECT_TRUE (threadNamed ("SoundSimilarityProbe"));
    EXPECT_TRUE (threadNamed ("WaveformProbe"));
    content->studioForTest().chooseStudioFilter (3, 0);
    content->studioForTest().selectStudioClip (0, false);
}

TEST_F (StudioSimilar, AFileAloneInTheLibraryHasNoLikes)
{
    Snapshot snapshot;
    snapshot.audio = { file ("a.wav"), file ("twin.wav") };
    snapshot.sounds = { sound ("ext:/s/a.wav", 1.0f), sound ("ext:/s/twin.wav", 1.0f) };
    use (std::move (snapshot));
    content->studioForTest().chooseStudioFilter (3, 1);
    // Choosing the filter already selects the first file, which starts the search that is waited
    // for next.
    ASSERT_EQ (studio().selectedId, -1);
    ASSERT_TRUE (waitForSimilar());
    // At distance 0 the twin counts as the same sample, while a distance of 0.1 in the test before
    // is listed as a like.
    EXPECT_TRUE (dock().similar.empty()) << "the same sound under another key";
    EXPECT_EQ (dock().similarNote, "No similar samples found");
}

TEST_F (StudioSimilar, TheWorkersRunWhileTheStudioIsUsedAndTheFlagsSettle)
{
    useClips();
    content->studioForTest().selectStudioClip (3, false);
    EXPECT_TRUE (threadNamed ("SimilarityProbe"));
    ASSERT_TRUE (waitForSimilar());
    EXPECT_FALSE (studio().similarRunning);
    EXPECT_FALSE (studio().soundSimilarRunning);

    // A new load drops what the workers were asked.
    content->studioForTest().selectStudioClip (1, false);
    // Read after the selection, so that only the load can account for a higher number.
    const auto asked = studio().similarityGeneration;
    content->loadStudio();
    EXPECT_FALSE (studio().similarRunning);
    EXPECT_GT (studio().similarityGeneration, asked);
    // Lets the load finish before the fixture is torn down.
    ASSERT_TRUE (waitForStudio());
}
