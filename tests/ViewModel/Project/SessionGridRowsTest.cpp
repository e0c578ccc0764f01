/*
 * Loads hand-made session rows into a ProjectViewModel and checks the grid it builds: messages,
 * columns, shared slots, colours, tooltips and what can be played or dragged. A test takes rows
 * from sessionRows, or from pageRows when it wants no scenes, adds cells made by midiCell, changes
 * the fields it is about and hands everything to load. A cell joins its scene through sceneId, so
 * the ids on both sides must agree. Expectations index tracks and cells by position, which makes
 * the order of sessionCells part of the test.
 */
#include "ViewModel/PageRows.h"
#include "Support/LogCapture.h"

#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Gives a cell that can play, from which tests override single fields. An empty list for notes
// still means known notes, namely none; a test that needs unknown notes must set usedNotes to
// Value::none itself.
TonvikQueries::SessionCellRow midiCell (std::int64_t sceneId, std::int64_t trackId, std::int64_t clipId,
                                        std::vector<tonvik::UsedNote> notes = quarterNotes ({ 60, 67 }))
{
    TonvikQueries::SessionCellRow cell;
    cell.sceneId = sceneId;
    cell.trackId = trackId;
    cell.trackPosition = trackId - 1;
    cell.trackDawId = "t" + std::to_string (trackId);
    cell.trackName = "Track " + std::string (1, (char) ('A' + trackId - 1));
    cell.clipId = clipId;
    cell.name = "Clip " + std::to_string (clipId);
    cell.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    cell.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    cell.audioReason = "kein Audio-Inhalt";
    return cell;
}

// Scene ids count from 100, so sessionRows (3) gives 100, 101 and 102. The names stay unset, which
// makes the model number the scenes itself.
TonvikQueries::ProjectViewRows sessionRows (int sceneCount)
{
    auto rows = pageRows();
    for (int i = 0; i < sceneCount; ++i)
        rows.scenes.push_back ({ 100 + i, i, std::nullopt });
    return rows;
}

// Keeps the model alive while a test reads from it. A reference got through session() belongs to
// this model and must not be used once load has replaced it.
struct Loaded
{
    ProjectViewModel model;
    const SessionData& session() const { return model.session(); }
};

std::unique_ptr<Loaded> load (const TonvikQueries::ProjectViewRows& rows)
{
    auto loaded = std::make_unique<Loaded>();
    loaded->model.setRows (rows);
    return loaded;
}
} // namespace

TEST (SessionGridRows, EmptySessions)
{
    auto rows = pageRows();
    // The cell points at scene 100, but pageRows brings no scenes, so the lack of scenes decides
    // the message and the cell leaves no track behind.
    rows.sessionCells = { midiCell (100, 1, 1) };
    auto loaded = load (rows);
    EXPECT_EQ (loaded->session().message, "No scenes in this project.");
    EXPECT_TRUE (loaded->session().tracks.empty());
    EXPECT_TRUE (loaded->session().cells.empty());
    EXPECT_TRUE (loaded->session().sceneNames.empty());
    EXPECT_TRUE (loaded->model.scenePlayClips().empty());

    rows = sessionRows (3);
    // Scene 7 is not among 100 to 102. With its only cell gone the grid has scenes but no clips,
    // and all three count as trailing.
    rows.sessionCells = { midiCell (7, 1, 1) };
    loaded = load (rows);
    EXPECT_EQ (loaded->session().message, "No clips in the session view of this project.");
    EXPECT_EQ (loaded->session().trailingEmptyScenes, 3);
    EXPECT_EQ (loaded->session().sceneNames, (std::vector<juce::String> { "Scene 1", "Scene 2", "Scene 3" }));
    EXPECT_TRUE (loaded->session().tracks.empty()) << "a cell of an unknown scene is dropped whole";
    EXPECT_EQ (loaded->model.sceneRows().size(), 3u);
}

TEST (SessionGridRows, OnlyEmptyScenesAtTheEndAreTrailing)
{
    auto rows = sessionRows (5);
    rows.scenes[1].name = "Drop";
    rows.scenes[2].name = "";
    // Clips sit in scenes 100 and 102. Scene 101 is empty too, but a used scene follows it, so
    // only 103 and 104 count: 2.
    rows.sessionCells = { midiCell (100, 1, 1), midiCell (102, 1, 2) };
    const auto loaded = load (rows);
    EXPECT_EQ (loaded->session().trailingEmptyScenes, 2);
    EXPECT_EQ (loaded->session().sceneNames[1], "Drop");
    EXPECT_EQ (loaded->session().sceneNames[2], "Scene 3");
    EXPECT_EQ (loaded->session().message, "");
}

