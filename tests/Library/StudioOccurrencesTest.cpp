/*
 * Checks where the library-wide queries find a fingerprint, a sample or an instrument's sample in
 * use. Each test stores projects, runs a query through reader() and compares the result with ids
 * read straight from the tables, so that order is checked along with content. The queries return
 * an error text, empty on success, and replace what their result list held. Clips and their
 * analyses are matched by position, so both lists need the same order.
 */
#include "StudioFixture.h"

#include "Library/Database/CurrentCalcVersion.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"

using namespace tonvik;
using namespace tonvik::test;
using namespace TonvikStudioQueries;

namespace
{
// The calculation and version under which a fingerprint counts as current. Version 0, or no entry
// at all, makes a project's fingerprints invisible to the search.
const std::vector<CalcRun> fingerprintCalc { { "fingerabdruck", 1 } };

// All these clips hold the same single note and differ in time and unit only; their fingerprints
// come from the analyses stored with them.
Clip notesAt (std::string time, std::string unit = "beats")
{
    auto clip = notesClip ("t1", std::nullopt, { note ("0", "1", "60") }, std::move (time));
    clip.timeUnit = std::move (unit);
    return clip;
}




class Occurrences : public StudioFixture
{
protected:
    std::int64_t storeClips (std::string path, std::vector<Clip> clips, std::vector<ClipAnalysis> analyses,
                             std::vector<CalcRun> calcs, std::optional<std::string> title = std::nullopt)
    {
        // The counter makes the second argument differ between projects: 64 times "a" for the
        // first, "b" for the next. A test that also stores a project of its own has to stay clear
        // of these letters, as the one with "z" does.
        auto p = project (std::move (path), std::string (64, (char) ('a' + stored++)));
        p.title = std::move (title);
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        p.calcs = std::move (calcs);
        p.clips = std::move (clips);
        p.clipAnalyses = std::move (analyses);
        return store (p);
    }

    // Lists the ids in the order the clips were stored, so index 1 is the second clip handed to
    // storeClips. Inner clips are skipped and do not shift the count.
    std::vector<std::int64_t> outerIds (std::int64_t projectId)
    {
        std::vector<std::int64_t> ids;
        for (const auto& row : rows ("SELECT id FROM clips WHERE placement <> 'inner' AND project_id = " + std::to_string (projectId)
                                     + " ORDER BY id"))
            ids.push_back (std::stoll (*row[0]));
        return ids;
    }

    int stored = 0;
};

// Keeps order and repeats, so that a comparison notices both.
std::vector<std::int64_t> clipIdsOf (const std::vector<Occurrence>& places)
{
    std::vector<std::int64_t> ids;
    for (const auto& place : places)
        ids.push_back (place.clipId);
    return ids;
}
} // namespace

TEST_F (Occurrences, AFingerprintIsFoundWhereItsCalculationIsCurrent)
{
    const auto fp = analysisOf (2, "fp-shared");
    const auto other = analysisOf (2, "fp-other");
    const auto one = storeClips ("/m/one.als", { notesAt ("0"), notesAt ("4") }, { fp, other }, fingerprintCalc, "Zebra");
    const auto two = storeClips ("/m/two.als", { notesAt ("0"), notesAt ("4"), notesAt ("8") }, { fp, fp, other },
                                 fingerprintCalc, "Apple");
    // The title comes first in the alphabet but the project has one match, so it has to stand
    // behind "Apple" with two and before "Zebra" with one.
    const auto three = storeClips ("/m/three.als", { notesAt ("0") }, { fp }, fingerprintCalc, "Aardvark");
    // These two projects hold the same fingerprint, one from an outdated version and one without a
    // recorded calculation. Neither may be found.
    storeClips ("/m/older.als", { notesAt ("0") }, { fp }, { { "fingerabdruck", 0 } });
    storeClips ("/m/none.als", { notesAt ("0") }, { fp }, {});
    // With three matches this project would lead the list if its removal did not take it out.
    const auto gone = storeClips ("/m/gone.als", { notesAt ("0"), notesAt ("1"), notesAt ("2") }, { fp, fp, fp }, fingerprintCalc);
    removeProject (gone);

    std::vector<Occurrence> places;
    ASSERT_EQ (loadOccurrences (reader(), "fp-shared", 0, places), "");
    // Most matches first; equal counts by title.
    const auto expected = std::vector<std::int64_t> { outerIds (two)[0], outerIds (two)[1], outerIds (three)[0], outerIds (one)[0] };
    EXPECT_EQ (clipIdsOf (places), expected);
    ASSERT_FALSE (places.empty());
    EXPECT_EQ (places[0].projectTitle, "Apple");
    EXPECT_EQ (places[0].placement, "arrangement");
    EXPECT_EQ (places[0].trackName, "Bass");
    EXPECT_EQ (places[0].useOrdinal, 1);
    EXPECT_FALSE (places[0].useKey.empty());
    EXPECT_FALSE (places[0].contentHash.empty());

    ASSERT_EQ (loadOccurrences (reader(), "fp-nowhere", 0, places), "");
    EXPECT_TRUE (places.empty());

    // By clip: that clip alone, whatever its fingerprint; inner clips and removed projects give nothing.
    ASSERT_EQ (loadOccurrences (reader(), "", outerIds (one)[1], places), "");
    EXPECT_EQ (clipIdsOf (places), std::vector<std::int64_t> { outerIds (one)[1] });
    ASSERT_EQ (loadOccurrences (reader(), "", outerIds (gone)[0], places), "");
    EXPECT_TRUE (places.empty());
}

