/*
 * Stores clips through the project writer, loads them by row id through the reader and compares
 * them as a whole with what was stored. One clip with nearly every kind of part serves the tests,
 * so a part lost on the way in or out makes the comparison fail. Clips are found again by the id
 * of one of their contents. The last test damages stored packets at several depths and expects the
 * load of the outer clip to report them.
 */
#include "Library/QueryFixture.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Queries/QueriesClip.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
class ClipLoad : public QueryFixture
{
protected:
    /** An outer clip with every kind of part: attribute texts, points, curves, a notes content
        with expressions, an audio content with warps, and inner clips two levels deep. */
    static Clip everything()
    {
        auto clip = notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1.5", "0.5", "64") }, "16");
        clip.name = "All";
        clip.color = "#123456";
        clip.comment = "c";
        clip.playStart = "0";
        clip.playStop = "4";
        clip.loopStart = "0";
        clip.loopEnd = "2";
        clip.timeUnit = "beats";
        clip.contentTimeUnit = "beats";
        clip.fadeTimeUnit = "seconds";
        clip.fadeInTime = "0.1";
        clip.fadeOutTime = "0.2";
        clip.enable = "true";
        clip.unsupported = "groove";
        // One point has its optional texts and the other leaves them out, so both a set and an
        // absent value have to survive the round trip. The curve points and the expression points
        // below follow the same pattern.
        clip.points = { { "0", "0.5", "linear", "normalized" }, { "1", "1", std::nullopt, std::nullopt } };
        ClipCurve curve;
        curve.expression = "channelController";
        curve.controller = "7";
        curve.channel = "0";
        curve.points = { { "0", "0.25", "hold" }, { "2", "0.75", std::nullopt } };
        clip.curves = { curve };

        // A reference into `clip.contents`: it must not be used after the push_back below, which
        // may move the elements.
        auto& notes = clip.contents[0].notes;
        notes[0].vel = "0.8";
        notes[0].channel = "9";
        notes[1].rel = "0.5";
        notes[1].expressions = { { "pitchBend", "semitones", { { "0", "0", std::nullopt }, { "0.5", "2", "linear" } } } };

        Content audio;
        audio.kind = ContentKind::audio;
        audio.dawId = "a1";
        audio.audioPath = "/s/loop.wav";
        audio.audioExternal = "true";
        audio.audioDuration = "8";
        audio.audioChannels = "2";
        audio.audioSampleRate = "48000";
        audio.audioAlgorithm = "complex";
        audio.warpTimeUnit = "beats";
        audio.warpContentTimeUnit = "seconds";
        audio.warps = { { "0", "0" }, { "4", "2" } };
        clip.contents.push_back (audio);

        auto inner = notesClip ("t1", "i1", { note ("0", "1", "48") });
        inner.placement = Placement::inner;
        auto deeper = notesClip ("t1", "i2", { note ("0", "1", "50") });
        deeper.placement = Placement::inner;
        // Clips are held by value, so the tree is put together from the inside out. A change to
        // `deeper` after this line would not reach the clip. The result is n1 with i1 and i3
        // inside, and i2 inside i1.
        inner.innerClips = { deeper };
        auto second = notesClip ("t1", "i3", { note ("0", "1", "52") });
        second.placement = Placement::inner;
        clip.innerClips = { inner, second };
        return clip;
    }

    juce::String load (std::int64_t clipId, Clip& clip) { return TonvikQueries::loadClip (reader(), clipId, clip); }

    // Finds a clip through the id of its content, so that id must occur in just one stored
    // project.
    std::int64_t idOf (const std::string& contentId)
    {
        return number ("SELECT clip_id FROM contents WHERE daw_id = '" + contentId + "'");
    }
};

TEST_F (ClipLoad, AStoredClipComesBackAsTheReaderMadeIt)
{
    auto p = project();
    p.clips = { everything() };
    store (p);

    Clip loaded;
    ASSERT_EQ (load (idOf ("n1"), loaded), "");
    // Compares the whole tree at once, with the points, curves, notes, warps and inner clips.
    EXPECT_EQ (loaded, p.clips[0]);
    ASSERT_EQ (loaded.innerClips.size(), 2u);
    EXPECT_EQ (loaded.innerClips[1].contents[0].dawId, "i3") << "inner clips in id order";
}

