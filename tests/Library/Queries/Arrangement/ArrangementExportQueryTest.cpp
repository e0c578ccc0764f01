/*
 * Stores projects and loads them back as the export needs them, comparing facts, tracks, clips,
 * scenes, sounding notes and tempo changes with what was put in. The load turns scene clips into
 * arrangement clips behind the arrangement, resolves relative sample paths and keeps clips and
 * their analyses at matching indexes. Some tests change stored rows between store and load to
 * check that a damaged packet costs one value and not the project. Others load the same project in
 * several modes, with note texts left out or sounding notes kept in separate lists, and require
 * that nothing else differs.
 */
#include "Library/QueryFixture.h"

#include "Core/MusicDna/CalcList.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Queries/Arrangement/TempoChangesQuery.h"

using namespace tonvik;
using namespace tonvik::test;

namespace
{
// Without a duration the clip has no stated end, which decides whether scenes can follow an
// arrangement.
Clip placed (Clip clip, std::string time, std::optional<std::string> duration)
{
    clip.time = std::move (time);
    clip.duration = std::move (duration);
    clip.timeUnit = "beats";
    return clip;
}

Clip arrangementClip (std::string time, std::optional<std::string> duration)
{
    return placed (notesClip ("t1", std::nullopt, { note ("0", "1", "60") }), std::move (time), std::move (duration));
}

// The time counts from the start of the scene; the load adds where the scene begins.
Clip sceneClipAt (std::string scene, std::string slot, std::string time, std::string duration)
{
    return placed (sceneClip ("t1", std::move (scene), std::move (slot), { note ("0", "1", "62") }), std::move (time),
                   std::move (duration));
}

Scene scene (std::string dawId, std::string name)
{
    Scene s;
    s.dawId = std::move (dawId);
    s.name = std::move (name);
    return s;
}

// Keeps clips and clipAnalyses the same length, so that index i means the same clip in both.
void addClip (Project& project, Clip clip, ClipAnalysis analysis = knownAnalysis())
{
    project.clips.push_back (std::move (clip));
    project.clipAnalyses.push_back (std::move (analysis));
}

class ExportLoad : public QueryFixture
{
protected:
    Project load (std::int64_t id, juce::String expectedError = {})
    {
        EXPECT_GT (id, 0) << "the project must have been stored";
        Project loaded;
        // A title from before would survive if the load did not reset the project first.
        loaded.title = "left over";
        EXPECT_EQ (TonvikQueries::loadArrangementExportProject (reader(), id, loaded), expectedError);
        return loaded;
    }
};
} // namespace

TEST_F (ExportLoad, AnUnknownProjectLeavesADefaultProject)
{
    const auto loaded = load (42, "Projekt nicht gefunden");
    EXPECT_EQ (loaded, Project());
    // SQLite refuses a ROLLBACK when no transaction is open, so the failing statement proves that
    // the load ended its own even on the error path.
    EXPECT_FALSE (reader().execute ("ROLLBACK")) << "the read transaction must be over";
}

