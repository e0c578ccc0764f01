#include "Library/QueryFixture.h"

#include "Library/Queries/Arrangement/ArrangementAudioQuery.h"

using namespace tonvik;
using namespace tonvik::test;
using TonvikQueries::ArrangementAudioClip;

namespace
{
Clip beatsClip (Clip clip, std::string time, std::string duration)
{
    clip.time = std::move (time);
    clip.duration = std::move (duration);
    clip.timeUnit = "beats";
    return clip;
}

Clip audioAt (std::string time, std::string duration, std::string path)
{
    return beatsClip (audioClip ("t1", std::nullopt, std::move (path)), std::move (time), std::move (duration));
}

// One beat long, with the time counted inside the outer clip.
Clip innerAudio (std::string time, std::string path)
{
    auto clip = audioAt (std::move (time), "1", std::move (path));
    clip.placement = Placement::inner;
    return clip;
}

/** What the load puts in the place of an inner clip it does not carry. */
Clip standIn()
{
    Clip clip;
    clip.placement = Placement::inner;
    return clip;
}

/** An outer clip at beat 8, 8 beats long, that holds only inner clips. */
Clip container (std::vector<Clip> inner, std::optional<std::string> playStart = "0")
{
    // The notes clip gives the track; its content is removed below, so that the clip has nothing
    // of its own beside the children.
    auto clip = beatsClip (notesClip ("t1", std::nullopt, {}), "8", "8");
    clip.contents.clear();
    clip.playStart = std::move (playStart);
    clip.innerClips = std::move (inner);
    return clip;
}

class ArrangementAudio : public QueryFixture
{
protected:
    std::vector<ArrangementAudioClip> load (std::int64_t projectId, long long sceneId = 0)
    {
        // Starts with three rows so that a load which appended to the list, or left it alone on an
        // empty project, would be noticed.
        std::vector<ArrangementAudioClip> rows (3);
        EXPECT_EQ (TonvikQueries::loadArrangementAudio (file, projectId, rows, sceneId), "");
        return rows;
    }

    // Adds one analysis for each clip, as clips and clipAnalyses are matched by index.
    std::int64_t storeClips (std::vector<Clip> clips, std::string path = "/m/audio.als")
    {
        auto p = project (std::move (path));
        for (auto& clip : clips)
        {
            p.clips.push_back (std::move (clip));
            p.clipAnalyses.push_back (knownAnalysis());
        }
        return store (p);
    }
};
} // namespace

TEST_F (ArrangementAudio, AProjectWithoutAudioHasNoRows)
{
    const auto id = storeClips ({ beatsClip (notesClip ("t1", std::nullopt, { note ("0", "1", "60") }), "0", "4") });
    EXPECT_TRUE (load (id).empty());
}

TEST_F (ArrangementAudio, EachAudioContentOfAClipIsARow)
{
    auto clip = audioAt ("4", "4", "/s/a.wav");
    // The copy is taken before warps, algorithm and the external flag are set on the first
    // content, so those belong to a.wav alone and must not show up in the row of b.wav.
    clip.contents.push_back (clip.contents[0]);
    clip.contents[1].audioPath = "/s/b.wav";
    clip.contents[0].warps = { { "0", "0" }, { "4", "2" } };
    clip.contents[0].audioAlgorithm = "beats";
    clip.contents[0].audioExternal = "true";
    clip.name = "Loop";
    const auto id = storeClips ({ clip });

    const auto rows = load (id);
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].clipId, rows[1].clipId);
    EXPECT_EQ (rows[0].samplePath, "/s/a.wav");
    EXPECT_EQ (rows[1].samplePath, "/s/b.wav");
    EXPECT_TRUE (rows[0].external);
    EXPECT_FALSE (rows[1].external);
    EXPECT_EQ (rows[0].algorithm, "beats");
    EXPECT_EQ (rows[0].projectFile, juce::File ("/m/audio.als"));
    EXPECT_GT (rows[0].sampleId, 0);
    EXPECT_NE (rows[0].sampleId, rows[1].sampleId);
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.clip.placement, Placement::arrangement);
        EXPECT_EQ (row.clip.name, "Loop");
        EXPECT_EQ (row.clip.trackDawId, "t1");
        EXPECT_FALSE (row.severalInside);
        ASSERT_EQ (row.clip.contents.size(), 2u) << "its own audio, then a stand-in for the other";
        EXPECT_EQ (row.clip.contents[0].kind, ContentKind::audio);
        EXPECT_EQ (row.clip.contents[1], Content()) ;
    }
    EXPECT_EQ (rows[0].clip.contents[0].warps, (std::vector<ContentWarp> { { "0", "0" }, { "4", "2" } }));
    EXPECT_EQ (rows[0].clip.contents[0].audioExternal, "true");
    EXPECT_TRUE (rows[1].clip.contents[0].warps.empty());
    EXPECT_EQ (rows[1].clip.contents[0].audioExternal, "false");
}