TEST_F (Occurrences, TheBarAClipStartsIn)
{
    struct Case
    {
        const char* what;
        std::string time;
        std::string unit;
        bool automated;
        std::optional<std::int32_t> barOffset;
        std::optional<std::int64_t> bar;
    };
    // A 4/4 bar has four beats and bars count from 1, so beat 8 lies in bar 8 / 4 + 1 = 3, and a
    // bar offset of -1 makes that 2. Where no bar can be told, the field stays empty and is not 0.
    const Case cases[] = {
        { "beat 8 in 4/4", "8", "beats", false, std::nullopt, 3 },
        { "beat 0", "0", "beats", false, std::nullopt, 1 },
        { "shifted by the bar offset", "8", "beats", false, -1, 2 },
        { "automated time signature", "8", "beats", true, std::nullopt, std::nullopt },
        { "in seconds", "8", "seconds", false, std::nullopt, std::nullopt },
        { "before the first bar", "-1", "beats", false, std::nullopt, std::nullopt },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const int i = n++;
        // All cases share one library, so each needs its own path and its own letter.
        auto p = project ("/m/bar" + std::to_string (i) + ".als", std::string (64, (char) ('a' + i)));
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        p.timeSigAutomated = c.automated;
        if (c.barOffset)
            p.barOffset = Value<std::int32_t>::of (*c.barOffset);
        p.clips = { notesAt (c.time, c.unit) };
        p.clipAnalyses = { knownAnalysis() };
        const auto id = store (p);

        std::vector<Occurrence> places;
        // Asks by clip id, which keeps the projects of earlier cases out of the result.
        ASSERT_EQ (loadOccurrences (reader(), "", outerIds (id)[0], places), "") << c.what;
        ASSERT_EQ (places.size(), 1u) << c.what;
        EXPECT_EQ (places[0].bar, c.bar) << c.what;
        EXPECT_EQ (places[0].time, c.time) << c.what;
    }
}