// Fills fields the export reads next to ones it leaves out; the latter carry the text "not read"
// and must come back empty.
TEST_F (ExportLoad, FactsTracksChannelsDevicesAndInstrumentSamples)
{
    auto p = project ("/Music/song/song.als");
    p.title = "Song";
    p.artist = "not read";
    p.tempo = "121.5";
    p.timeSigNum = "3";
    p.timeSigDen = "4";
    p.tempoAutomated = true;
    p.applicationVersion = "11.3";
    p.declaredKey = tonvik::Value<std::string>::of ("A minor");
    p.tracks[0].muted = "true";
    p.tracks[0].volume = "0.5";
    p.tracks.push_back (track ("t2", "Keys"));
    p.tracks[1].parentDawId = "t1";
    p.tracks.push_back (track ("t3"));
    p.tracks[2].muted = "false";

    // The three texts cover a given 1, a given false and no statement; channels come back as true,
    // false and absent, whereas tracks come back as 1 and 0.
    for (const auto& [id, muted] : std::vector<std::pair<std::string, std::optional<std::string>>> {
             { "master", "1" }, { "fx", "false" }, { "bus", std::nullopt } })
    {
        Channel channel;
        channel.dawId = id;
        channel.muted = muted;
        channel.role = "regular";
        p.channels.push_back (channel);
    }

    ProjectDevice synth;
    synth.trackDawId = "t2";
    synth.format = "vst3";
    synth.name = "Synth";
    synth.pluginId = "ABCD";
    synth.vendor = "not read";
    ProjectDevice limiter;
    limiter.channel = "master";
    limiter.format = "builtin";
    limiter.name = "Limiter";
    p.devices = { synth, limiter };

    InstrumentSample relative;
    relative.path = "Samples/kick.wav";
    relative.external = "true";
    relative.trackDawId = "t2";
    relative.device = "ableton_simpler";
    relative.part = "sample";
    relative.keyLow = 36;
    relative.keyHigh = 48;
    // Copied from relative, so it stays external with the same device and part; just the path, the
    // track and the key range differ.
    InstrumentSample absolute = relative;
    absolute.path = "/Library/snare.wav";
    absolute.trackDawId.reset();
    absolute.keyLow.reset();
    absolute.keyHigh.reset();
    // External false means that the file is part of the project file, so the load must name the
    // project as its archive instead of resolving the path.
    InstrumentSample embedded = relative;
    embedded.path = "Embedded/hat.wav";
    embedded.external = "false";
    p.instrumentSamples = { relative, absolute, embedded };

    const auto loaded = load (store (p));

    EXPECT_EQ (loaded.path, "/Music/song/song.als");
    EXPECT_EQ (loaded.title, "Song");
    EXPECT_FALSE (loaded.artist.has_value());
    EXPECT_EQ (loaded.tempo, "121.5");
    EXPECT_EQ (loaded.timeSigNum, "3");
    EXPECT_TRUE (loaded.tempoAutomated);
    EXPECT_FALSE (loaded.timeSigAutomated);
    // Format, size and change time are not set above; they come from the project helper of the
    // fixture.
    EXPECT_EQ (loaded.sourceFormat, "dawproject");
    EXPECT_EQ (loaded.sourceChecksum, p.sourceChecksum);
    EXPECT_EQ (loaded.applicationVersion, "11.3");
    EXPECT_EQ (loaded.sourceSize, 1234);
    EXPECT_EQ (loaded.sourceModified, 1700000000000);
    EXPECT_EQ (loaded.storedDeviceCount, 2);
    EXPECT_EQ (loaded.importFindings, "[]");
    EXPECT_EQ (loaded.songKey.reason, "nicht gerechnet");
    EXPECT_EQ (loaded.declaredKey, tonvik::Value<std::string>::of ("A minor")) << "a Logic package states it";
    EXPECT_TRUE (loaded.calcs.empty());

    ASSERT_EQ (loaded.tracks.size(), 3u);
    EXPECT_EQ (loaded.tracks[0].muted, "1") << "a track reads as stored, unlike a channel";
    EXPECT_EQ (loaded.tracks[0].volume, "0.5");
    EXPECT_EQ (loaded.tracks[1].parentDawId, "t1");
    EXPECT_EQ (loaded.tracks[1].name, "Keys");
    EXPECT_FALSE (loaded.tracks[1].muted.has_value());
    EXPECT_EQ (loaded.tracks[2].muted, "0");

    ASSERT_EQ (loaded.channels.size(), 3u);
    EXPECT_EQ (loaded.channels[0].muted, "true");
    EXPECT_EQ (loaded.channels[1].muted, "false");
    EXPECT_FALSE (loaded.channels[2].muted.has_value());
    EXPECT_EQ (loaded.channels[2].role, "regular");

    ASSERT_EQ (loaded.devices.size(), 2u);
    EXPECT_EQ (loaded.devices[0].trackDawId, "t2");
    EXPECT_EQ (loaded.devices[0].format, "vst3");
    EXPECT_EQ (loaded.devices[0].pluginId, "ABCD");
    EXPECT_EQ (loaded.devices[0].vendor, "");
    EXPECT_FALSE (loaded.devices[1].trackDawId.has_value());
    EXPECT_EQ (loaded.devices[1].name, "Limiter");

    ASSERT_EQ (loaded.instrumentSamples.size(), 3u);
    // The relative path is joined to the folder of the project file: /Music/song plus
    // Samples/kick.wav.
    EXPECT_EQ (loaded.instrumentSamples[0].path, "/Music/song/Samples/kick.wav");
    EXPECT_FALSE (loaded.instrumentSamples[0].archive.has_value());
    EXPECT_EQ (loaded.instrumentSamples[0].keyLow, 36);
    EXPECT_EQ (loaded.instrumentSamples[0].trackDawId, "t2");
    EXPECT_EQ (loaded.instrumentSamples[1].path, "/Library/snare.wav");
    EXPECT_FALSE (loaded.instrumentSamples[1].keyLow.has_value());
    EXPECT_FALSE (loaded.instrumentSamples[1].trackDawId.has_value());
    EXPECT_EQ (loaded.instrumentSamples[2].path, "Embedded/hat.wav");
    EXPECT_EQ (loaded.instrumentSamples[2].archive, "/Music/song/song.als");
    for (const auto& sample : loaded.instrumentSamples)
        EXPECT_EQ (sample.external, "true");
}