TEST (SessionGridRows, CellsTracksAndSlots)
{
    auto rows = sessionRows (2);
    auto first = midiCell (100, 2, 5);
    first.trackName = "";
    first.trackPosition = 6;
    first.trackColor = "#336699";
    auto second = midiCell (100, 2, 6);
    second.name.reset();
    second.trackName = "";
    second.trackPosition = 6;
    second.trackColor = "#336699";
    second.color = "#AA0000";
    auto other = midiCell (101, 1, 7);
    // Columns follow the order in which the cells first name a track: track 2 gets column 0
    // although its position is 6, track 1 gets column 1 although its position is 0. The first two
    // cells have scene and track in common and so share a slot.
    rows.sessionCells = { first, second, other };

    const auto loaded = load (rows);
    const auto& session = loaded->session();
    ASSERT_EQ (session.tracks.size(), 2u);
    EXPECT_EQ (session.tracks[0].name, "Track 7") << "named from its position, not its column";
    EXPECT_EQ (session.tracks[0].colour.getARGB(), 0xFF336699u);
    EXPECT_EQ (session.tracks[0].dawId, "t2");
    ASSERT_EQ (session.cells.size(), 3u);
    EXPECT_TRUE (session.cells[0].sharesSlot);
    EXPECT_TRUE (session.cells[1].sharesSlot);
    EXPECT_FALSE (session.cells[2].sharesSlot);
    EXPECT_EQ (session.cells[2].trackIndex, 1);
    EXPECT_EQ (session.cells[2].sceneIndex, 1);
    EXPECT_EQ (session.cells[0].clip.tooltip, "Clip 5\nfrom the project file");
    EXPECT_EQ (session.cells[1].clip.text, "unnamed clip");
    EXPECT_EQ (session.cells[1].clip.tooltip, "unnamed clip\nno clip name in the project file");
    // The clip's own colour wins, then the track's, then a neutral grey: cell 0 has only a track
    // colour, cell 1 has both, cell 2 has neither.
    EXPECT_EQ (session.cells[0].colour.getARGB(), 0xFF336699u);
    EXPECT_EQ (session.cells[1].colour.getARGB(), 0xFFAA0000u);
    EXPECT_EQ (session.cells[2].colour.getARGB(), 0xFF7A8494u);

    const auto& plays = loaded->model.scenePlayClips();
    ASSERT_EQ (plays.size(), 2u);
    EXPECT_EQ (plays[0].clipId, 5) << "the first clip of a shared slot plays it";
    EXPECT_EQ (plays[0].lengthTicks, 3840);
    // The play list carries the stored track name, empty here, while clipAndTrackName below fills
    // in the fallback.
    EXPECT_EQ (plays[0].trackName, "");
    EXPECT_TRUE (plays[0].notes.known);
    EXPECT_EQ (plays[1].clipId, 7);

    EXPECT_EQ (loaded->model.clipAndTrackName (6), (std::pair<juce::String, juce::String> ("unnamed clip", "Track 7")));
}

TEST (SessionGridRows, MidiCellsPlayFromTheirSoundingNotes)
{
    auto rows = sessionRows (1);
    auto cell = midiCell (100, 1, 1);
    cell.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of ({ quarterNotes ({ 60, 67 }), {} });
    // Known but empty notes and a length of 0: the clip can still be played, but there is nothing
    // to drag and no length to take a beat fraction of.
    auto silent = midiCell (100, 2, 2, {});
    silent.usedTicks = tonvik::Value<std::int64_t>::of (0);
    rows.sessionCells = { cell, silent };
    rows.tracks = { track (9, "Lead") };
    rows.arrClips = { midiClip (30, 9, "0", 3840) };

    auto loaded = load (rows);
    const auto& cells = loaded->session().cells;
    EXPECT_TRUE (cells[0].canPlay && cells[0].canDrag);
    EXPECT_EQ (cells[0].playTooltip, "Play clip");
    EXPECT_EQ (cells[0].dragTooltip, "Drag MIDI clip");
    EXPECT_EQ (cells[0].notes.notes.size(), 2u);
    // Pitches 60 to 67 span only 8 rows, so the picture is made taller than its notes need.
    EXPECT_EQ (cells[0].notes.pitchRows, 12);
    // One beat is 960 of the clip's 3840 ticks: 960 / 3840 = 0.25.
    EXPECT_DOUBLE_EQ (*cells[0].notes.beatFraction, 0.25);
    EXPECT_TRUE (cells[1].canPlay);
    EXPECT_FALSE (cells[1].canDrag);
    EXPECT_EQ (cells[1].dragTooltip, "No sounding notes are stored for this clip");
    EXPECT_FALSE (cells[1].notes.beatFraction.has_value());
    EXPECT_TRUE (loaded->session().sceneCanPlay[0]);

    std::vector<tonvik::UsedNote> notes;
    std::int64_t length = 0;
    EXPECT_TRUE (loaded->model.playbackNotes (1, notes, length));
    EXPECT_TRUE (loaded->model.playbackExpressions (1).has_value());
    EXPECT_TRUE (loaded->model.playbackNotes (30, notes, length)) << "the arrangement's clips follow the session's";

    // Each pass changes one of the two calculations in a fresh copy of rows, so either one alone
    // must be enough to withhold the notes, although midiCell filled usedNotes. The tooltip then
    // falls back to the reason why there is no audio.
    for (const auto* missing : { "wie-benutzt", "klingende-noten" })
    {
        auto older = rows;
        dropCalc (older, missing);
        older.calcs.push_back ({ missing, 2 });
        loaded = load (older);
        EXPECT_FALSE (loaded->model.playbackNotes (1, notes, length)) << missing;
        EXPECT_FALSE (loaded->session().cells[0].canPlay) << missing;
        EXPECT_EQ (loaded->session().cells[0].playTooltip, "the clip holds no audio") << missing;
        EXPECT_FALSE (loaded->session().sceneCanPlay[0]) << missing;
    }
}

