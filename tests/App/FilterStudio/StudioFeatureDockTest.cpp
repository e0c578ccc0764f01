/*
 * Stores songs in a library, starts the program's content and reads what the Filter studio's dock
 * holds after a selection. The fixtures differ in the songs they store, and a test then selects a
 * group by its id and compares the dock's data. One test goes on from the dock to the project page
 * and back. The order is fixed: store, start, select, read.
 */
#include "App/StudioControllerFixture.h"
#include "App/Library/LibraryFeature.h"
#include "App/FilterStudio/StudioFeature.h"

using tonvik::test::StudioController;

namespace
{
const juce::String dot = juce::String::fromUTF8 ("  \xc2\xb7  ");

/** The dock of the Filter studio and the group that holds a clip. */
struct StudioDock : StudioController
{
    // Gives a reference into the studio's own model, so it is good only while that model's groups
    // stay in place. A clip in no group throws, which fails the test at once where a made-up group
    // would give misleading values.
    const FilterStudioModel::Group& groupOf (std::int64_t clipId)
    {
        for (const auto& group : studio().data.model.groups)
            for (const auto member : group.clipIds)
                if (member == clipId)
                    return group;
        throw std::runtime_error ("no group");
    }

    const StudioDockData& dock() { return content->studioViewForTest().detailDock().getData(); }
};

struct StudioDockFacts : StudioDock
{
    /** One clip "Riff" of one note at pitch 60 in each of three songs, and an unnamed clip in
        a song of its own. */
    void SetUp() override
    {
        StudioDock::SetUp();
        // A skip inside the base SetUp() only leaves that function, so without this check the
        // songs would be stored on a fixture that is not ready.
        if (IsSkipped())
            return;
        for (const auto* path : { "/m/a.als", "/m/b.als", "/m/c.als" })
        {
            // The same "fp-shared" goes into the three songs, and the tests find the clips as one
            // group of three projects.
            auto riff = noteClip ("Riff", 1, "fp-shared");
            // With one note the highest pitch is also the lowest, which the dock shows as "C4-C4".
            riff.second.pitchHigh = tonvik::Value<std::int32_t>::of (60, tonvik::Origin::computed);
            store (song (path), { riff });
        }
        // The project's uid is kept so that a place read from the dock can be matched to this
        // song.
        soloUid = store (song ("/m/solo.als"), { noteClip ("", 2, "fp-solo") });
        start();
    }

    // Takes the const off the group so that a test can put in facts the stored songs do not have.
    // The change is made in the shared model itself and has to come before the selection that
    // fills the dock.
    FilterStudioModel::Group& editableGroup (std::int64_t id)
    {
        return const_cast<FilterStudioModel::Group&> (groupOf (id));
    }

    juce::String soloUid;
};
} // namespace

TEST_F (StudioDockFacts, AGroupShowsItsFactsAndWhereItIsUsed)
{
    const auto id = groupOf (clipNamed ("Riff")).id;
    content->studioForTest().selectStudioClip (id, false);
    EXPECT_EQ (studio().selectedId, id);
    EXPECT_EQ (dock().id, id);
    EXPECT_EQ (dock().title, "Riff");
    EXPECT_EQ (dock().subtitle, "Bass" + dot + "3 projects");
    EXPECT_EQ (dock().notesText, "1 note" + dot + "C4-C4");
    EXPECT_EQ (dock().lengthText, "1 bar");
    EXPECT_EQ (dock().keyText, "C major");
    EXPECT_EQ (dock().tempoText, "120");
    EXPECT_EQ (dock().tempoHint, "from the project file");
    EXPECT_TRUE (dock().canDrag);
    EXPECT_EQ (dock().reason, "");
    // The results showed the group's tile, which read its picture.
    ASSERT_TRUE (studio().pictures.contains (id));
    EXPECT_EQ (dock().pictureNote, studio().pictures.at (id).note);
    EXPECT_TRUE (dock().hasType);
    ASSERT_EQ (dock().projects.size(), 3u) << "every clip of the group";
    for (const auto& project : dock().projects)
    {
        EXPECT_EQ (project.countText, "1x");
        EXPECT_EQ (project.daw, "ableton");
    }
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0) << "a plain selection plays nothing";
}