// In 4/4 a bar has 4 beats. An arrangement that ends at 17 puts the first scene at 20, one that
// ends at 16 exactly at 16. The first scene lasts 1 + 4 = 5 beats, rounded up to 8, so the second
// begins at 28 or 24.
TEST_F (ExportLoad, ScenesStartAtTheBarLineAfterTheArrangement)
{
    struct Case
    {
        const char* arrangementEnd;
        const char* firstScene;
        const char* secondScene;
    };
    const Case cases[] = { { "17", "20", "28" }, { "16", "16", "24" } };
    int n = 0;
    for (const auto& c : cases)
    {
        auto p = project ("/m/scenes" + std::to_string (n++) + ".als");
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        p.scenes = { scene ("s1", "Verse"), scene ("s2", "Chorus") };
        // The clip starts at beat 1, so its length is one less than the wanted end: 17 gives a
        // length of 16.
        addClip (p, arrangementClip ("1", std::to_string (std::stoi (c.arrangementEnd) - 1)));
        // Listed second-scene first: the scene order decides, not the clip order.
        addClip (p, sceneClipAt ("s2", "slot-b", "0", "2"));
        addClip (p, sceneClipAt ("s1", "slot-a", "1", "4"));
        addClip (p, sceneClipAt ("s1", "slot-c", "0", "2"));

        const auto loaded = load (store (p));
        ASSERT_EQ (loaded.clips.size(), 4u);
        ASSERT_EQ (loaded.clipAnalyses.size(), 4u);
        // clips[1] is the first scene clip that was stored, but it belongs to s2 and therefore
        // lies behind the other two.
        EXPECT_EQ (loaded.clips[1].time, c.secondScene) << c.arrangementEnd;
        EXPECT_EQ (loaded.clips[2].time, std::to_string (std::stoi (c.firstScene) + 1)) << c.arrangementEnd;
        EXPECT_EQ (loaded.clips[3].time, c.firstScene) << c.arrangementEnd;
        for (const auto& clip : loaded.clips)
            EXPECT_EQ (clip.placement, Placement::arrangement);

        ASSERT_EQ (loaded.markers.size(), 2u);
        EXPECT_EQ (loaded.markers[0].time, c.firstScene);
        EXPECT_EQ (loaded.markers[0].name, "Verse");
        EXPECT_EQ (loaded.markers[1].time, c.secondScene) << "a 5-beat scene moves the next one by two bars";
        EXPECT_EQ (loaded.markers[1].name, "Chorus");

        EXPECT_TRUE (loaded.scenesPlacedAfterArrangement);
        EXPECT_FALSE (loaded.scenesPlacedIntoEmptyArrangement);
        EXPECT_FALSE (loaded.scenesNotExported);
    }
}

TEST_F (ExportLoad, WhatBecameOfTheScenes)
{
    struct Case
    {
        const char* what;
        bool arrangementClip;
        std::optional<std::string> arrangementLength;
        bool sceneClip;
        bool intoEmpty, after, notExported;
    };
    // A clip without an end leaves no place where scenes could begin, so they are dropped and
    // notExported is set, but just if there was a scene clip to drop. A scene without clips sets
    // no flag.
    const Case cases[] = {
        { "scenes alone", false, std::nullopt, true, true, false, false },
        { "nothing at all", false, std::nullopt, false, false, false, false },
        { "arrangement alone", true, "4", false, false, false, false },
        { "an arrangement without end", true, std::nullopt, true, false, false, true },
        { "an arrangement without end and no scenes", true, std::nullopt, false, false, false, false },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        auto p = project ("/m/flags" + std::to_string (n++) + ".als");
        p.scenes = { scene ("s1", "Intro") };
        if (c.arrangementClip)
            addClip (p, arrangementClip ("0", c.arrangementLength));
        if (c.sceneClip)
            addClip (p, sceneClipAt ("s1", "slot", "0", "4"));

        const auto loaded = load (store (p));
        EXPECT_EQ (loaded.scenesPlacedIntoEmptyArrangement, c.intoEmpty) << c.what;
        EXPECT_EQ (loaded.scenesPlacedAfterArrangement, c.after) << c.what;
        EXPECT_EQ (loaded.scenesNotExported, c.notExported) << c.what;
        // With an arrangement clip the count stays 1 even when a scene clip was stored, as that
        // one is not exported.
        EXPECT_EQ (loaded.clips.size(), c.arrangementClip ? 1u : (c.sceneClip ? 1u : 0u)) << c.what;
        if (c.intoEmpty)
        {
            EXPECT_EQ (loaded.clips[0].time, "0") << "laid out from beat 0";
            ASSERT_EQ (loaded.markers.size(), 1u);
            EXPECT_EQ (loaded.markers[0].name, "Intro");
        }
    }
}