TEST (SessionGridRows, SampleAndPatternCells)
{
    auto rows = sessionRows (3);
    auto sample = midiCell (100, 1, 1, {});
    sample.sampleId = 44;
    sample.fileShare = std::pair { 0.0, 0.5 };
    auto missing = midiCell (101, 1, 2, {});
    missing.sampleId = 45;
    missing.sampleMissing = true;
    auto pattern = midiCell (102, 2, 3);
    // With the used notes unknown, the stored pattern notes step in. They are enough to play and
    // draw the clip but not to drag it.
    pattern.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht gerechnet");
    pattern.patternNotes = tonvik::Value<std::vector<tonvik::Note>>::of ({ { "0", "1", "40", std::nullopt, std::nullopt, std::nullopt, {} } });
    auto nothing = midiCell (102, 3, 4);
    nothing.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht gerechnet");
    // Neither notes, sample nor reason is left, so the tooltip can only say "unknown".
    nothing.audioReason = "";
    rows.sessionCells = { sample, missing, pattern, nothing };

    const auto loaded = load (rows);
    const auto& cells = loaded->session().cells;
    EXPECT_EQ (cells[0].sampleId, 44);
    EXPECT_TRUE (cells[0].canPlay && cells[0].canDrag);
    ASSERT_TRUE (cells[0].window.has_value());
    EXPECT_EQ (cells[0].window->end, 0.5);
    EXPECT_EQ (cells[0].playTooltip, "Play sample\nThe part of the sample this clip plays, unstretched. DAW tempo, pitch and volume are not considered.");
    EXPECT_EQ (cells[0].dragTooltip, "Drag sample");

    EXPECT_FALSE (cells[1].canPlay || cells[1].canDrag);
    EXPECT_EQ (cells[1].playTooltip, "the file is missing");
    EXPECT_EQ (cells[1].dragTooltip, "the file is missing");
    EXPECT_FALSE (loaded->session().sceneCanPlay[1]) << "a missing sample does not make its scene playable";

    EXPECT_TRUE (cells[2].canPlay);
    EXPECT_FALSE (cells[2].canDrag);
    EXPECT_EQ (cells[2].notes.notes.size(), 1u);
    EXPECT_EQ (cells[2].playTooltip,
               "Play clip\nNotes as stored in the pattern. The pattern length is unknown, so the picture ends at the last note");

    EXPECT_FALSE (cells[3].canPlay);
    EXPECT_EQ (cells[3].playTooltip, "unknown");
    EXPECT_TRUE (loaded->session().sceneCanPlay[2]) << "the pattern cell plays its scene";
}

TEST (SessionGridRows, DisabledClipsDoNotMakeTheirScenePlayable)
{
    struct Case
    {
        std::optional<std::string> enable;
        bool scenePlays;
    };
    // Only the exact texts "false" and "0" switch a clip off. "False" and "no" count as on, and so
    // does a missing value. The clip itself stays playable in each case; just its scene is
    // affected.
    const Case cases[] = { { "false", false }, { "0", false }, { "False", true }, { "no", true }, { "true", true },
                           { std::nullopt, true } };
    for (const auto& c : cases)
    {
        auto rows = sessionRows (1);
        auto cell = midiCell (100, 1, 1);
        cell.enable = c.enable;
        rows.sessionCells = { cell };
        const auto loaded = load (rows);
        EXPECT_EQ (loaded->session().sceneCanPlay[0], c.scenePlays) << c.enable.value_or ("(none)");
        EXPECT_TRUE (loaded->session().cells[0].canPlay);
        EXPECT_EQ (loaded->model.scenePlayClips()[0].enable, c.enable);
    }
}

TEST (SessionGridRows, UnreadableColoursAreLoggedOnce)
{
    auto rows = sessionRows (1);
    auto a = midiCell (100, 1, 1);
    a.trackColor = "blue";
    a.color = "#1";
    auto b = midiCell (100, 2, 2);
    b.color = "#zzzzzz";
    rows.sessionCells = { a, b };
    // Must exist before load, since the colours are read there. Three unreadable texts in two
    // cells may leave one log line, and in cell 0 both the clip's and the track's colour fail,
    // which leaves the neutral grey.
    tonvik::test::LogCapture log;
    const auto loaded = load (rows);
    EXPECT_EQ (loaded->session().cells[0].colour.getARGB(), 0xFF7A8494u);
    EXPECT_EQ (log.count ("Clip view | unreadable colour, neutral fallback | Song"), 1);
    EXPECT_EQ (log.count ("Project view | unreadable colour"), 0);
}