// The container starts at beat 8 and shows 8 beats. A child lands at 8 + its time - playStart:
// with start 0 the children at 1 and 5 come to 9 and 13. With start 2 the second comes to 8 + 5 -
// 2 = 11, while the first covers 1 to 2, lies before the visible part and stays in its container.
TEST_F (ArrangementAudio, InnerAudioClipsAreFlattenedWhenTheyLieInsideTheVisiblePart)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> playStart;
        // nullptr leaves the container without a switch of its own.
        const char* enable;
        bool firstFlattened;
        const char* secondTime;
    };
    const Case cases[] = {
        { "from the start", "0", nullptr, true, "13" },
        { "without play start", std::nullopt, nullptr, true, "13" },
        { "cut at the front", "2", nullptr, false, "11" },
        { "switched off", "0", "false", true, "13" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        auto outer = container ({ innerAudio ("1", "/s/a.wav"), innerAudio ("5", "/s/b.wav") }, c.playStart);
        if (c.enable != nullptr)
            outer.enable = c.enable;
        // Children are switched on explicitly, so that the switch of a row tells whether it came
        // from the child or from the container.
        outer.innerClips[0].enable = "true";
        outer.innerClips[1].enable = "true";
        outer.innerClips[1].contents[0].warps = { { "0", "0" } };
        const auto rows = load (storeClips ({ outer }, "/m/flat" + std::to_string (n++) + ".als"));

        ASSERT_EQ (rows.size(), 2u) << c.what;
        EXPECT_EQ (rows[0].clipId, rows[1].clipId) << c.what;
        EXPECT_TRUE (rows[0].severalInside && rows[1].severalInside) << c.what;

        const auto& first = rows[0].clip;
        if (c.firstFlattened)
        {
            EXPECT_EQ (first.time, "9") << c.what;
            EXPECT_EQ (first.duration, "1") << c.what;
            EXPECT_TRUE (first.innerClips.empty()) << c.what;
            ASSERT_EQ (first.contents.size(), 1u) << c.what;
            EXPECT_EQ (first.contents[0].audioPath, "/s/a.wav") << c.what;
        }
        else
        {
            // Not lifted out, so the row keeps the time of the container and the audio one level
            // down.
            EXPECT_EQ (first.time, "8") << c.what;
            EXPECT_TRUE (first.contents.empty()) << c.what;
            ASSERT_EQ (first.innerClips.size(), 2u) << c.what << ": the inner clip and a stand-in for the other";
            EXPECT_EQ (first.innerClips[0].contents.at (0).audioPath, "/s/a.wav") << c.what;
            EXPECT_EQ (first.innerClips[1], standIn()) << c.what;
        }
        // A flattened clip takes its inner clip's switch, unless it is off itself.
        const std::optional<std::string> ownSwitch = c.enable != nullptr ? std::optional<std::string> (c.enable) : std::nullopt;
        // With the container at false both rows are false although the children say true; without
        // a switch the lifted child gives true, and the row that stays inside keeps none.
        EXPECT_EQ (first.enable, c.firstFlattened && ! ownSwitch ? "true" : ownSwitch) << c.what;
        EXPECT_EQ (rows[1].clip.enable, ownSwitch.value_or ("true")) << c.what;

        const auto& second = rows[1].clip;
        EXPECT_EQ (second.time, c.secondTime) << c.what;
        EXPECT_EQ (second.duration, "1") << c.what;
        EXPECT_TRUE (second.innerClips.empty()) << c.what;
        ASSERT_EQ (second.contents.size(), 1u) << c.what;
        EXPECT_EQ (second.contents[0].warps.size(), 1u) << c.what;
    }
}

