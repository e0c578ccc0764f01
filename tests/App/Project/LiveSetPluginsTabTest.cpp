#include "../ControllerFixture.h"

#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Scan/Road/ProjectFile.h"
#include "UI/Project/PluginsTabView.h"
#include "ViewModel/Project/ClipTexts.h"

#include <map>
#include <set>

namespace tonvik::test
{
// A set saved by Live 8, whose 20 tracks have no names of their own: its 93 devices sit on 14
// of them, 29 on the one that the arrangement calls "Track 7".
TEST_F (ControllerFixture, TheLive8SetsPluginsTabShowsEveryTracksChainUnderTheArrangementsName)
{
    TONVIK_REQUIRE_FIXTURES (shared, "ableton-als");
    const auto set = juce::File (shared.string()).getChildFile ("dawtool-live8-patch-markers-auto.als");
    if (! set.existsAsFile())
        GTEST_SKIP() << "shared fixture ableton-als/" << set.getFileName() << " is not on this machine";
    auto read = ProjectScan::readAnyProjectFile (set, nullptr, nullptr, {});
    ASSERT_EQ (read.error, "") << read.diagnosis;
    const auto uid = lib.storeProject (std::move (read.project));

    make();
    content->setSize (1280, 800);
    content->openProject (uid);
    ASSERT_TRUE (content->openProjectForTest().loaded);

    // The arrangement names a track without a name by its place; it draws a lane only for a
    // track with clips, so the names come from the tracks themselves, each lane's among them.
    TonvikQueries::ProjectViewRows stored;
    ASSERT_EQ (TonvikQueries::loadProjectView (lib.library.reader(), content->openProjectForTest().rowId, stored, 0), "");
    std::map<juce::String, juce::String> nameByKey;
    std::set<juce::String> names;
    for (const auto& track : stored.tracks)
    {
        nameByKey[juce::String (track.dawId)] = ClipTexts::trackName (track);
        names.insert (ClipTexts::trackName (track));
    }
    for (const auto& lane : content->pageModelForTest().arrangement().lanes)
        EXPECT_TRUE (names.contains (lane.name)) << lane.name;

    auto& tab = content->libraryViewForTest().projectDetail().pluginsView();
    ASSERT_FALSE (tab.isByPlugin());
    // Tall enough for every line of every chain.
    tab.setSize (1280, 2000);
    juce::Image picture (juce::Image::ARGB, tab.getWidth(), tab.getHeight(), true);
    {
        juce::Graphics g (picture);
        tab.paintEntireComponent (g, true);
    }

    // A chain is the tiles of one track; its name stands left of its first line.
    std::map<juce::String, int> devicesByTrack;
    for (const auto& tile : tab.drawnTiles())
    {
        EXPECT_TRUE (tile.row.onTrack) << tile.row.name;
        ++devicesByTrack[tile.row.trackKey];
    }
    EXPECT_EQ (tab.drawnTiles().size(), 93u) << "every device By track";
    EXPECT_EQ (devicesByTrack.size(), 14u) << "one chain a track";
    EXPECT_EQ (devicesByTrack["als_track_6"], 29);
    const auto chains = PluginsTabTable::chainsOf (tab.visibleRows());
    ASSERT_EQ (chains.size(), 14u);
    for (const auto& chain : chains)
        EXPECT_EQ (chain.name, nameByKey[chain.rows.front()->trackKey]);
    EXPECT_EQ (chains.front().name, "Track 3") << "the first track with devices";

    // By plugin, each device names its track as the arrangement does, its rack after it.
    for (const auto& row : tab.data().rows)
    {
        EXPECT_EQ (row.trackName, nameByKey[row.trackKey]) << row.name;
        EXPECT_TRUE (row.track.startsWith (row.trackName)) << row.track;
    }
}
} // namespace tonvik::test