TEST_F (StudioDockFacts, TheDockSaysWhatIsUnknownAndCountsManyProjects)
{
    const auto id = groupOf (clipNamed ("Riff")).id;
    auto& group = editableGroup (id);
    // The group has 3 projects already, and 1231 more make 1234, enough to show the thousands
    // separator. The ids start at 100000 to keep clear of the stored ones, as a duplicate would
    // not add to the set.
    for (int i = 0; i < 1231; ++i)
        group.projects.insert (100000 + i);
    group.mutedCount = 2;
    // The value is absent and carries only a reason; the dock turns that reason into words, in the
    // text for the length and in the hint for the key.
    group.length = tonvik::Value<tonvik::LengthBand>::none ("mixed");
    group.key = tonvik::Value<std::string>::none ("ungeeignet");
    content->studioForTest().selectStudioClip (id, false);
    EXPECT_EQ (dock().subtitle, "Bass" + dot + "1,234 projects" + dot + "2 muted");
    EXPECT_EQ (dock().lengthText, "unknown length (length differs between projects)");
    EXPECT_EQ (dock().keyText, "unknown");
    EXPECT_EQ (dock().keyHint, "this looks like a drum track, a key does not apply");
}

TEST_F (StudioDockFacts, AnUnnamedClipInOneProjectIsTitledByItsTrack)
{
    // Stays 0 when no row is unnamed, which the assertion after the loop catches before the id is
    // used.
    std::int64_t unnamed = 0;
    for (const auto& row : studio().data.model.rows)
        if (row.name.empty())
            unnamed = row.clipId;
    ASSERT_GT (unnamed, 0);
    // The clip is alone in its group, and its clip id serves as the group's id here.
    content->studioForTest().selectStudioClip (unnamed, false);
    EXPECT_EQ (dock().title, "Bass (unnamed)");
    EXPECT_EQ (dock().subtitle, "solo") << "the project's name, without a track before it";
    EXPECT_EQ (dock().notesText, "2 notes" + dot + "C4-E4");

    content->studioForTest().selectStudioClip (999999, false);
    EXPECT_EQ (dock().id, unnamed) << "an id the snapshot does not hold leaves the dock as it was";
}

TEST_F (StudioDockFacts, APlaceOpensTheProjectAtItsClipUnlessTheClipChanged)
{
    std::int64_t unnamed = 0;
    for (const auto& row : studio().data.model.rows)
        if (row.name.empty())
            unnamed = row.clipId;
    content->studioForTest().selectStudioClip (unnamed, false);
    ASSERT_EQ (dock().projects.size(), 1u);
    ASSERT_EQ (dock().projects[0].places.size(), 1u);
    // A copy, so that it stays as it was while the tabs change and can be opened a second time
    // below.
    auto place = dock().projects[0].places[0];
    EXPECT_EQ (place.projectUid, soloUid);

    auto changed = place;
    // Only the hash differs, so the place still leads to its project but no longer matches the
    // clip stored there.
    changed.contentHash = "re-read with other notes";
    // The changed place is opened first: after a successful opening, a selection left over from it
    // could not be told from a wrong one.
    content->studioForTest().openStudioPlace (changed);
    auto& page = content->libraryViewForTest().projectDetail();
    EXPECT_EQ (content->shownTab(), 0);
    EXPECT_EQ (page.statusText(), "This clip has changed since it was found");
    EXPECT_EQ (page.arrangementView().selectedClip(), 0) << "nothing is selected";
    EXPECT_TRUE (content->libraryForTest().returnPointForTest().fromFilterStudio);
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "Filter studio");

    // The untouched place leads to the same page, and now the clip is selected.
    content->studioForTest().openStudioPlace (place);
    EXPECT_EQ (page.arrangementView().selectedClip(), unnamed);

    content->returnFromProject();
    EXPECT_EQ (content->shownTab(), 1) << "back to the Filter studio";
}

namespace
{
/** One clip in a song whose stored tempo carries every digit its file gave. */
struct StudioDockLongTempo : StudioDock
{
    void SetUp() override
    {
        StudioDock::SetUp();
        if (IsSkipped())
            return;
        auto project = song ("/m/fool.ptx");
        // More decimals than the dock shows: the expected text keeps one of them, "141.3".
        project.tempo = "141.3001179245283";
        store (project, { noteClip ("Riff", 1, "fp-fool") });
        start();
    }
};
} // namespace

// The dock shows the tempo as the library row and the page do, not every stored digit.
TEST_F (StudioDockLongTempo, ATempoShowsAsThePageShowsIt)
{
    content->studioForTest().selectStudioClip (groupOf (clipNamed ("Riff")).id, false);
    EXPECT_EQ (dock().tempoText, "141.3");
}