TEST_F (ClipLoad, APlacementAndASceneComeFromTheClipsOwnRow)
{
    auto p = project();
    p.scenes = { { "s1", std::nullopt, std::nullopt, std::nullopt } };
    p.clips = { everything(), sceneClip ("t1", "s1", "slot", { note ("0", "1", "60") }) };
    // Gives the content an id of its own, by which idOf finds the scene clip.
    p.clips[1].contents[0].dawId = "sc";
    store (p);

    Clip clip;
    ASSERT_EQ (load (idOf ("i2"), clip), "");
    EXPECT_EQ (clip.placement, Placement::inner) << "also when loaded on its own";
    EXPECT_EQ (clip.trackDawId, "t1");
    EXPECT_EQ (clip.sceneDawId, std::nullopt);

    // Loads into the clip already filled by i2, so the placement and scene of the earlier load
    // have to be replaced.
    ASSERT_EQ (load (idOf ("sc"), clip), "");
    EXPECT_EQ (clip.placement, Placement::scene);
    EXPECT_EQ (clip.sceneDawId, "s1");
    EXPECT_EQ (clip.slotDawId, "slot");
}

TEST_F (ClipLoad, AnUnknownIdGivesADefaultClip)
{
    store (project());
    // Starts with a full clip, so that the comparison shows that a failed load resets it.
    Clip clip = everything();
    EXPECT_EQ (load (999, clip), "Kein Clip mit der Kennung 999");
    EXPECT_EQ (clip, Clip());
}

TEST_F (ClipLoad, DamagedPacketsAtAnyDepthEndTheLoadWithTheirReason)
{
    // This packet is sound in itself but made for one note. Put on n1, which has two, it can fail
    // only on the count.
    std::vector<std::uint8_t> oneNoteExpressions;
    auto single = note ("0", "1", "60");
    single.rel = "0.1";
    ASSERT_EQ (packExpressions ({ single }, oneNoteExpressions), "");

    struct Case
    {
        const char* what;
        const char* table;
        /** Selects the damaged rows when the project id and ")" follow. */
        const char* where;
        const char* column;
        // SQL text that is pasted into the UPDATE, so bytes are written as a blob literal. It is a
        // std::string because hexOf returns a temporary that a char pointer would outlive.
        std::string value;
        const char* error;
    };
    // The first two rows damage the outer clip itself, the third a clip inside an inner one. All
    // three must surface when n1 is loaded.
    const Case cases[] = {
        { "a curve packet too short", "clip_curves", "clip_id IN (SELECT id FROM clips WHERE project_id = ", "points_pack",
          "X'0102'",
          "Clip-Kurve nicht lesbar: packet is too short" },
        { "expressions of another note count", "contents", "daw_id = 'n1' AND project_id IN (", "expressions_pack", hexOf (oneNoteExpressions),
          "Notenausdruecke nicht lesbar: " },
        { "a notes packet two levels down", "contents", "daw_id = 'i2' AND project_id IN (", "notes_pack", "X'00'",
          "Notenpaket nicht lesbar: " },
    };
    // Numbers the paths, so each case gets a project of its own and the damage of one doesn't
    // reach the next.
    int n = 0;
    for (const auto& c : cases)
    {
        auto p = project ("/music/" + std::to_string (n++) + ".dawproject");
        p.clips = { everything() };
        const auto projectId = store (p);
        // With project 2, the second case selects: daw_id = 'n1' AND project_id IN (2).
        damage (c.table, c.where + std::to_string (projectId) + ")", c.column, c.value);

        Clip clip;
        // By now several projects may have a content n1, so idOf could not tell them apart; the
        // project id decides.
        const auto error = load (number ("SELECT clip_id FROM contents WHERE daw_id = 'n1' AND project_id = "
                                         + std::to_string (projectId)),
                                 clip);
        // Just the start is compared, since the reason given by the packet reader follows it.
        EXPECT_TRUE (error.startsWith (c.error)) << c.what << ": " << error;
    }
}
} // namespace
} // namespace tonvik::test