TEST_F (Occurrences, SamplePlacesLiftInnerClipsToTheirOuterClip)
{
    // The audio lies two levels down, so a single step from the inner clip to its parent would not
    // reach the outer clip.
    const auto deep = holding ({ holding ({ externalAudio ("/s/loop.wav") }) });
    auto twice = externalAudio ("/s/loop.wav");
    // Two uses of the sample inside one clip must still count as one place.
    twice.contents.push_back (twice.contents[0]);
    const auto one = storeClips ("/m/one.als", { deep, externalAudio ("/s/other.wav"), twice },
                                 { knownAnalysis(), knownAnalysis(), knownAnalysis() }, {}, "One");
    const auto two = storeClips ("/m/two.als", { externalAudio ("/s/loop.wav") }, { knownAnalysis() }, {}, "Two");

    auto p = project ("/m/scene.als", std::string (64, 'z'));
    Scene scene;
    scene.dawId = "s1";
    scene.name = "Drop";
    p.scenes = { scene };
    auto inScene = externalAudio ("/s/loop.wav");
    inScene.placement = Placement::scene;
    // Has to equal the scene's dawId, as the place gets its name "Drop" through it.
    inScene.sceneDawId = "s1";
    inScene.slotDawId = "slot";
    p.clips = { inScene };
    p.clipAnalyses = { knownAnalysis() };
    const auto three = store (p);

    std::vector<Occurrence> places;
    ASSERT_EQ (loadAudioOccurrences (reader(), "ext:/s/loop.wav", places), "");
    // The first project has two matching clips and so comes before the others with one each. Its
    // second clip plays another file and is left out.
    const auto expected = std::vector<std::int64_t> { outerIds (one)[0], outerIds (one)[2], outerIds (three)[0], outerIds (two)[0] };
    EXPECT_EQ (clipIdsOf (places), expected) << "each outer clip once, never the inner clips";
    ASSERT_EQ (places.size(), 4u);
    EXPECT_EQ (places[2].placement, "scene");
    EXPECT_EQ (places[2].sceneName, "Drop");
    EXPECT_FALSE (places[2].bar.has_value());

    // An inner clip whose parent is gone plays nowhere.
    const auto innerWithAudio = number ("SELECT c.id FROM clips c JOIN contents x ON x.clip_id = c.id "
                                        "WHERE c.placement = 'inner' AND c.project_id = " + std::to_string (one) + " LIMIT 1");
    // No clip has id 0, so with foreign keys enforced the database would refuse this parent.
    exec ("PRAGMA foreign_keys = OFF");
    damage ("clips", "id = (SELECT parent_clip_id FROM clips WHERE id = " + std::to_string (innerWithAudio) + ")",
            "parent_clip_id", "0");
    exec ("PRAGMA foreign_keys = ON");
    ASSERT_EQ (loadAudioOccurrences (reader(), "ext:/s/loop.wav", places), "");
    // One place each now: by title, the project without one first.
    EXPECT_EQ (clipIdsOf (places), (std::vector<std::int64_t> { outerIds (three)[0], outerIds (one)[2], outerIds (two)[0] }));
}

TEST_F (Occurrences, ResolvingAPlaceAndInstrumentUses)
{
    auto p = project ("/m/inst.als");
    p.tracks.push_back (track ("t2", "Drums"));
    InstrumentSample onTrack;
    onTrack.path = "/s/kick.wav";
    onTrack.external = "true";
    onTrack.trackDawId = "t2";
    onTrack.device = "ableton_simpler";
    onTrack.part = "sample";
    // The same file used by a device without a track. It is stored first and has to come back
    // first.
    auto loose = onTrack;
    loose.trackDawId.reset();
    loose.device = "ableton_drum_rack";
    loose.part = "pad 36";
    p.instrumentSamples = { loose, onTrack };
    p.clips = { notesAt ("0") };
    p.clipAnalyses = { knownAnalysis() };
    const auto id = store (p);
    const auto uid = *text ("SELECT uid FROM projects WHERE id = " + std::to_string (id));
    const auto useKey = *text ("SELECT use_key_raw FROM clips WHERE project_id = " + std::to_string (id));

    // Starts with one empty entry, so a query that only appended would return two.
    std::vector<AddressClip> clips { {} };
    // Project uid, use key and an ordinal counted from 1 together name a clip. Only one clip has
    // this key, so ordinal 2 further down finds nothing, which like an unknown uid is no error.
    ASSERT_EQ (resolveOccurrence (reader(), uid, useKey, 1, clips), "");
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (clips[0].clipId, outerIds (id)[0]);
    EXPECT_EQ (clips[0].placement, "arrangement");
    EXPECT_FALSE (clips[0].contentHash.empty());
    ASSERT_EQ (resolveOccurrence (reader(), "no-such-uid", useKey, 1, clips), "");
    EXPECT_TRUE (clips.empty());
    ASSERT_EQ (resolveOccurrence (reader(), uid, useKey, 2, clips), "");
    EXPECT_TRUE (clips.empty());

    std::vector<InstrumentOccurrence> uses;
    ASSERT_EQ (loadInstrumentOccurrences (reader(), "ext:/s/kick.wav", uses), "");
    ASSERT_EQ (uses.size(), 2u);
    EXPECT_EQ (uses[0].device, "ableton_drum_rack") << "in instrument order";
    EXPECT_EQ (uses[0].part, "pad 36");
    // A use without a track is still listed, with track id 0 and no track name.
    EXPECT_EQ (uses[0].trackId, 0);
    EXPECT_FALSE (uses[0].trackName.has_value());
    EXPECT_EQ (uses[1].trackName, "Drums");
    EXPECT_GT (uses[1].trackId, 0);
    EXPECT_EQ (uses[1].projectUid, uid);

    removeProject (id);
    ASSERT_EQ (loadInstrumentOccurrences (reader(), "ext:/s/kick.wav", uses), "");
    EXPECT_TRUE (uses.empty());
}
