/*
 * Feeds hand-made use rows to the functions that fill the studio dock and compares the finished
 * texts, counts and order. Clip uses go in first and make the project entries; instrument uses are
 * then added to the same dock, joining a project that is there or making a new one. The last test
 * checks the small text helpers by themselves, where the order of the checks decides which reason
 * is given.
 */
#include "App/FilterStudio/StudioDockPlaces.h"

#include <gtest/gtest.h>

namespace
{
using TonvikStudioQueries::InstrumentOccurrence;
using TonvikStudioQueries::Occurrence;

// Builds one row whose placement follows from the scene name: an empty name means the arrangement.
// The key comes from track and bar, so track 10 at bar 5 gives "key-10-5", while a use without a
// bar counts as bar 0.
Occurrence use (std::int64_t project, std::int64_t track, std::string trackName, std::optional<std::int64_t> bar,
                std::string scene = {})
{
    Occurrence row;
    row.projectId = project;
    row.trackId = track;
    row.trackName = std::move (trackName);
    row.bar = bar;
    // Read before the next line moves the scene name away; after that the string can no longer be
    // relied on to say which placement it was.
    row.placement = scene.empty() ? "arrangement" : "scene";
    row.sceneName = std::move (scene);
    row.projectUid = "uid-" + std::to_string (project);
    row.useKey = "key-" + std::to_string (track) + "-" + std::to_string (bar.value_or (0));
    row.contentHash = "hash";
    row.useOrdinal = bar.value_or (0);
    return row;
}

// Project 7 is in neither map, so its rows exercise the fallback to an empty name and format.
const std::map<std::int64_t, juce::String> names { { 1, "Sunset" }, { 2, "Night" } };
const std::map<std::int64_t, std::string> formats { { 1, "ableton" }, { 2, "reaper" } };

TEST (StudioDockPlaces, UsesAreListedByProjectAndTrackBarsFirst)
{
    // The rows are deliberately out of order: the Bass bars come as 17, 5, 9 with a scene between
    // them, so the sorted texts below cannot be a copy of the input order.
    const std::vector<Occurrence> rows {
        use (1, 10, "Bass", 17),           use (1, 10, "Bass", 5),       use (1, 11, "Keys", {}, "Verse"),
        use (1, 10, "Bass", {}, "Chorus"), use (1, 10, "Bass", 9),       use (1, 11, "Keys", {}),
        use (2, 20, "Sub", {}),            use (2, 20, "Sub", 3),        use (7, 30, "Lead", {}, "Intro"),
    };
    StudioDockData dock;
    appendStudioOccurrences (dock, rows, names, formats);

    ASSERT_EQ (dock.projects.size(), 3u);
    const auto& sunset = dock.projects[0];
    EXPECT_EQ (sunset.projectId, 1);
    EXPECT_EQ (sunset.name, "Sunset");
    EXPECT_EQ (sunset.daw, "ableton");
    // Four Bass uses and two Keys uses; the count covers the project and not one track.
    EXPECT_EQ (sunset.countText, "6x");
    EXPECT_FALSE (sunset.expanded);
    ASSERT_EQ (sunset.places.size(), 2u);
    // Bars come first in rising order under one "Arrangement", and the scene follows.
    EXPECT_EQ (sunset.places[0].text, juce::String::fromUTF8 ("Bass  \xc2\xb7  Arrangement, bar 5, 9, 17, Chorus"));
    // An arrangement use without a bar goes after the scenes, as a bare "Arrangement". The line's
    // placement and scene name below are therefore those of its first use, "Verse".
    EXPECT_EQ (sunset.places[1].text, juce::String::fromUTF8 ("Keys  \xc2\xb7  Scene Verse, Arrangement"));
    EXPECT_EQ (sunset.places[0].useKey, "key-10-5") << "the address of the line's first use";
    EXPECT_EQ (sunset.places[0].placement, "arrangement");
    EXPECT_EQ (sunset.places[1].placement, "scene");
    EXPECT_EQ (sunset.places[1].sceneName, "Verse");
    EXPECT_EQ (sunset.places[0].projectUid, "uid-1");
    EXPECT_EQ (sunset.places[0].addresses.size(), 6u) << "every use in the project, not only the track's";
    EXPECT_EQ (sunset.places[1].addresses.size(), 6u);

    EXPECT_EQ (dock.projects[1].places[0].text, juce::String::fromUTF8 ("Sub  \xc2\xb7  Arrangement, bar 3, Arrangement"));
    EXPECT_EQ (dock.projects[1].countText, "2x");
    EXPECT_EQ (dock.projects[2].name, "") << "a project the snapshot does not know";
    EXPECT_EQ (dock.projects[2].daw, "");
    EXPECT_EQ (dock.projects[2].places[0].text, juce::String::fromUTF8 ("Lead  \xc2\xb7  Scene Intro"));
}

TEST (StudioDockPlaces, InstrumentUsesJoinTheirProjectOrMakeTheirOwn)
{
    const std::vector<Occurrence> clipUses { use (1, 10, "Bass", 1), use (1, 10, "Bass", 2) };
    StudioDockData dock;
    appendStudioOccurrences (dock, clipUses, names, formats);

    InstrumentOccurrence pad;
    pad.projectId = 1;
    pad.projectUid = "uid-1";
    pad.device = "ableton_drum_rack";
    pad.part = "C1";
    pad.trackId = 10;
    pad.trackName = "Drums";
    // Copied from the pad and then changed: another project, an empty part and no track, to reach
    // the fallback texts.
    auto loose = pad;
    loose.projectId = 2;
    loose.projectUid = "uid-2";
    loose.device = "fl_sampler";
    loose.part = "";
    loose.trackId = 0;
    loose.trackName.reset();
    // Comes after the clip uses are in the dock, as the pad has to find project 1 there. Project 2
    // has no entry yet and gets one.
    appendInstrumentPlaces (dock, clipUses, { pad, loose }, names, formats);

    ASSERT_EQ (dock.projects.size(), 2u);
    // Two clip uses and one pad make three.
    EXPECT_EQ (dock.projects[0].countText, "3x");
    ASSERT_EQ (dock.projects[0].places.size(), 2u);
    EXPECT_EQ (dock.projects[0].places[1].text, juce::String::fromUTF8 ("Drum Rack pad C1 \xc2\xb7 Drums"));
    EXPECT_EQ (dock.projects[0].places[1].placement, "instrument");
    EXPECT_TRUE (dock.projects[0].places[1].addresses.empty());

    const auto& own = dock.projects[1];
    EXPECT_EQ (own.name, "Night");
    // The format comes from the map for project 2, not from the device the row names.
    EXPECT_EQ (own.daw, "reaper");
    EXPECT_EQ (own.countText, "1x") << "a project that uses the sample only in an instrument";
    EXPECT_EQ (own.places[0].text, juce::String::fromUTF8 ("Sampler channel \xc2\xb7 on no imported track"));
    EXPECT_EQ (own.places[0].projectUid, "uid-2");
}

TEST (StudioDockPlaces, ReasonsAndNoteNames)
{
    // The octave is the number divided by 12, less 1: 60 / 12 - 1 = 4. For 127 the division gives
    // 10 with 7 left over, which is G in octave 9.
    EXPECT_EQ (noteName (60), "C4");
    EXPECT_EQ (noteName (0), "C-1");
    EXPECT_EQ (noteName (127), "G9");
    EXPECT_EQ (noteName (61), "C#4");
    EXPECT_EQ (noteName (11), "B-1");

    EXPECT_EQ (unknownText ("unknown length", "mixed", "length differs between projects"),
               "unknown length (length differs between projects)");
    // This reason has a text of its own, so the third argument is left out; for "mixed" above,
    // that argument is what shows.
    EXPECT_EQ (unknownText ("unknown length", "Rechenweg wie-benutzt@1 nicht vermerkt", "whatever"),
               "unknown length (Calculation is not recorded)");

    // Starts from a row with nothing to complain about and then changes it step by step. The
    // changes add up, so the later checks also show which reason wins.
    TonvikStudioQueries::PlaybackRow row;
    row.notesCurrent = row.usesCurrent = true;
    row.usedNotes = { 1, 2, 3 };
    row.usedTicks = 3840;
    EXPECT_EQ (playbackReason (row), "");
    // Zero ticks count as unknown, just like the missing value below.
    row.usedTicks = 0;
    EXPECT_EQ (playbackReason (row), "Used length is unknown");
    row.usedTicks.reset();
    EXPECT_EQ (playbackReason (row), "Used length is unknown");
    // The length is still missing here, yet the uses that are not current are named first.
    row.usesCurrent = false;
    EXPECT_EQ (playbackReason (row), "Calculation is not recorded");
    row.usesCurrent = true;
    // The length is missing here too, so the lack of notes also goes before it.
    row.usedNotes.clear();
    EXPECT_EQ (playbackReason (row), "No sounding notes are stored for this clip");
}
} // namespace
