/*
 * Checks how patterns become scenes with a clip slot for each requested track, and which tracks
 * play which instrument. The helper scenesOf builds the song, its time map and its pattern list,
 * passes them to makeScenes and keeps the findings next to the scenes. A pattern needs a note and
 * one certain lines-per-beat value at its start, since that value turns its lines into the clip's
 * beats. The tests reach slots, clips and notes by child position, so they depend on the nesting
 * of the scene elements.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseScenes.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace renoise = tonvik::renoise;

struct Scenes
{
    std::vector<tonvik::XmlNode> scenes;
    tonvik::FindingTally findings;

    // The attributes are dereferenced unchecked, so each scene must have an id and a name.
    std::vector<std::string> names() const
    {
        std::vector<std::string> texts;
        for (const auto& scene : scenes)
            texts.push_back (*scene.findAttribute ("id") + "=" + *scene.findAttribute ("name"));
        return texts;
    }
};

// By default only track 0 is asked for. Other tracks of a pattern can still shape the result, as
// the pattern break further down shows.
Scenes scenesOf (const SongSpec& spec, std::vector<std::size_t> trackIndices = { 0 })
{
    const auto song = songOf (spec);
    Scenes result;
    result.scenes = renoise::makeScenes (song, tonvik::makeRenoiseTimeMap (song), renoise::patterns (song), trackIndices, result.findings);
    return result;
}

std::string withNote (const std::string& more = "") { return patternTrack (line ("0", noteColumn ("C-4")) + more); }

TEST (RenoiseScenes, EveryPatternWithNotesIsASceneNamedByItsNumberOrName)
{
    SongSpec spec;
    // Twelve patterns reach past 9, which shows the padding to two digits: 9 becomes 09 and 11
    // stays as it is.
    for (int p = 0; p < 12; ++p)
        spec.patterns += pattern ("16", withNote() + withNote(), p == 5 ? "Intro" : "");
    spec.patterns += pattern ("16", patternTrack (""));
    const auto result = scenesOf (spec, { 0, 1 });
    ASSERT_EQ (result.scenes.size(), 12u) << "a pattern without notes makes no scene";
    EXPECT_EQ (result.names()[0], "renoise_scene_0=00");
    EXPECT_EQ (result.names()[5], "renoise_scene_5=Intro");
    EXPECT_EQ (result.names()[9], "renoise_scene_9=09");
    EXPECT_EQ (result.names()[11], "renoise_scene_11=11");
    const auto& slots = result.scenes[3].children.at (0).children;
    ASSERT_EQ (slots.size(), 2u);
    // The slot's id joins the pattern and track numbers. Its name is the plain 3, without the
    // leading zero of the scene's name.
    EXPECT_EQ (slots[1].attributes, (tonvik::AttributeList { { "id", "renoise_scene_3_1" }, { "track", "renoise_track_1" }, { "name", "3" } }));
    EXPECT_EQ (slots[1].children.at (0).attributes, (tonvik::AttributeList { { "time", "0" }, { "duration", "4" } }));
    // Unlike the notes of a plain pattern read, those in a scene carry no source row or column.
    EXPECT_EQ (attributesOf (slots[1].children[0].children.at (0).children), (std::vector<std::string> { "time=0 duration=4 key=48 vel=1" }));
    // No note is closed by an OFF, so 12 patterns with 2 tracks leave 24 open ends.
    EXPECT_EQ (result.findings, (tonvik::FindingTally { { "renoise_szene_notenende", 24 } }));
}

TEST (RenoiseScenes, PatternsWhoseStartingLinesPerBeatIsUnclearMakeNone)
{
    const auto lpb = [] (const char* index, const char* value) { return line (index, "", effectColumn ("ZL", value)); };
    SongSpec spec;
    spec.patterns = pattern ("16", withNote (lpb ("8", "08"))) + pattern ("16", withNote()) + pattern ("16", withNote())
                  + pattern ("16", patternTrack (line ("0", noteColumn ("C-4"), effectColumn ("ZL", "04"))));
    spec.sequence = sequence (entry ("0") + entry ("1") + entry ("0") + entry ("1"));
    const auto result = scenesOf (spec);
    EXPECT_EQ (result.names(), (std::vector<std::string> { "renoise_scene_1=01", "renoise_scene_3=03" }))
        << "pattern 0 is played at 4 and then at 8, pattern 2 never while the lines per beat change; pattern 3 sets its own";
    EXPECT_EQ (result.findings.at ("renoise_szene_lpb_mehrdeutig"), 2);

    SongSpec noLines;
    noLines.patterns = pattern ("x", patternTrack (line ("0", noteColumn ("C-4"), effectColumn ("ZL", "04")))) + pattern ("8", withNote (lpb ("1", "02")));
    const auto unplayed = scenesOf (noLines);
    EXPECT_TRUE (unplayed.scenes.empty());
    EXPECT_EQ (unplayed.findings.at ("renoise_szene_lpb_mehrdeutig"), 1) << "the start command of pattern 0 counts without a line count";

    // Both entries start at the same lines per beat, so the pattern stays clear and makes one
    // scene, not one for each entry.
    SongSpec steady;
    steady.patterns = pattern ("16", withNote());
    steady.sequence = sequence (entry ("0") + entry ("0"));
    EXPECT_EQ (scenesOf (steady).scenes.size(), 1u);
}

TEST (RenoiseScenes, APatternBreakEndsTheClip)
{
    for (const auto& [index, version, duration] : { std::tuple { "31", 63, "8" }, { "63", 63, "16" }, { "31", 38, "16" } })
    {
        SongSpec spec;
        spec.docVersion = version;
        spec.patterns = pattern ("64", withNote() + patternTrack (line (index, "", effectColumn (version == 63 ? "ZB" : "FB"))));
        const auto result = scenesOf (spec);
        ASSERT_EQ (result.scenes.size(), 1u);
        const auto& clip = result.scenes[0].children[0].children[0].children[0];
        EXPECT_EQ (*clip.findAttribute ("duration"), duration) << index << " in " << version;
        EXPECT_EQ (*clip.children[0].children.at (0).findAttribute ("duration"), duration);
    }
    SongSpec older;
    older.docVersion = 37;
    older.patterns = pattern ("64", withNote() + patternTrack (line ("31", "", effectColumn ("FB"))));
    EXPECT_EQ (*scenesOf (older).scenes[0].children[0].children[0].children[0].findAttribute ("duration"), "8");
}

TEST (RenoiseScenes, NoScenesForVersion10OrWithoutLinesPerBeat)
{
    SongSpec spec;
    spec.patterns = pattern ("16", withNote());
    spec.docVersion = 10;
    EXPECT_TRUE (scenesOf (spec).scenes.empty());
    // The version goes back to 63, so the missing lines per beat are the sole reason left in the
    // second half. That lack is not counted as an ambiguous start either.
    spec.docVersion = 63;
    spec.globals = globalSongData ("");
    const auto result = scenesOf (spec);
    EXPECT_TRUE (result.scenes.empty());
    EXPECT_TRUE (result.findings.empty());
}

TEST (RenoiseScenes, InstrumentUseListsTheTracksThatPlayEachInstrument)
{
    SongSpec spec;
    spec.instruments = element ("Instruments", element ("Instrument", "") + element ("Instrument", "") + element ("Instrument", ""));
    std::string tracks;
    // Track 2 holds the odd cells. Its 02 is a real use, and the dotted cell after it names
    // nothing new. The OFF and the empty note with 00 are no use of instrument 0, and the
    // one-digit 1 is no use of instrument 1. The F-4 stands in a second column that has named no
    // instrument before.
    for (int t = 0; t < 11; ++t)
        tracks += t == 2 ? patternTrack (line ("0", noteColumn ("C-4", "02")) + line ("1", noteColumn ("D-4", "..")) + line ("2", noteColumn ("OFF", "00"))
                                         + line ("3", noteColumn ("---", "00")) + line ("4", noteColumn ("E-4", "1")) + line ("5", noteColumn ("E-4", "xx"))
                                         + line ("6", noteColumn ("E-4", "09") + noteColumn ("F-4", "..")) + line ("7", noteColumn ("G-4", "..")))
              : t == 10 ? patternTrack (line ("0", noteColumn ("C-4", "00")))
                        : patternTrack (t == 0 ? line ("0", noteColumn ("C-4", "00")) : "");
    spec.patterns = pattern ("16", tracks) + pattern ("16", patternTrack ("", "0"));
    std::vector<std::size_t> indices;
    for (std::size_t t = 0; t < 11; ++t)
        indices.push_back (t);
    const auto song = songOf (spec);
    const auto use = renoise::instrumentUse (song, renoise::patterns (song), indices);
    // The place in the result is the instrument number: tracks 0 and 10 play instrument 0, and
    // none plays 1. Track 0 is listed once although two patterns lead to it.
    EXPECT_EQ (use, (renoise::InstrumentTracks { { "renoise_track_0", "renoise_track_10" }, {}, { "renoise_track_2" } }))
        << "byte order; the alias of pattern 1 reads pattern 0's track once more; 09 is remembered but names no instrument";
}
} // namespace