// Six clips go through the ways a sounding-note value can arrive: complete, with an empty reason,
// refused by the calculation, without an analysis row, with damaged notes and with damaged curves.
// Each must end in its own result and leave the neighbours alone.
TEST_F (ExportLoad, SoundingNotesAndTheirReasons)
{
    auto p = project();
    auto withExpressions = knownAnalysis();
    withExpressions.usedNotes = Value<std::vector<UsedNote>>::of ({ usedNote (0, 60, 480), usedNote (960, 64, 480) });
    UsedExpressions expressions;
    // The expressions carry the same notes as usedNotes; the extra rel on the second one is what
    // must survive.
    expressions.notes = withExpressions.usedNotes.value;
    expressions.notes[1].rel = "0.25";
    withExpressions.usedExpressions = Value<UsedExpressions>::of (expressions);
    addClip (p, arrangementClip ("0", "4"), withExpressions);

    auto emptyReason = withExpressions;
    emptyReason.usedExpressions = Value<UsedExpressions>::none ("");
    addClip (p, arrangementClip ("4", "4"), emptyReason);

    auto refused = knownAnalysis();
    refused.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Clip in Sekunden");
    refused.usedExpressions = Value<UsedExpressions>::none ("keine");
    addClip (p, arrangementClip ("8", "4"), refused);
    addClip (p, arrangementClip ("12", "4"), withExpressions);
    addClip (p, arrangementClip ("16", "4"), withExpressions);
    addClip (p, arrangementClip ("20", "4"), withExpressions);

    const auto id = store (p);
    const auto firstClip = number ("SELECT min (id) FROM clips WHERE project_id = " + std::to_string (id));
    // Relies on the clips having been stored one after the other, so that clip i has the id
    // firstClip + i.
    const auto clip = [&] (int i) { return "clip_id = " + std::to_string (firstClip + i); };
    exec ("DELETE FROM clip_analysis WHERE " + clip (3));
    damage ("clip_analysis", clip (4), "used_notes", "x'00010203'");
    damage ("clip_analysis", clip (5), "used_expressions", "x'00010203'");

    const auto loaded = load (id);
    ASSERT_EQ (loaded.clipAnalyses.size(), 6u);
    const auto& full = loaded.clipAnalyses[0];
    EXPECT_EQ (full.usedNotes.origin, Origin::computed);
    ASSERT_EQ (full.usedNotes.value.size(), 2u);
    EXPECT_EQ (full.usedNotes.value[1].time, 960);
    ASSERT_TRUE (full.usedExpressions.known);
    EXPECT_EQ (full.usedExpressions.value.notes[1].rel, "0.25");
    EXPECT_EQ (full.usedExpressions.value.notes[1].key, 64) << "the sounding note's fields are copied in";
    EXPECT_EQ (full.noteCount.reason, "nicht gerechnet") << "only the sounding values are read";
    EXPECT_EQ (full.fingerprint.reason, "nicht gerechnet");

    EXPECT_TRUE (loaded.clipAnalyses[1].usedNotes.known);
    // The stored reason was empty; the load puts a text of its own in its place.
    EXPECT_EQ (loaded.clipAnalyses[1].usedExpressions.reason, "not calculated");
    EXPECT_EQ (loaded.clipAnalyses[2].usedNotes.reason, "nicht_unterstuetzt: Clip in Sekunden");
    // The reason "keine" was stored, yet the default reason comes back, because the expressions
    // are skipped once the sounding notes are unknown.
    EXPECT_EQ (loaded.clipAnalyses[2].usedExpressions.reason, "nicht gerechnet") << "not read without sounding notes";
    EXPECT_EQ (loaded.clipAnalyses[3].usedNotes.reason, "keine Analyse");
    EXPECT_EQ (loaded.clipAnalyses[3].usedExpressions.reason, "nicht gerechnet");
    EXPECT_TRUE (loaded.clipAnalyses[4].usedNotes.reason.starts_with ("sounding notes damaged: ")) << loaded.clipAnalyses[4].usedNotes.reason;
    EXPECT_EQ (loaded.clipAnalyses[4].usedExpressions.reason, "nicht gerechnet");
    // Damage in the curves does not reach the sounding notes, which are stored in a column of
    // their own.
    EXPECT_TRUE (loaded.clipAnalyses[5].usedNotes.known);
    EXPECT_TRUE (loaded.clipAnalyses[5].usedExpressions.reason.starts_with ("MIDI curves damaged: "))
        << loaded.clipAnalyses[5].usedExpressions.reason;
}

