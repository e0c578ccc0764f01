/*
 * Drives the list of a plugin's projects and tracks from the outside and checks what it shows and
 * what it asks of its owner. A recording subclass turns callbacks into short texts such as "play
 * 1/11" (project/track), so a test can compare calls and their order in one step. The fixture
 * holds project 1 with tracks 11 and 12, project 2 with 21 and 22, and project 3 with 31; track 22
 * cannot play. Input arrives as search text, clicks or pushed preview state, and results are read
 * from rows, heads and painted text. A search or new projects can replace rows, so pointers to
 * them are short-lived.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "SoundProjectsForTest.h"
#include "UI/Plugins/PluginSoundList.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
/** A list with every callback recorded in order. */
struct RecordedList : PluginSoundList
{
    // The callbacks are in place before setProjects, so requests made while the list first fills
    // are recorded too. The size comes first because picture requests depend on which projects are
    // in view.
    RecordedList()
    {
        setSize (600, 700);
        onPlayRequested = [this] (std::int64_t p, std::int64_t t) { note ("play", p, t); };
        onStopRequested = [this] { events.add ("stop"); };
        onTrackSelected = [this] (std::int64_t p, std::int64_t t) { note ("selected", p, t); };
        onTrackClicked = [this] (std::int64_t p, std::int64_t t) { note ("clicked", p, t); };
        // The position is written with two decimals: a seek to 0.5 in track 11 reads "seek 0.50
        // 1/11".
        onSeekRequested = [this] (std::int64_t p, std::int64_t t, double at) { note ("seek " + juce::String (at, 2), p, t); };
        // Picture requests get their own vector, because layout and scrolling trigger them and
        // they would disturb the exact comparisons of events.
        onPicturesNeeded = [this] (std::int64_t p) { pictures.push_back (p); };
        onUseInNewProject = [this] (std::int64_t p, std::int64_t t) { note ("use", p, t); };
        setProjects (soundProjects());
    }

    void note (const juce::String& what, std::int64_t p, std::int64_t t)
    {
        events.add (what + " " + juce::String (p) + "/" + juce::String (t));
    }

    // Sets the field silently and then runs the search handler directly, so rows can be checked as
    // soon as this returns.
    void type (const juce::String& text)
    {
        searchField().setTextSilently (text);
        searchChanged();
    }

    // Returns the ids in display order. Tracks of closed projects have no row and are therefore
    // missing here.
    std::vector<std::int64_t> shownTrackIds() const
    {
        std::vector<std::int64_t> ids;
        for (const auto& [id, row] : shownRows())
            ids.push_back (id);
        return ids;
    }

    juce::StringArray events;
    std::vector<std::int64_t> pictures;
};
} // namespace

