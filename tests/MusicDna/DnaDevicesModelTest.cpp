/*
 * Checks how device rows, one per device found in a project file, become the cards for instruments
 * and effects. Rows are tied to projects by id, and songs refer to projects by their index in the
 * vector, with one version chosen to stand for the song. A device counts once for each song whose
 * chosen version holds it; the counts are sorted into sections, from which the card takes its top
 * device and the next ones. The first test runs the whole path, the other two call makeCard and
 * section directly.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaDevicesModel.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Makes a row whose pluginId decides what counts as the same device. A built-in one includes the
// DAW, as in "builtin:bitwig:Reverb", while a plugin is "vst3:Serum" in whichever DAW it is used.
DnaDeviceRow deviceRow (std::int64_t project, std::string name, std::string format = "vst3", std::string role = "instrument",
                        std::string sourceFormat = "ableton")
{
    DnaDeviceRow row;
    row.projectId = project;
    row.role = std::move (role);
    // pluginId and nameKey are made from the arguments first, because the moves below leave name,
    // format and sourceFormat without a dependable value.
    row.pluginId = format == "builtin" ? "builtin:" + sourceFormat + ":" + name : format + ":" + name;
    row.nameKey = name;
    row.name = std::move (name);
    row.format = std::move (format);
    row.sourceFormat = std::move (sourceFormat);
    return row;
}

// Joins name and count, as in "Mid 4", so one comparison covers names, counts and order.
std::vector<std::string> rowNames (const DnaDeviceBars::Section& section)
{
    std::vector<std::string> names;
    for (const auto& row : section.rows)
        names.push_back (row.name + " " + std::to_string (row.count));
    return names;
}

TEST (DnaDevices, CountsEachDeviceOncePerSong)
{
    const FixedNow now (2024);
    std::vector<DnaProject> projects { dnaRow (1, "/a/old.als", "ableton"), dnaRow (2, "/a/new.als", "ableton"),
                                       dnaRow (3, "/b/b.bwproject", "bitwig"), dnaRow (4, "/c/c.mod", "tracker") };
    // Puts the first song into the period 2019 to 2020 and the second into 2021 to 2022, which
    // gives the { 1, 1 } expected for the plugin below.
    projects[1].userYear = 2019;
    projects[2].userYear = 2021;
    // The first argument lists project indices, not ids, and the second is the index of the
    // version that counts: the first song has projects 0 and 1 and is judged by 1, whose id is 2.
    const std::vector<DnaSong> songs { songOf ({ 0, 1 }, 1), songOf ({ 2 }, 2), songOf ({ 3 }, 3) };

    std::vector<DnaDeviceRow> rows;
    for (int track = 0; track < 5; ++track)
        rows.push_back (deviceRow (2, "Serum"));
    // The older version names the same plugin more often otherwise: its name wins, its
    // devices do not count.
    for (int track = 0; track < 7; ++track)
    {
        // Seven rows against six named "Serum", five in project 2 and one in project 3. The
        // pluginId is set back to that of Serum, otherwise this would be a separate device.
        rows.push_back (deviceRow (1, "Serum X"));
        rows.back().pluginId = "vst3:Serum";
    }
    rows.push_back (deviceRow (1, "Old Synth"));
    rows.push_back (deviceRow (2, "Reverb", "builtin", "audioFX"));
    rows.push_back (deviceRow (3, "Reverb", "builtin", "audioFX", "bitwig"));
    rows.push_back (deviceRow (3, "Serum"));
    rows.push_back (deviceRow (4, "Tracker Synth"));
    // No project has the id 9, so this row must be ignored.
    rows.push_back (deviceRow (9, "Nobody's"));
    // A note effect belongs to neither card, so it must not turn up among the effects.
    rows.push_back (deviceRow (2, "Arp", "builtin", "noteFX"));

    const auto cards = dnaDevices (rows, projects, songs, std::nullopt, { { 2019, 2020 }, { 2021, 2022 } });
    EXPECT_EQ (cards.songsWithoutDevices, 1u) << "the tracker module";
    ASSERT_EQ (cards.cards.size(), 2u);

    const auto& instruments = cards.cards[0];
    EXPECT_EQ (instruments.title, "Go-to instruments");
    EXPECT_EQ (instruments.readableSongs, 2u);
    ASSERT_EQ (instruments.sections.size(), 1u);
    EXPECT_EQ (instruments.sections[0].name, "Third-party plugins");
    ASSERT_EQ (instruments.sections[0].rows.size(), 1u) << "nothing of the older version or the tracker counts";
    EXPECT_EQ (instruments.sections[0].rows[0], (DnaDeviceBars::Row { "Serum X", 2, { 1, 1 } }));
    EXPECT_EQ (instruments.top, "Serum X");
    EXPECT_EQ (instruments.topSongs, 2u);
    EXPECT_TRUE (instruments.next.empty());

    const auto& effects = cards.cards[1];
    EXPECT_EQ (effects.title, "Go-to effects");
    ASSERT_EQ (effects.sections.size(), 1u);
    EXPECT_EQ (effects.sections[0].name, "DAW devices");
    // The same name in two DAWs stays two devices, and the DAW is added to the label to tell them
    // apart.
    EXPECT_EQ (rowNames (effects.sections[0]), (std::vector<std::string> { "Reverb (Ableton Live) 1", "Reverb (Bitwig Studio) 1" }));
    EXPECT_EQ (effects.top, "Reverb (Ableton Live)");
    EXPECT_EQ (effects.next, (std::vector<std::string> { "Reverb (Bitwig Studio)" }));

    // The library's grouping, worked out once for every filter, gives the same cards.
    const auto grouping = dnaDeviceGrouping (rows, projects);
    EXPECT_EQ (dnaDevices (grouping, projects, songs, std::nullopt, { { 2019, 2020 }, { 2021, 2022 } }), cards);
    // The grouping was made from all rows, yet a filter of one song must give what a fresh count
    // for that song gives.
    EXPECT_EQ (dnaDevices (grouping, projects, { songs[1] }, std::nullopt, {}),
               dnaDevices (rows, projects, { songs[1] }, std::nullopt, {}));
}

TEST (DnaDevices, TopAndNextAcrossSections)
{
    std::vector<DnaProject> projects;
    std::vector<DnaSong> songs;
    std::vector<DnaDeviceRow> rows;
    for (int i = 0; i < 6; ++i)
    {
        projects.push_back (dnaRow (i + 1, "/s" + std::to_string (i) + ".rpp", "reaper"));
        songs.push_back (songOf ({ (std::size_t) i }, (std::size_t) i));
        rows.push_back (deviceRow (i + 1, "ReaSynth", "builtin", "instrument", "reaper"));
        // Zeta is added before Alpha with the same count of 3, so the expected Alpha before Zeta
        // cannot come from the order of the rows.
        if (i < 3)
            rows.push_back (deviceRow (i + 1, "Zeta"));
        if (i < 3)
            rows.push_back (deviceRow (i + 1, "Alpha"));
        if (i < 4)
            rows.push_back (deviceRow (i + 1, "Mid"));
    }
    const auto card = makeCard ("instrument", "Go-to instruments", rows, projects, songs, std::nullopt, {});
    ASSERT_EQ (card.sections.size(), 2u);
    EXPECT_EQ (rowNames (card.sections[0]), (std::vector<std::string> { "Mid 4", "Alpha 3", "Zeta 3" }));
    EXPECT_TRUE (card.sections[0].rows[0].perPeriod.empty()) << "no periods";
    EXPECT_EQ (card.top, "ReaSynth (REAPER)") << "a built-in device beats every plugin";
    EXPECT_EQ (card.topSongs, 6u);
    // The list of next devices ends after two, so Zeta is left out although it has as many songs
    // as Alpha.
    EXPECT_EQ (card.next, (std::vector<std::string> { "Mid", "Alpha" }));

    const auto none = makeCard ("audioFX", "Go-to effects", rows, projects, songs, std::nullopt, {});
    EXPECT_TRUE (none.sections.empty());
    EXPECT_EQ (none.top, "-");
    EXPECT_EQ (none.topSongs, 0u);
    EXPECT_TRUE (none.next.empty());
    // Readable songs are counted whatever the role, so a card without a single device still
    // reports all six.
    EXPECT_EQ (none.readableSongs, 6u);
}

TEST (DnaDevices, SectionsSortStablyByCount)
{
    // A and C tie at 5 and must keep the order of their map keys, "a" before "c".
    std::map<std::string, DnaDeviceBars::Row> rows { { "a", { "A", 5, {} } }, { "b", { "B", 7, {} } }, { "c", { "C", 5, {} } },
                                                     { "d", { "D", 2, {} } }, { "e", { "E", 9, {} } } };
    const auto sorted = section ("Third-party plugins", rows);
    EXPECT_EQ (rowNames (sorted), (std::vector<std::string> { "E 9", "B 7", "A 5", "C 5", "D 2" }));
}
} // namespace
} // namespace tonvik::test