// Nests clips two levels below the outer clip and one level below a scene clip, to see that the
// load follows parents down and keeps contents with their own clip.
TEST_F (ExportLoad, InnerClipsContentsAndAudio)
{
    auto p = project ("/Music/song/song.als");
    p.scenes = { scene ("s1", "A") };

    auto deepest = audioClip ("t1", "a1", "Samples/loop.wav");
    deepest.placement = Placement::inner;
    deepest.contents[0].audioExternal = "true";
    deepest.contents[0].audioDuration = "2.5";
    deepest.contents[0].audioAlgorithm = "complex";
    deepest.contents[0].warpTimeUnit = "beats";
    deepest.contents[0].warps = { { "0", "0" }, { "4", "2.5" } };
    auto middle = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
    middle.placement = Placement::inner;
    middle.innerClips = { deepest };
    auto top = arrangementClip ("0", "8");
    // The same clip twice gives two siblings with equal content, of which one is damaged later;
    // the intact one serves as comparison.
    top.innerClips = { middle, middle };
    top.contents.clear();
    addClip (p, top);

    auto inScene = sceneClipAt ("s1", "slot", "0", "4");
    // The external flag is not set to true here, so the path must come back unchanged, unlike the
    // loop above.
    auto embedded = audioClip ("t1", "a2", "Embedded/hit.wav");
    embedded.placement = Placement::inner;
    inScene.innerClips = { embedded };
    addClip (p, inScene);

    const auto id = store (p);
    // Inner clips whose parent is the first clip of the project are the two middles; the highest
    // id is the second of them, the one at innerClips[1].
    const auto secondMiddle = number ("SELECT max (id) FROM clips WHERE placement = 'inner' AND parent_clip_id = "
                                      "(SELECT min (id) FROM clips WHERE project_id = " + std::to_string (id) + ")");
    damage ("contents", "clip_id = " + std::to_string (secondMiddle), "notes_pack", "x'00'");

    const auto loaded = load (id);
    ASSERT_EQ (loaded.clips.size(), 2u);
    const auto& outer = loaded.clips[0];
    EXPECT_TRUE (outer.contents.empty());
    ASSERT_EQ (outer.innerClips.size(), 2u);
    EXPECT_EQ (outer.innerClips[0].placement, Placement::inner);
    ASSERT_EQ (outer.innerClips[0].contents.size(), 1u);
    EXPECT_EQ (outer.innerClips[0].contents[0].notes.size(), 1u);
    ASSERT_EQ (outer.innerClips[1].contents.size(), 1u);
    EXPECT_TRUE (outer.innerClips[1].contents[0].notes.empty()) << "a damaged notes packet leaves the content silent";

    ASSERT_EQ (outer.innerClips[0].innerClips.size(), 1u);
    const auto& audio = outer.innerClips[0].innerClips[0].contents.at (0);
    EXPECT_EQ (audio.kind, ContentKind::audio);
    EXPECT_EQ (audio.audioPath, "/Music/song/Samples/loop.wav");
    EXPECT_EQ (audio.audioExternal, "true");
    EXPECT_EQ (audio.audioDuration, "2.5");
    EXPECT_EQ (audio.audioAlgorithm, "complex");
    EXPECT_EQ (audio.warpTimeUnit, "beats");
    EXPECT_EQ (audio.warps, (std::vector<ContentWarp> { { "0", "0" }, { "4", "2.5" } }));
    EXPECT_EQ (audio.dawId, "a1") << "the plan tells a file a clip keeps without playing it by its id";

    // The scene clip was placed into the arrangement with its inner clip under it.
    const auto& sceneOuter = loaded.clips[1];
    ASSERT_EQ (sceneOuter.innerClips.size(), 1u);
    ASSERT_EQ (sceneOuter.innerClips[0].contents.size(), 1u);
    EXPECT_EQ (sceneOuter.innerClips[0].contents[0].audioPath, "Embedded/hit.wav");
    EXPECT_EQ (sceneOuter.innerClips[0].contents[0].audioExternal, "false");
}