// A loop, a unit of seconds or a MIDI sibling keeps an audio child in the container, and so does
// being the one audio child; severalInside tells whether there was more than one.
TEST_F (ArrangementAudio, InnerClipsThatCannotBeFlattenedStayInside)
{
    struct Case
    {
        const char* what;
        std::vector<Clip> inner;
        std::size_t innerClips;
        bool severalInside;
    };
    auto looped = innerAudio ("5", "/s/b.wav");
    looped.loopEnd = "1";
    auto inSeconds = innerAudio ("5", "/s/b.wav");
    inSeconds.timeUnit = "seconds";
    auto midi = beatsClip (notesClip ("t1", std::nullopt, { note ("0", "1", "60") }), "0", "1");
    midi.placement = Placement::inner;
    const Case cases[] = {
        { "one audio child, one midi child", { innerAudio ("1", "/s/a.wav"), midi }, 2, false },
        { "one audio child alone", { innerAudio ("1", "/s/a.wav") }, 1, false },
        { "a looped child", { innerAudio ("1", "/s/a.wav"), looped }, 2, true },
        { "a child in seconds", { innerAudio ("1", "/s/a.wav"), inSeconds }, 2, true },
        { "audio children beside a midi child", { innerAudio ("1", "/s/a.wav"), innerAudio ("5", "/s/b.wav"), midi }, 3, true },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const auto rows = load (storeClips ({ container (c.inner) }, "/m/kept" + std::to_string (n++) + ".als"));
        ASSERT_FALSE (rows.empty()) << c.what;
        // The last row belongs to the last audio child, which is the looped one or the one in
        // seconds in those cases.
        const auto& last = rows.back();
        EXPECT_EQ (last.severalInside, c.severalInside) << c.what;
        EXPECT_EQ (last.clip.time, "8") << c.what;
        ASSERT_EQ (last.clip.innerClips.size(), c.innerClips) << c.what;
        EXPECT_EQ (last.clip.innerClips[0].placement, Placement::inner) << c.what;
        EXPECT_EQ (last.clip.innerClips[0].contents.size(), 1u) << c.what;
        for (std::size_t i = 1; i < c.innerClips; ++i)
            EXPECT_EQ (last.clip.innerClips[i], standIn()) << c.what;
    }
}

// Audio children are left out when the outer clip plays its own audio: one row for own.wav, none
// for a.wav.
TEST_F (ArrangementAudio, AClipWithItsOwnContentsKeepsItsAudioChildrenOut)
{
    auto outer = audioAt ("0", "8", "/s/own.wav");
    outer.innerClips = { innerAudio ("1", "/s/a.wav") };
    const auto rows = load (storeClips ({ outer }));
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].samplePath, "/s/own.wav");
    ASSERT_EQ (rows[0].clip.innerClips.size(), 1u);
    EXPECT_EQ (rows[0].clip.innerClips[0], standIn()) << "only a stand-in";
}

TEST_F (ArrangementAudio, ASceneGivesTheFirstClipOfEachTrack)
{
    auto p = project ("/m/scene.als");
    p.tracks.push_back (track ("t2"));
    p.tracks.push_back (track ("t3"));
    Scene scene;
    scene.dawId = "s1";
    p.scenes = { scene };
    const auto inScene = [] (std::string trackId, std::string path, std::string slot)
    {
        auto clip = audioAt ("0", "4", std::move (path));
        clip.trackDawId = std::move (trackId);
        clip.placement = Placement::scene;
        clip.sceneDawId = "s1";
        clip.slotDawId = std::move (slot);
        return clip;
    };
    // The first clip of t3 holds notes, so the track gives no row: late.wav comes after it and
    // must not step in.
    auto midiFirst = sceneClip ("t3", "s1", "slot5", { note ("0", "1", "60") });
    p.clips = { inScene ("t1", "/s/first.wav", "slot1"), inScene ("t1", "/s/second.wav", "slot2"),
                inScene ("t2", "/s/other.wav", "slot3"), midiFirst, inScene ("t3", "/s/late.wav", "slot6"),
                audioAt ("0", "4", "/s/arrangement.wav") };
    // Set after the clip list is complete, as its size decides the number of analyses.
    p.clipAnalyses.assign (p.clips.size(), knownAnalysis());
    const auto id = store (p);
    // The load wants the database id of the scene, not the dawId s1 that the clips refer to.
    const auto sceneId = number ("SELECT id FROM scenes WHERE project_id = " + std::to_string (id));

    const auto rows = load (id, sceneId);
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].samplePath, "/s/first.wav");
    EXPECT_EQ (rows[1].samplePath, "/s/other.wav");
    for (const auto& row : rows)
        EXPECT_EQ (row.clip.placement, Placement::scene);

    // Without a scene id just the arrangement clip comes back, none of the scene clips.
    const auto arrangement = load (id);
    ASSERT_EQ (arrangement.size(), 1u);
    EXPECT_EQ (arrangement[0].samplePath, "/s/arrangement.wav");
}

TEST_F (ArrangementAudio, ALibraryThatCannotBeOpenedIsAnError)
{
    // Two rows left over from before must be gone after the error, so a caller does not mistake
    // them for a result.
    std::vector<ArrangementAudioClip> rows (2);
    const auto missing = file.getSiblingFile ("nothing-here.db");
    EXPECT_NE (TonvikQueries::loadArrangementAudio (missing, 1, rows), "");
    EXPECT_TRUE (rows.empty());
}