// A hit on the project name keeps all its tracks, while a hit on tracks alone keeps just those
// tracks.
TEST (PluginSoundList, SearchKeepsProjectsByNameOrByTheirMatchingTracks)
{
    const auto projects = soundProjects();
    struct Case
    {
        const char* text;
        std::vector<std::int64_t> projectIds;
        std::vector<std::vector<std::int64_t>> tracks;
        std::vector<bool> byName;
    };
    // "  pad " shows both kinds of match after trimming: project 1 keeps only track 12, project 2
    // keeps 21 and 22 through its name. "KEYS" shows that case is ignored. An empty search keeps
    // everything, yet byName stays false because nothing was matched.
    const Case cases[] = {
        { "", { 1, 2, 3 }, { { 11, 12 }, { 21, 22 }, { 31 } }, { false, false, false } },
        { "  pad ", { 1, 2 }, { { 12 }, { 21, 22 } }, { false, true } },
        { "KEYS", { 3 }, { { 31 } }, { false } },
        { "zzz", {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        const auto matches = filterPluginSounds (projects, c.text);
        // The sizes must agree before the loop, which uses one index for the matches and the
        // expected vectors.
        ASSERT_EQ (matches.size(), c.projectIds.size()) << c.text;
        for (size_t i = 0; i < matches.size(); ++i)
        {
            EXPECT_EQ (matches[i].projectId, c.projectIds[i]) << c.text;
            EXPECT_EQ (matches[i].trackIds, c.tracks[i]) << c.text;
            EXPECT_EQ (matches[i].projectNameMatched, c.byName[i]) << c.text;
        }
    }
}

// Open states chosen during a search are kept apart from the lasting ones, so clearing the search
// brings back what was open before.
TEST (PluginSoundList, ASearchOpensProjectsFoundByTheirTracksAndForgetsItsChoicesWhenCleared)
{
    RecordedList list;
    list.setAllOpen (false);
    EXPECT_FALSE (list.allOpen());
    EXPECT_TRUE (list.shownRows().empty());

    list.type ("pad");
    EXPECT_TRUE (list.shownOpen (1)) << "found through a track: opened";
    EXPECT_FALSE (list.shownOpen (2)) << "found by name: its own open state";
    EXPECT_EQ (list.shownTrackIds(), (std::vector<std::int64_t> { 12 }));
    // The search opened project 1 by itself, but the user can still close it. With 1 closed and 2
    // opened by hand, only rows 21 and 22 remain.
    list.toggleProject (1);
    EXPECT_FALSE (list.shownOpen (1));
    list.toggleProject (2);
    EXPECT_EQ (list.shownTrackIds(), (std::vector<std::int64_t> { 21, 22 }));
    EXPECT_FALSE (list.allOpen());

    list.clearSearch();
    EXPECT_FALSE (list.shownOpen (1));
    EXPECT_FALSE (list.shownOpen (2)) << "the search's choices are gone";
    // Without a search, a toggle changes the lasting state, so project 3 opens and adds row 31.
    list.toggleProject (3);
    EXPECT_EQ (list.shownTrackIds(), (std::vector<std::int64_t> { 31 }));

    // An empty result must not count as all open, although a check over zero projects would hold
    // trivially.
    list.type ("zzz");
    EXPECT_FALSE (list.allOpen()) << "nothing matches";
}

// Rows are rebuilt only when the set of shown tracks changes; otherwise the same components stay
// and receive the new match text.
TEST (PluginSoundList, TypingThatKeepsTheShownRowsKeepsTheRowComponents)
{
    RecordedList list;
    list.type ("pa");
    // These pointers own nothing. They stay valid only as long as the list keeps its rows, which
    // is what the address comparison below proves.
    std::vector<ExportSoundTrackRow*> before;
    for (const auto& [id, row] : list.shownRows())
        before.push_back (row.get());
    ASSERT_EQ (before.size(), 3u);
    // Once trimmed, "pad " finds the same three tracks as "pa": 12, 21 and 22. No row has to be
    // replaced.
    list.type ("pad ");
    ASSERT_EQ (list.shownRows().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (list.shownRows()[i].second.get(), before[i]);
        EXPECT_EQ (before[i]->matchText, "pad") << "only the highlight follows";
    }
    list.type ("Bass");
    EXPECT_EQ (list.shownTrackIds(), (std::vector<std::int64_t> { 11 }));
    // This reference is taken after the search, which has just replaced the rows. The match text
    // keeps the typed capital letter.
    const auto& bass = *list.shownRows()[0].second;
    EXPECT_EQ (bass.matchText, "Bass");
    // The row starts at y 32, below its project's head, and is 60 high across the full width.
    EXPECT_EQ (bass.getBounds(), juce::Rectangle<int> (0, 32, list.headsView().getWidth(), 60)) << "new rows are laid out";
    EXPECT_TRUE (bass.isVisible());
}

TEST (PluginSoundList, PlayPreparesThenAsksAndAnotherTrackStopsTheFirst)
{
    RecordedList list;
    auto* bass = list.rowFor (11);
    ASSERT_NE (bass, nullptr);
    // Playing also selects the track, and the selection is reported first so that the owner knows
    // the track before it is asked to play.
    bass->onPlay();
    EXPECT_EQ (list.events, (juce::StringArray { "selected 1/11", "play 1/11" }));
    bass = list.rowFor (11);
    // The row counts as playing from the request on. Until the owner reports a state, it shows the
    // preparing text and the timer runs.
    EXPECT_EQ (bass->busy(), "Preparing preview");
    EXPECT_TRUE (bass->isPlaying());
    EXPECT_TRUE (list.isTicking());

    list.events.clear();
    // No second "selected" appears, since track 11 is already the selected one.
    bass->onPlay();
    EXPECT_EQ (list.events, (juce::StringArray { "stop", "play 1/11" })) << "pressing play again starts over";

    list.events.clear();
    auto* lead = list.rowFor (21);
    // Clicking another track ends the running preview before the selection moves, but does not
    // start the new track. The timer therefore stops.
    lead->mouseUp (mouseAt (*lead, { 20.0f, 30.0f }, { 20.0f, 30.0f }));
    EXPECT_EQ (list.events, (juce::StringArray { "stop", "selected 2/21", "clicked 2/21" }));
    EXPECT_FALSE (list.isTicking());
    EXPECT_TRUE (list.useInNewProjectButton().isEnabled());
    list.useInNewProjectButton().onClick();
    // The click left three events, so the button's request is at index 3.
    EXPECT_EQ (list.events[3], "use 2/21");

    list.events.clear();
    auto* arp = list.rowFor (22);
    arp->mouseUp (mouseAt (*arp, { 20.0f, 30.0f }, { 20.0f, 30.0f }));
    EXPECT_TRUE (list.events.isEmpty()) << "a row that cannot play takes no clicks";
    // Code may select a track that cannot play, but the button for a new project then stays
    // disabled.
    list.selectTrack (2, 22, true);
    EXPECT_EQ (list.events, (juce::StringArray { "selected 2/22" })) << "selected, not clicked";
    EXPECT_FALSE (list.useInNewProjectButton().isEnabled());
}

TEST (PluginSoundList, PreviewStateFollowsTheControllerAndNoTimerRunsWhileIdle)
{
    RecordedList list;
    EXPECT_FALSE (list.isTicking());
    for (const auto& [id, row] : list.shownRows())
        EXPECT_FALSE (row->isAnimating()) << id;

    // Empty text with true means that the preview is playing.
    list.setPreviewState (11, "", true);
    list.setPreviewPlayhead (12, 0.5);
    EXPECT_EQ (list.playheadFraction(), 0.0) << "another track's playhead is ignored";
    // Positions are limited to the range 0 to 1: 1.7 becomes 1.0, and -0.2 below becomes 0.0.
    list.setPreviewPlayhead (11, 1.7);
    EXPECT_EQ (list.playheadFraction(), 1.0);
    EXPECT_EQ (list.rowFor (11)->playheadPosition(), 1.0);
    list.setPreviewPlayhead (11, -0.2);
    EXPECT_EQ (list.rowFor (11)->playheadPosition(), 0.0);

    // A failure ends the playing state and the timer, but its text stays on the row until it is
    // cleared.
    list.setPreviewState (11, "The preview could not be prepared", false);
    EXPECT_FALSE (list.isTicking());
    EXPECT_EQ (list.rowFor (11)->message(), "The preview could not be prepared");
    list.setPreviewState (0, "", false);
    EXPECT_EQ (list.rowFor (11)->message(), "") << "track 0 clears every text";

    list.setPreviewState (12, "", true);
    // stopPreview drops the playing state itself without waiting for the owner, so the second call
    // finds nothing to stop. States pushed in earlier caused no "stop" of their own.
    list.stopPreview();
    EXPECT_EQ (list.events, (juce::StringArray { "stop" }));
    EXPECT_FALSE (list.isPreviewPlaying());
    list.stopPreview();
    EXPECT_EQ (list.events.size(), 1) << "nothing plays, nothing to stop";
}

// Progress, readiness, look and length must be held per track outside the row components, because
// a new row has to start with the values its predecessor showed.
TEST (PluginSoundList, StatePushedPerTrackSurvivesRebuiltRows)
{
    RecordedList list;
    list.setRenderProgress (11, 0.4);
    list.setWholeTrackReady (12, true);
    list.setLookState (11, PluginLookTile::State::making);
    list.setPreviewLength (11, 6.5);
    list.type ("a");
    list.type ("");
    const auto* bass = list.rowFor (11);
    ASSERT_NE (bass, nullptr);
    EXPECT_EQ (bass->renderProgress(), std::optional<double> (0.4));
    EXPECT_EQ (bass->previewSeconds, 6.5);
    ASSERT_NE (bass->lookTile(), nullptr);
    EXPECT_EQ (bass->lookTile()->getState(), PluginLookTile::State::making);
    EXPECT_TRUE (list.rowFor (12)->isWholeTrackReady());
    EXPECT_EQ (list.rowFor (22)->lookTile()->getState(), PluginLookTile::State::unavailable) << "not playable: no picture";

    // nullopt removes the progress altogether, which differs from a progress of 0.
    list.setRenderProgress (11, std::nullopt);
    EXPECT_FALSE (list.rowFor (11)->renderProgress().has_value());

    // The same track ids come back here, so old values would reappear on the new rows if
    // setProjects did not drop them.
    list.setProjects (soundProjects());
    EXPECT_FALSE (list.rowFor (11)->lookTile()->getState() == PluginLookTile::State::making) << "a new plugin forgets them";
}

TEST (PluginSoundList, NotePicturesReplaceTheRowsButKeepTheKindOfTracksThatCannotPlay)
{
    RecordedList list;
    NotePictureView picture;
    picture.notes.push_back ({ 0.1, 0.2, 0.3, 0.1, 0.8f });
    // Each entry names its track and brings picture, label and kind together. Track 21 thereby
    // changes to demo notes.
    list.setTrackPictures (2, { { 21, picture, "Shortened", ExportPreviewKind::demoNotes },
                                { 22, picture, "Shortened", ExportPreviewKind::trackNotes } });
    const auto& lead = list.shownProjects()[1].tracks[0];
    const auto& arp = list.shownProjects()[1].tracks[1];
    EXPECT_EQ (lead.pictureLabel, "Shortened");
    EXPECT_EQ (lead.previewKind, ExportPreviewKind::demoNotes);
    EXPECT_EQ (arp.picture.notes.size(), 1u);
    EXPECT_EQ (arp.previewKind, ExportPreviewKind::trackNotes) << "unchanged for a track that cannot play";
}

TEST (PluginSoundList, PicturesAreAskedForOncePerProjectThatScrollsIntoView)
{
    std::vector<ExportSoundProject> many;
    // Twelve projects with four rows of 60 pixels need at least 2880 pixels, far more than the 700
    // of the list. Ids such as 300 to 303 for project 3 keep tracks unique.
    for (int p = 1; p <= 12; ++p)
    {
        std::vector<ExportSoundTrack> tracks;
        for (int t = 0; t < 4; ++t)
            tracks.push_back (soundTrack (p * 100 + t, "Track " + juce::String (t)));
        many.push_back (soundProject (p, "Project " + juce::String (p), std::move (tracks)));
    }
    RecordedList list;
    // Drops the requests that the fixture's projects caused in the constructor.
    list.pictures.clear();
    list.setProjects (many);
    // A copy is needed, since the recorded vector keeps growing while the test scrolls.
    const auto firstScreen = list.pictures;
    ASSERT_FALSE (firstScreen.empty());
    EXPECT_EQ (firstScreen.front(), 1);
    EXPECT_LT (firstScreen.size(), 12u) << "only what is in view";

    // The viewport limits this position to its lowest valid one, so the view jumps straight to the
    // last projects.
    list.scrollView().setViewPosition (0, list.headsView().getHeight());
    const auto afterScroll = list.pictures.size();
    EXPECT_GT (afterScroll, firstScreen.size());
    list.scrollView().setViewPosition (0, 0);
    EXPECT_EQ (list.pictures.size(), afterScroll) << "scrolling back asks again for nothing";
    // Sorting a copy puts equal ids side by side, where adjacent_find can detect a repeated
    // request.
    std::vector<std::int64_t> sorted = list.pictures;
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (std::adjacent_find (sorted.begin(), sorted.end()), sorted.end()) << "never twice";

    list.pictures.clear();
    list.setAllOpen (false);
    // The closed state outlives the new projects, but the record of what was asked for does not:
    // opening project 1 asks for it again.
    list.setProjects (many);
    EXPECT_TRUE (list.pictures.empty()) << "closed projects are never asked for";
    list.toggleProject (1);
    EXPECT_EQ (list.pictures, (std::vector<std::int64_t> { 1 }));
}

// A search without a match replaces only the scrolled part and keeps the button and the note on
// effects. A message replaces those as well.
TEST (PluginSoundList, MessagesAndEmptySearchesReplaceTheList)
{
    RecordedList list;
    list.type ("xyz");
    EXPECT_FALSE (list.scrollView().isVisible());
    EXPECT_TRUE (list.useInNewProjectButton().isVisible());
    auto text = paintedText (list);
    EXPECT_TRUE (text.has ("No project or track matches \"xyz\"."));
    EXPECT_TRUE (text.has ("Check the spelling or clear the search."));
    EXPECT_TRUE (text.has ("Instrument only, without the track's effects."));

    list.type ("");
    list.setPreviewState (11, "", true);
    // A message also stops the running preview and empties the projects, so no sound continues
    // without a row to stop it from.
    list.setMessage ("No library project uses this plugin.");
    EXPECT_EQ (list.events, (juce::StringArray { "stop" }));
    EXPECT_TRUE (list.shownProjects().empty());
    EXPECT_FALSE (list.scrollView().isVisible());
    EXPECT_FALSE (list.useInNewProjectButton().isVisible());
    text = paintedText (list);
    EXPECT_TRUE (text.has ("No library project uses this plugin."));
    EXPECT_FALSE (text.has ("Instrument only")) << "only the message";
}

// A head has separate click areas: the name can open the project, while the arrow and the blank
// part open and close the head.
TEST (PluginSoundHeads, HeadsOpenAndCloseAndTheirNamesOpenTheProject)
{
    RecordedList list;
    std::vector<std::int64_t> opened;
    auto& heads = list.headsView();
    ASSERT_EQ (heads.heads.size(), 3u);
    // A copy, because toggling can rebuild the heads and would leave a reference dangling.
    const auto first = heads.heads[0];
    const juce::Point<int> arrow (first.x + 10, first.y + 16), name (first.x + 60, first.y + 16);
    const juce::Point<int> blank (first.x + first.width - 5, first.y + 16);
    EXPECT_EQ (heads.projectAt (name), 1);
    // 0 means that no project link lies under the point.
    EXPECT_EQ (heads.projectAt (arrow), 0);

    ASSERT_TRUE (list.shownOpen (1));
    heads.activateHead (first, name);
    EXPECT_FALSE (list.shownOpen (1)) << "without onOpenProject the name opens and closes too";
    heads.activateHead (first, arrow);
    EXPECT_TRUE (list.shownOpen (1));
    list.onOpenProject = [&] (std::int64_t p) { opened.push_back (p); };
    heads.activateHead (heads.heads[0], name);
    EXPECT_EQ (opened, (std::vector<std::int64_t> { 1 }));
    EXPECT_TRUE (list.shownOpen (1)) << "opening the project leaves the head as it was";
    heads.activateHead (heads.heads[0], blank);
    EXPECT_FALSE (list.shownOpen (1));

    // Hover and tooltip follow the name area only, so the hint appears just where a click opens
    // the project.
    heads.mouseMove (mouseAt (heads, name.toFloat()));
    EXPECT_EQ (list.hoveredProjectId(), 1);
    EXPECT_EQ (heads.getTooltip(), "Open this project in the Project library");
    heads.mouseMove (mouseAt (heads, blank.toFloat()));
    EXPECT_EQ (list.hoveredProjectId(), 0);
    EXPECT_EQ (heads.getTooltip(), "");

    auto withEmpty = soundProjects();
    withEmpty.push_back (soundProject (4, "Empty", {}));
    list.setProjects (withEmpty);
    // Read again after setProjects. With no tracks there is nothing to fold, so even a click near
    // the left edge opens the project.
    const auto empty = heads.heads.back();
    EXPECT_EQ (heads.linkArea (empty), empty.bounds()) << "a project without tracks is all link";
    heads.activateHead (empty, { empty.x + 5, empty.y + 5 });
    EXPECT_EQ (opened.back(), 4);
}

TEST (PluginSoundHeads, TheNameGetsWhatTheDawNameLeaves)
{
    auto project = soundProject (1, "A rather long project name that needs room", {});
    const int full = PluginSoundHeads::nameWidth (project);
    EXPECT_EQ (PluginSoundHeads::shownNameWidth (project, 2000), full);
    const int narrow = PluginSoundHeads::shownNameWidth (project, 300);
    EXPECT_LT (narrow, full);
    EXPECT_GT (narrow, 0);
    // When the DAW name takes all the room, the width ends at 0 and does not turn negative.
    EXPECT_EQ (PluginSoundHeads::shownNameWidth (project, 60), 0);

    RecordedList list;
    list.type ("pad");
    const auto text = paintedText (list.headsView());
    EXPECT_TRUE (text.has ("Pad Sketches"));
    EXPECT_TRUE (text.has ("Ableton Live 11"));
}