// Compares a full load with one that leaves note texts out. Texts may go where the sounding notes
// are known; clips with refused notes need theirs.
TEST_F (ExportLoad, LeftWithoutNoteTextsAreOnlyTheClipsWhoseSoundingNotesStand)
{
    auto p = project ("/m/lean.als");
    p.scenes = { scene ("s1", "Verse") };

    auto sounding = knownAnalysis();
    sounding.usedNotes = Value<std::vector<UsedNote>>::of ({ usedNote (0, 60, 960) });
    sounding.usedExpressions = Value<UsedExpressions>::none ("keine");
    auto withInner = arrangementClip ("0", "4");
    // The inner clip has a note text of its own, which is left out together with that of the outer
    // clip once the sounding notes of the outer clip stand.
    auto inner = notesClip ("t1", std::nullopt, { note ("0", "2", "64") });
    inner.placement = Placement::inner;
    withInner.innerClips = { inner };
    addClip (p, withInner, sounding);

    auto refused = knownAnalysis();
    refused.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Clip in Sekunden");
    refused.usedExpressions = sounding.usedExpressions;
    addClip (p, arrangementClip ("4", "4"), refused);
    addClip (p, placed (audioClip ("t1", "a1", "loop.wav"), "8", "4"));

    // A scene clip without a length takes it from its notes, so those must still be there.
    auto unmeasured = knownAnalysis();
    unmeasured.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Clip ohne duration und ohne playStop");
    unmeasured.usedExpressions = sounding.usedExpressions;
    addClip (p, placed (sceneClip ("t1", "s1", "slot", { note ("0", "5", "62") }), "0", std::nullopt), unmeasured);

    const auto id = store (p);
    const auto full = load (id);
    ASSERT_EQ (full.clips.size(), 4u);
    EXPECT_EQ (full.clips[3].duration, "8") << "the scene clip was measured by its notes";

    Project lean;
    ASSERT_EQ (TonvikQueries::loadArrangementExportProject (reader(), id, lean, TonvikQueries::NoteTexts::whereSoundingNotesMissing),
               "");
    // Built from the full load by removing the texts of clip 0 and its inner clip; equality then
    // shows that clips 1 to 3 kept theirs and that contents stay in place, just emptied.
    auto expected = full;
    expected.clips[0].contents.at (0).notes.clear();
    expected.clips[0].innerClips.at (0).contents.at (0).notes.clear();
    EXPECT_EQ (lean, expected) << "nothing else differs, not even the kinds and order of the contents";
    EXPECT_EQ (lean.clips[1].contents.at (0).notes.size(), 1u);
}

TEST_F (ExportLoad, TempoChangesAndTheirCourse)
{
    auto p = project ("/m/tempo.reaper");
    p.tempo = "120";
    TempoChange ramp;
    ramp.time = "4";
    ramp.kind = "tempo";
    ramp.tempo = "140";
    ramp.form = "ramp";
    ramp.origin = "reaper";
    // Has no tempo, which must come back as absent and not as a number.
    TempoChange signature;
    signature.time = "8";
    signature.kind = "signature";
    signature.numerator = 7;
    signature.denominator = 8;
    signature.origin = "reaper";
    p.tempoChanges = { ramp, signature };
    // Stored as a calculation of its own, tempo-verlauf, so the flag depends on that row and its
    // version.
    p.tempoCourseRead = true;
    const auto id = store (p);

    const auto loaded = load (id);
    ASSERT_EQ (loaded.tempoChanges.size(), 2u);
    EXPECT_EQ (loaded.tempoChanges[0].form, "ramp");
    EXPECT_EQ (loaded.tempoChanges[0].tempo, "140");
    EXPECT_EQ (loaded.tempoChanges[1].numerator, 7);
    EXPECT_FALSE (loaded.tempoChanges[1].tempo.has_value());
    EXPECT_TRUE (loaded.tempoCourseRead);

    // Position 0 is the ramp; a NULL numerator must read as 0 instead of failing the load.
    damage ("project_tempo_changes", "position = 0 AND project_id = " + std::to_string (id), "numerator", "NULL");
    damage ("project_calcs", "calc_name = 'tempo-verlauf'", "calc_version", "2");
    // Three entries from before, two stored: a size of 2 shows that the list is replaced and not
    // added to.
    std::vector<TempoChange> changes { ramp, ramp, ramp };
    EXPECT_EQ (TonvikQueries::readTempoChanges (reader(), id, changes), "");
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes[0].numerator, 0);
    EXPECT_FALSE (load (id).tempoCourseRead) << "an older course does not count";
}

// Blocks one table after another, so the load fails at different stages; whichever statement
// fails, the error has to come out and the read transaction has to end.
TEST_F (ExportLoad, AFailingStatementEndsTheLoad)
{
    auto p = project();
    addClip (p, arrangementClip ("0", "4"));
    const auto id = store (p);

    for (const auto* table : { "projects", "project_devices", "channels", "clips", "contents", "markers", "project_tempo_changes" })
    {
        denyReading (reader(), table);
        Project loaded;
        const auto error = TonvikQueries::loadArrangementExportProject (reader(), id, loaded);
        EXPECT_TRUE (error.contains ("prohibited")) << table << ": " << error;
        denyReading (reader(), {});
        EXPECT_FALSE (reader().execute ("COMMIT")) << "rolled back after " << table;
    }

    // Here no table is blocked: the statement on markers is broken off, and the load must report
    // "interrupted" instead of returning a partial project as a success.
    StatementWatch watch (reader(), "FROM markers", 1);
    Project loaded;
    EXPECT_EQ (TonvikQueries::loadArrangementExportProject (reader(), id, loaded), "interrupted");
}

// Loads the same project twice, with sounding notes inside the analyses and with them in separate
// lists, then requires both to yield the same plan. The clip indexes matter: 0 to 39 are plain, 40
// has curves, 41 an odd velocity, 42 damaged notes, 43 no analysis row, 44 damaged curves, 45 is
// the unmeasured scene clip and 46 a normal one.
TEST_F (ExportLoad, NotesKeptApartGiveTheSameProjectAndPlan)
{
    auto p = project ("/m/apart.als");
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    p.scenes = { scene ("s1", "Verse") };

    // Varies the notes by index so that fields are present in some and absent in others. With i =
    // 3 there is no vel but channel 3, with i = 4 vel is 0.9 and channel is not set, and i = 0
    // sets neither.
    auto notesOf = [] (int count, int firstKey)
    {
        auto analysis = knownAnalysis();
        std::vector<UsedNote> notes;
        for (int i = 0; i < count; ++i)
        {
            // The highest key is 30 + 39 + 39 = 108, so the pattern stays within the MIDI range of
            // 0 to 127.
            auto note = usedNote (i * 240, firstKey + i % 40, i % 7 == 0 ? 0 : 200);
            if (i % 3 != 0)
                note.vel = i % 2 ? "0.5" : "0.9";
            if (i % 4 != 0)
                note.channel = i % 16;
            notes.push_back (note);
        }
        analysis.usedNotes = Value<std::vector<UsedNote>>::of (std::move (notes));
        analysis.usedExpressions = Value<UsedExpressions>::none ("keine");
        return analysis;
    };

    // Enough clips that the decoding runs beside the reading.
    for (int i = 0; i < 40; ++i)
        addClip (p, arrangementClip (std::to_string (i * 4), "4"), notesOf (50 + i, 30 + i));

    auto withCurves = notesOf (2, 60);
    UsedExpressions expressions;
    expressions.notes = withCurves.usedNotes.value;
    expressions.notes[1].rel = "0.25";
    UsedClipCurve curve;
    curve.expression = "channelController";
    curve.channel = "0";
    curve.controller = "7";
    curve.points = { { 0, "0.1", std::nullopt }, { 960, "0.9", "linear" } };
    expressions.curves = { curve };
    withCurves.usedExpressions = Value<UsedExpressions>::of (expressions);
    addClip (p, arrangementClip ("160", "4"), withCurves);

    auto badVelocity = notesOf (3, 50);
    // This velocity lies above the 0.5 and 0.9 of the other notes; both ways of loading must still
    // lead to the same plan.
    badVelocity.usedNotes.value[1].vel = "2";
    addClip (p, arrangementClip ("164", "4"), badVelocity);
    addClip (p, arrangementClip ("168", "4"), notesOf (4, 40));
    addClip (p, arrangementClip ("172", "4"), notesOf (4, 40));
    addClip (p, arrangementClip ("176", "4"), withCurves);

    auto unmeasured = knownAnalysis();
    unmeasured.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Clip ohne duration und ohne playStop");
    unmeasured.usedExpressions = Value<UsedExpressions>::none ("keine");
    // The notes decide the length of this clip, so its texts have to be read even in the lean
    // mode.
    addClip (p, placed (sceneClip ("t1", "s1", "slot", { note ("0", "5", "62") }), "0", std::nullopt), unmeasured);
    addClip (p, sceneClipAt ("s1", "slot2", "0", "4"), notesOf (5, 70));

    const auto id = store (p);
    const auto firstClip = number ("SELECT min (id) FROM clips WHERE project_id = " + std::to_string (id));
    const auto clip = [&] (int i) { return "clip_id = " + std::to_string (firstClip + i); };
    // Damaged sounding notes make the load read the clip's note texts after all.
    damage ("clip_analysis", clip (42), "used_notes", "x'00010203'");
    exec ("DELETE FROM clip_analysis WHERE " + clip (43));
    damage ("clip_analysis", clip (44), "used_expressions", "x'00010203'");

    Project lean;
    ASSERT_EQ (TonvikQueries::loadArrangementExportProject (reader(), id, lean, TonvikQueries::NoteTexts::whereSoundingNotesMissing),
               "");
    Project apart;
    // One list of three notes is left in from before; the load has to replace it by one entry for
    // each clip.
    tonvikExport::SoundingNoteLists lists { std::vector<tonvikExport::SoundingNote> (3) };
    ASSERT_EQ (TonvikQueries::loadArrangementExportProject (reader(), id, apart, TonvikQueries::NoteTexts::whereSoundingNotesMissing,
                                                            &lists),
               "");
    ASSERT_EQ (lists.size(), lean.clipAnalyses.size());
    ASSERT_EQ (lean.clips.size(), 47u);
    EXPECT_EQ (lean.clips[42].contents.at (0).notes.size(), 1u) << "the damaged clip has its note texts";
    EXPECT_EQ (lean.clips[45].duration, "8") << "the scene clip was measured by its notes";

    // The lists hold what the analyses held; the analyses keep everything else.
    auto expected = lean;
    tonvikExport::VelocityTexts velocities;
    for (std::size_t k = 0; k < lean.clipAnalyses.size(); ++k)
    {
        auto& analysis = expected.clipAnalyses[k];
        // Clip 42 is damaged, 43 has no row and 45 was refused, so they get no list. 44 does,
        // since just its expressions are damaged.
        const bool fromPacket = k != 42 && k != 43 && k != 45;
        EXPECT_EQ (lists[k].has_value(), fromPacket) << k;
        // The check above does not stop the test, so an empty optional must be caught before it is
        // dereferenced.
        if (! fromPacket || ! lists[k].has_value())
            continue;
        std::vector<tonvikExport::SoundingNote> sounding;
        for (const auto& note : analysis.usedNotes.value)
            sounding.push_back (tonvikExport::soundingNoteOf (note, velocities));
        EXPECT_EQ (*lists[k], sounding) << k;
        // Turns the expected project into what the second load should leave: notes moved to the
        // lists, and in the expression entries nothing but rel and expressions, as the other
        // fields would repeat the note.
        analysis.usedNotes.value.clear();
        for (auto& entry : analysis.usedExpressions.value.notes)
        {
            UsedNote carried;
            carried.rel = entry.rel;
            carried.expressions = entry.expressions;
            entry = carried;
        }
    }
    EXPECT_EQ (apart, expected);

    // The plan is the result that counts: for each switch setting, taking notes from the lists
    // must give what the analyses give.
    for (const bool changes : { false, true })
        EXPECT_EQ (tonvikExport::buildArrangementPlan (apart, lists, tonvikExport::exportRunSwitches (changes)),
                   tonvikExport::buildArrangementPlan (lean, tonvikExport::exportRunSwitches (changes)));
    EXPECT_EQ (tonvikExport::buildArrangementPlan (apart, lists, tonvikExport::bulkExportSwitches),
               tonvikExport::buildArrangementPlan (lean, tonvikExport::bulkExportSwitches));
}
