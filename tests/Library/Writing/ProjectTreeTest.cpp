/*
 * Writes small in-memory projects to the library database and reads the rows back with SQL, from
 * tracks and clips down to packed notes, analysis values, devices and samples. Each test takes a
 * base project, changes the parts it is about and passes it to write, which returns an empty text
 * on success or the cause of the failure. Doubtful values don't fail a write: they are stored as
 * NULL, and some add an entry to import_findings. Broken references and parts that can't be packed
 * do fail it. Binary columns are checked by unpacking them with the matching packet reader.
 */
#include "Library/ProjectBuilder.h"

#include "Library/Writing/ContentHash.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/UsedNotePackets.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Stands both for an absent optional field in the input and for NULL in an expected row.
constexpr auto none = std::nullopt;

class ProjectTree : public LibraryFixture
{
protected:
    /** The bytes of a blob column as the packet readers take them. */
    std::vector<std::uint8_t> blob (const std::string& sql)
    {
        const auto value = text (sql);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        // After a missing value the caller goes on with an empty vector.
        EXPECT_TRUE (value.has_value()) << sql;
        return value ? std::vector<std::uint8_t> (value->begin(), value->end()) : std::vector<std::uint8_t> {};
    }
};

TEST_F (ProjectTree, TracksNameTheirParentsByRowId)
{
    auto p = project();
    p.tracks = { track ("group"), track ("child"), track ("loose") };
    p.tracks[1].parentDawId = "group";
    // An empty parent id counts as no parent and is stored as NULL, not looked up as a track with
    // an empty name.
    p.tracks[2].parentDawId = "";
    ASSERT_EQ (write (p), "");
    // The comparison in the query yields 1 for the right parent and NULL when there is none, so
    // the test needs no concrete row ids.
    EXPECT_EQ (rows ("SELECT daw_id, position, parent_track_id = (SELECT id FROM tracks WHERE daw_id = 'group') "
                     "FROM tracks ORDER BY position"),
               (std::vector<Row> { { "group", "0", none }, { "child", "1", "1" }, { "loose", "2", none } }));

    // With the child first, the row id of its parent doesn't exist yet. Tracks are written in list
    // order, so a group has to come before its children.
    std::swap (p.tracks[0], p.tracks[1]);
    EXPECT_EQ (write (p), "Elternspur noch nicht geschrieben: group");
}

TEST_F (ProjectTree, MutedLevelsAndPansBecomeTypedColumns)
{
    struct Case
    {
        std::optional<std::string> muted, volume, pan;
        // Tracks and channels get the same input but expect separate rows, because they read the
        // muted text differently.
        Row track, channel;
    };
    // A track takes only "true" and "false" for muted, a channel also "1" and "0"; "TRUE" is
    // neither for both. Numbers may use an exponent, so "1e0" is stored as 1.0. Text that is no
    // finite number, such as "INF", "NaN" or "loud", becomes NULL without a finding.
    const Case cases[] = {
        { "true", "0.5", "0", { "1", "0.5", "0.0" }, { "1", "0.5", "0.0" } },
        { "false", "1e0", "1", { "0", "1.0", "1.0" }, { "0", "1.0", "1.0" } },
        { "1", "INF", "NaN", { none, none, none }, { "1", none, none } },
        { "0", "loud", none, { none, none, none }, { "0", none, none } },
        { none, none, "0.25", { none, none, "0.25" }, { none, none, "0.25" } },
        // Out of range: dropped, with a finding, instead of failing the project.
        { "TRUE", "-0.5", "1.5", { none, none, none }, { none, none, none } },
    };

    auto p = project();
    // Drops the tracks that the base project brings along, so that position i in the table is case
    // i.
    p.tracks.clear();
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        // The id carries the case number, which is how the findings below can name t5 and c5.
        auto t = track ("t" + std::to_string (i));
        t.muted = cases[i].muted;
        t.volume = cases[i].volume;
        t.pan = cases[i].pan;
        p.tracks.push_back (t);
        Channel c;
        c.dawId = "c" + std::to_string (i);
        c.muted = cases[i].muted;
        c.volume = cases[i].volume;
        c.pan = cases[i].pan;
        p.channels.push_back (c);
    }
    ASSERT_EQ (write (p), "");

    const auto tracks = rows ("SELECT muted, volume, pan FROM tracks ORDER BY position");
    const auto channels = rows ("SELECT muted, volume, pan FROM channels ORDER BY position");
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (tracks.at (i), cases[i].track) << "track case " << i;
        EXPECT_EQ (channels.at (i), cases[i].channel) << "channel case " << i;
    }
    // Only the last case is reported, tracks before channels and volume before pan. The unreadable
    // numbers of cases 2 and 3 leave no entry.
    EXPECT_EQ (text ("SELECT import_findings FROM projects"),
               "[{\"code\":\"wert_ausser_bereich\",\"detail\":\"track t5: volume -0.5\"},"
               "{\"code\":\"wert_ausser_bereich\",\"detail\":\"track t5: pan 1.5\"},"
               "{\"code\":\"wert_ausser_bereich\",\"detail\":\"channel c5: volume -0.5\"},"
               "{\"code\":\"wert_ausser_bereich\",\"detail\":\"channel c5: pan 1.5\"}]");
}

TEST_F (ProjectTree, ClipsAreNumberedPerTrackAndKeyedForTheUsersData)
{
    auto p = project();
    p.tracks = { track ("A"), track ("B") };
    p.scenes.push_back ({ "s1", "Scene", none, none });

    // The outer clip has no id of its own and no notes, just this inner clip, so its key has to
    // come from what it contains.
    auto inner = notesClip ("A", "inner-notes", { note ("0", "1", "60") });
    inner.placement = Placement::inner;
    auto outerAroundInner = notesClip ("A", none, {});
    outerAroundInner.innerClips.push_back (inner);

    // Neither the clip nor anything in it has an id, which leaves the hash of its content as the
    // key.
    auto noIds = notesClip ("B", none, { note ("0", "1", "40") });
    p.clips = {
        notesClip ("A", "n1", { note ("0", "1", "60") }),
        notesClip ("A", "n1", { note ("0", "1", "60") }, "8"),
        noIds,
        audioClip ("B", "a1", "Audio/loop.wav"),
        outerAroundInner,
        sceneClip ("A", "s1", "slot-1", { note ("0", "1", "72") }),
    };
    std::string hash;
    // The expected hash comes from the same function the writer relies on, so the test doesn't pin
    // a literal value.
    ASSERT_EQ (contentHash (noIds, hash), "");

    ASSERT_EQ (write (p), "");
    // The index counts arrangement clips per track: A gets 0, 1 and 2 although clips of B lie
    // between them. The ordinal counts repeats of a key, so the two n1 clips are 1 and 2. An inner
    // clip gets neither index nor key, and a scene clip is keyed by its slot and has no index. A
    // hash key includes the track id, here "hash:B:".
    const std::vector<Row> expected {
        { "arrangement", "A", "0", "notes:n1", "1" },
        { "arrangement", "A", "1", "notes:n1", "2" },
        { "arrangement", "B", "0", "hash:B:" + hash, "1" },
        { "arrangement", "B", "1", "audio:a1", "1" },
        { "arrangement", "A", "2", "notes:inner-notes", "1" },
        { "inner", "A", none, none, none },
        { "scene", "A", none, "slot:slot-1", "1" },
    };
    const auto query = "SELECT placement, t.daw_id, arrangement_index, use_key_raw, use_ordinal "
                       "FROM clips c JOIN tracks t ON t.id = c.track_id ORDER BY c.id";
    EXPECT_EQ (rows (query), expected);
    // Seven clips but six hashes, the same number as the rows with a key.
    EXPECT_EQ (number ("SELECT count(*) FROM clips WHERE content_hash IS NOT NULL"), 6);
    EXPECT_EQ (result.clipsWritten, 7);
    EXPECT_EQ (result.contentsWritten, 7);

    // Writing again replaces the rows instead of adding to them. User data hangs on key and
    // ordinal, so both must come out the same on each read or it would lose its clip.
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows (query), expected) << "a second read of the same file gives the same keys and ordinals";
}

TEST_F (ProjectTree, ASceneClipWithoutSlotIdIsKeptWithAFinding)
{
    auto p = project();
    p.scenes.push_back ({ "s1", none, none, none });
    // The third argument is the slot id, left out here.
    p.clips = { sceneClip ("t1", "s1", none, { note ("0", "1", "60") }) };
    ASSERT_EQ (write (p), "");
    // The clip is kept with the bare prefix "slot:" as its key and an empty text, not NULL, in the
    // slot column.
    EXPECT_EQ (rows ("SELECT use_key_raw, slot_daw_id FROM clips"), (std::vector<Row> { { "slot:", "" } }));
    EXPECT_EQ (text ("SELECT import_findings FROM projects"),
               "[{\"code\":\"szenenclip_ohne_slot\",\"detail\":\"scene s1, clip 0\"}]");

    // A scene that isn't in the project fails the write, unlike a missing slot. A scene clip with
    // no scene id at all gives the same error.
    p.clips[0].sceneDawId = "s2";
    EXPECT_EQ (write (p), "Clip verweist auf eine unbekannte Szene");
    p.clips[0].sceneDawId.reset();
    EXPECT_EQ (write (p), "Clip verweist auf eine unbekannte Szene");
}

TEST_F (ProjectTree, NotesGoInAsPackets)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1", "1", "62"), note ("2", "1", "64") }) };
    ASSERT_EQ (write (p), "");
    // None of the notes has an expression, so that column stays NULL instead of holding an empty
    // packet.
    EXPECT_EQ (rows ("SELECT kind, note_count_raw, expressions_pack IS NULL, sample_id FROM contents"),
               (std::vector<Row> { { "notes", "3", "1", none } }));
    const auto bytes = blob ("SELECT notes_pack FROM contents");
    std::vector<Note> read;
    ASSERT_EQ (unpackNotes (bytes.data(), bytes.size(), read), "");
    // Times, durations and keys are texts in a Note, and the packet has to give them back
    // character for character.
    EXPECT_EQ (read, p.clips[0].contents[0].notes);

    // One value on the last note is enough for an expressions packet. The reader needs the note
    // count, 3, and returns entries by note index, so the value is found at entry 2.
    p.clips[0].contents[0].notes[2].rel = "0.5";
    ASSERT_EQ (write (p), "");
    const auto expressions = blob ("SELECT expressions_pack FROM contents");
    std::vector<NoteExpressionData> entries;
    ASSERT_EQ (unpackExpressions (expressions.data(), expressions.size(), 3, entries), "");
    EXPECT_EQ (entries[2].rel, "0.5");
}

TEST_F (ProjectTree, ClipPartsLandInTheirTables)
{
    // Fills one example of each part that hangs on a clip or directly on the project, so a part
    // written to the wrong table or column shows up.
    auto p = project();
    auto clip = audioClip ("t1", "a1", "Audio/loop.wav");
    clip.points.push_back ({ "0", "1", "linear", none });
    clip.curves.push_back ({ "channelController", "0", "7", none, none, { { "0", "0.5", none } } });
    // Warps are allowed on audio contents only, hence the audio clip. Their place in the list
    // becomes the position column.
    clip.contents[0].warps = { { "0", "0" }, { "4", "2" } };
    clip.contents[0].audioDuration = "2";
    p.clips = { clip };
    p.markers.push_back ({ "4", "Drop", none, none });
    p.tempoChanges.push_back (tempoChange ("0"));
    p.notCaptured.push_back ({ "Video", "v1", none, "t1", "a video track" });
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT position, time, value, interpolation FROM clip_points"), (std::vector<Row> { { "0", "0", "1", "linear" } }));
    // Curve points are packed into one column, whereas the clip's own points above get a row each.
    const auto curve = blob ("SELECT points_pack FROM clip_curves");
    std::vector<ExpressionPoint> points;
    ASSERT_EQ (unpackCurvePoints (curve.data(), curve.size(), points), "");
    EXPECT_EQ (points, clip.curves[0].points);
    EXPECT_EQ (rows ("SELECT position, time, content_time FROM content_warps ORDER BY position"),
               (std::vector<Row> { { "0", "0", "0" }, { "1", "4", "2" } }));
    // The join finds a row only if writing the audio content has also created its sample and
    // linked it.
    EXPECT_EQ (rows ("SELECT kind, audio_duration, s.path FROM contents c JOIN samples s ON s.id = c.sample_id"),
               (std::vector<Row> { { "audio", "2", "Audio/loop.wav" } }));
    EXPECT_EQ (rows ("SELECT time, name FROM markers"), (std::vector<Row> { { "4", "Drop" } }));
    // A tempo entry has no time signature of its own and stores 0 for both numerator and
    // denominator.
    EXPECT_EQ (rows ("SELECT kind, tempo, form, numerator, denominator, origin FROM project_tempo_changes"),
               (std::vector<Row> { { "tempo", "120", "jump", "0", "0", "dawproject" } }));
    EXPECT_EQ (rows ("SELECT element, daw_id, track_daw_id, hint FROM not_captured"),
               (std::vector<Row> { { "Video", "v1", "t1", "a video track" } }));
}

TEST_F (ProjectTree, ClipFailuresNameTheirCause)
{
    struct Case
    {
        const char* what;
        // Breaks exactly one thing in a project that would otherwise be written.
        std::function<void (Project&)> change;
        std::string error;
    };
    // The prefix tells which step refused. A missing key or too deep nesting already stops the
    // content hash. Nine expressions exceed the limit of 8 and stop the packing, as does a curve
    // point with an empty value. Warps on notes get as far as the row write and are refused there.
    const Case cases[] = {
        { "unknown track", [] (Project& p) { p.clips[0].trackDawId = "tX"; }, "Clip verweist auf eine unbekannte Spur: tX" },
        { "note without key", [] (Project& p) { p.clips[0].contents[0].notes[0].key.clear(); },
          "Inhaltshash nicht zu rechnen: note 0: key is empty" },
        { "nine note expressions",
          [] (Project& p) { p.clips[0].contents[0].notes[0].expressions.resize (9, { "timbre", none, {} }); },
          "Notenausdruecke nicht verpackbar: more than 8 expressions on a note" },
        { "curve point without value",
          [] (Project& p) { p.clips[0].curves.push_back ({ "pitchBend", none, none, none, none, { { "0", "", none } } }); },
          "Clip-Kurve nicht verpackbar: empty point time or value" },
        { "warps on notes", [] (Project& p) { p.clips[0].contents[0].warps.push_back ({ "0", "0" }); },
          "Zeile nicht geschrieben: warps only on audio contents" },
        { "clips nested too deep",
          [] (Project& p) { nestTooDeep (p.clips[0]); },
          "Inhaltshash nicht zu rechnen: clips nest deeper than 200 levels" },
    };
    for (const auto& c : cases)
    {
        auto p = project();
        p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }) };
        c.change (p);
        EXPECT_EQ (write (p), juce::String (c.error)) << c.what;
        // The database holds no project when a case starts, so a count of 0 means the failed write
        // left no partial project behind.
        EXPECT_EQ (number ("SELECT count(*) FROM projects"), 0) << c.what;
    }
}

TEST_F (ProjectTree, OuterClipsTakeTheAnalysisRowsInOrder)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", {}), notesClip ("t1", "n2", {}), notesClip ("t1", "n3", {}) };

    // The list must be empty or hold exactly one entry per outer clip. With three clips, 2 entries
    // are too few and 4 too many, and both fail the write.
    p.clipAnalyses.assign (2, knownAnalysis());
    EXPECT_EQ (write (p), "Zu wenige Analysezeilen: 2 fuer mehr aeussere Clips");
    p.clipAnalyses.assign (4, knownAnalysis());
    EXPECT_EQ (write (p), "Zu viele Analysezeilen: 4 fuer 3 aeussere Clips");
    // No entries at all is valid and leaves both analysis tables empty.
    p.clipAnalyses.clear();
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (number ("SELECT count(*) FROM clip_analysis"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM clip_similarity_features"), 0);

    p.clipAnalyses.assign (3, knownAnalysis());
    // Only the middle entry differs, so an entry attached to the wrong clip would show in the
    // joined rows.
    p.clipAnalyses[1].key = Value<std::string>::of ("A minor", Origin::computed);
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT c.use_key_raw, a.key FROM clip_analysis a JOIN clips c ON c.id = a.clip_id ORDER BY c.id"),
               (std::vector<Row> { { "notes:n1", "C major" }, { "notes:n2", "A minor" }, { "notes:n3", "C major" } }));
}

TEST_F (ProjectTree, AnalysisValuesOrTheirReasons)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", {}), notesClip ("t1", "n2", {}) };

    auto known = knownAnalysis();
    UsedNote sounding;
    sounding.time = 0;
    sounding.key = 60;
    sounding.duration = 480;
    sounding.rel = "0.5";
    // Sounding notes and their expressions are parallel lists, so the same note goes into both.
    known.usedNotes.value = { sounding };
    known.usedExpressions.value.notes = { sounding };
    // Three number lists, stored as comma-separated text in the order melody, rhythm, chord: 0.5
    // and 1.0 become "0.5,1".
    known.similarity.value = { { 2, -1 }, { 0.5f, 1.0f }, { 0, 5 } };

    ClipAnalysis unknown;
    // These three fields have the same value type, so one loop can set them all to the same
    // reason.
    for (auto* value : { &unknown.noteCount, &unknown.usedTicks, &unknown.keyFits })
        *value = Value<std::int64_t>::none ("fehler");
    // The pitch range shares one reason column. With only the lower end known, both ends are
    // stored as NULL with the reason of the missing one.
    unknown.pitchLow = Value<std::int32_t>::of (10);
    unknown.pitchHigh = Value<std::int32_t>::none ("keine_noten");
    unknown.key = Value<std::string>::none ("mehrdeutig");
    unknown.fingerprint = Value<std::string>::none ("zu_kurz");
    unknown.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Clip liegt in Sekunden");
    unknown.usedExpressions = Value<UsedExpressions>::none ("Notenausdruck nicht lesbar");
    unknown.similarity = Value<SimilarityFeatures>::none ("keine_noten");
    p.clipAnalyses = { known, unknown };
    ASSERT_EQ (write (p), "");

    const auto analysis = rows ("SELECT note_count, note_count_reason, pitch_low, pitch_high, pitch_reason, key, key_reason, "
                                "fingerprint, fingerprint_reason, used_ticks, used_reason, used_notes IS NULL, "
                                "used_notes_reason, used_expressions IS NULL, used_expressions_reason, key_fits, "
                                "key_fits_reason FROM clip_analysis ORDER BY clip_id");
    // A count of 0 is a value and is stored as "0" with no reason. The IS NULL columns read 0 here
    // and 1 in the next row.
    EXPECT_EQ (analysis.at (0), (Row { "0", none, "60", "64", none, "C major", none, "fa1-1", none, "3840", none, "0",
                                       none, "0", none, "1", none }));
    EXPECT_EQ (analysis.at (1), (Row { none, "fehler", none, none, "keine_noten", none, "mehrdeutig", none, "zu_kurz",
                                       none, "fehler", "1", "nicht_unterstuetzt: Clip liegt in Sekunden", "1",
                                       "Notenausdruck nicht lesbar", none, "fehler" }));
    EXPECT_EQ (rows ("SELECT melody, rhythm, chord, similarity_reason FROM clip_similarity_features ORDER BY clip_id"),
               (std::vector<Row> { { "2,-1", "0.5,1", "0,5", none }, { none, none, none, "keine_noten" } }));

    const auto usedNotes = blob ("SELECT used_notes FROM clip_analysis ORDER BY clip_id LIMIT 1");
    std::vector<UsedNote> notes;
    ASSERT_EQ (unpackUsedNotes (usedNotes.data(), usedNotes.size(), notes), "");
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].duration, 480);
    const auto usedExpressions = blob ("SELECT used_expressions FROM clip_analysis ORDER BY clip_id LIMIT 1");
    UsedExpressions expressions;
    // The number of sounding notes has to be handed in, as for the expressions of plain notes.
    ASSERT_EQ (unpackUsedExpressions (usedExpressions.data(), usedExpressions.size(), 1, expressions), "");
    EXPECT_EQ (expressions.notes.at (0).rel, "0.5");

    // Now there are two expression entries for one sounding note, which the writer refuses before
    // it packs anything.
    p.clipAnalyses[0].usedExpressions.value.notes.push_back (sounding);
    EXPECT_EQ (write (p), "Klingende Ausdruecke passen nicht zu den klingenden Noten");
    p.clipAnalyses[0] = knownAnalysis();
    // Expressions that are present while the notes only have a reason are refused in the same way.
    p.clipAnalyses[0].usedNotes = Value<std::vector<UsedNote>>::none ("fehler");
    EXPECT_EQ (write (p), "Klingende Ausdruecke passen nicht zu den klingenden Noten");
    p.clipAnalyses[0] = knownAnalysis();
    // The lists are equally long again, so the length check passes and the packing gets to see the
    // empty value. Notes are counted from 0, which makes the second one note 1.
    p.clipAnalyses[0].usedNotes.value = { sounding, sounding };
    p.clipAnalyses[0].usedNotes.value[1].vel = "";
    p.clipAnalyses[0].usedExpressions.value.notes = p.clipAnalyses[0].usedNotes.value;
    EXPECT_EQ (write (p), "Klingende Noten nicht verpackbar: sounding note 1: vel is present but empty");
}

TEST_F (ProjectTree, DevicesAndInstrumentSamples)
{
    auto p = project();
    ProjectDevice builtin;
    builtin.trackDawId = "t1";
    // This channel name is expected to be dropped, since t1 is a stored track.
    builtin.channel = "Keys";
    builtin.format = "builtin";
    builtin.name = "EQ Eight";
    builtin.pluginId = "eq8";
    builtin.slot = 0;
    builtin.enabled = false;
    ProjectDevice plugin;
    // For a device, an unknown track isn't an error: the row gets no track and keeps its channel
    // name.
    plugin.trackDawId = "gone";
    plugin.channel = "Stereo Out";
    plugin.format = "vst3";
    // The name key trims and joins the blanks, lowers the case and drops "x64", which gives "serum
    // synth". The builtin device above is keyed by its plugin id instead.
    plugin.name = "  Serum   Synth x64";
    plugin.slot = -1;
    p.devices = { builtin, plugin };

    InstrumentSample zone;
    zone.path = "Samples/kick.wav";
    zone.trackDawId = "t1";
    zone.device = "ableton_simpler";
    zone.keyLow = 36;
    zone.keyHigh = 48;
    InstrumentSample wrongZone = zone;
    // The lower key lies above the upper one, so both are stored as NULL and a finding is added.
    wrongZone.keyLow = 100;
    wrongZone.keyHigh = 20;
    InstrumentSample noTrack = zone;
    noTrack.path = "Samples/snare.wav";
    noTrack.trackDawId.reset();
    // With only one end set the zone is incomplete: both ends become NULL, this time without a
    // finding.
    noTrack.keyHigh.reset();
    p.instrumentSamples = { zone, wrongZone, noTrack };
    ASSERT_EQ (write (p), "");

    // A stored track places its device; the channel a reader names beside it stays only without one.
    EXPECT_EQ (rows ("SELECT track_id IS NULL, channel, position, slot, format, enabled, name_key FROM project_devices ORDER BY position"),
               (std::vector<Row> { { "0", "", "0", "0", "builtin", "0", "eq8" }, { "1", "Stereo Out", "1", none, "vst3", none, "serum synth" } }));
    EXPECT_EQ (rows ("SELECT s.path, i.track_id IS NULL, key_low, key_high FROM instrument_samples i "
                     "JOIN samples s ON s.id = i.sample_id ORDER BY position"),
               (std::vector<Row> { { "Samples/kick.wav", "0", "36", "48" },
                                   { "Samples/kick.wav", "0", none, none },
                                   { "Samples/snare.wav", "1", none, none } }));
    // Instrument samples are reported before devices, and both are counted from 0.
    EXPECT_EQ (text ("SELECT import_findings FROM projects"),
               "[{\"code\":\"wert_ausser_bereich\",\"detail\":\"instrument sample 1: keys 100 to 20\"},"
               "{\"code\":\"wert_ausser_bereich\",\"detail\":\"device 1: slot -1\"}]");

    // Unlike a device, an instrument sample that names an unknown track fails the whole write,
    // while one that names no track is fine.
    p.instrumentSamples[2].trackDawId = "gone";
    EXPECT_EQ (write (p), "Instrument verweist auf eine unbekannte Spur: gone");
}

TEST_F (ProjectTree, SampleReferencesAndMissingSamples)
{
    auto p = project();
    p.clips = { audioClip ("t1", "a1", "Audio/found.wav"), audioClip ("t1", "a2", "Audio/other.wav") };
    SampleRef found;
    found.state = "gefunden_bestaetigt";
    found.resolvedPath = "Audio/found.wav";
    found.evidence = "same size";
    // The copy still carries the resolved path, but a reference in the state nicht_gefunden must
    // not link to a sample, so its sample_id stays NULL.
    SampleRef lost = found;
    lost.state = "nicht_gefunden";
    p.sampleRefs = { found, lost };

    MissingSample plain;
    plain.fileName = "gone.wav";
    plain.expectedPath = "/old/gone.wav";
    // Indexes into the clip list of the project, counted from 0: 1 is the clip a2.
    plain.clipIndexes = { 1 };
    MissingSample chosen = plain;
    chosen.expectedPath = "/old/chosen.wav";
    chosen.lookupPath = "/old/chosen.wav";
    chosen.lookupSize = "1234";
    // The word "project" is replaced by the uid of the project when written; an entry without a
    // lookup gets "-".
    chosen.lookupScope = "project";
    chosen.folderMatches = 2;
    chosen.choiceId = 7;
    chosen.clipIndexes = { 0, 1 };
    p.missingSamples = { plain, chosen };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT state, sample_id = (SELECT id FROM samples WHERE path = 'Audio/found.wav') FROM sample_refs ORDER BY id"),
               (std::vector<Row> { { "gefunden_bestaetigt", "1" }, { "nicht_gefunden", none } }));
    // Read after the write, because the scope column is compared with it.
    const auto uid = text ("SELECT uid FROM projects");
    EXPECT_EQ (rows ("SELECT expected_path, folder_matches, lookup_path, lookup_size, lookup_scope, choice_id FROM missing_samples ORDER BY id"),
               (std::vector<Row> { { "/old/gone.wav", none, none, none, "-", none },
                                   { "/old/chosen.wav", "2", "/old/chosen.wav", "1234", uid, "7" } }));
    EXPECT_EQ (rows ("SELECT m.expected_path, c.use_key_raw FROM missing_sample_uses u JOIN missing_samples m ON m.id = u.missing_id "
                     "JOIN clips c ON c.id = u.clip_id ORDER BY m.id, c.id"),
               (std::vector<Row> { { "/old/gone.wav", "audio:a2" }, { "/old/chosen.wav", "audio:a1" }, { "/old/chosen.wav", "audio:a2" } }));

    // With two clips the valid indexes are 0 and 1, so 2 fails the write and is named in the
    // error.
    p.missingSamples[0].clipIndexes = { 2 };
    EXPECT_EQ (write (p), "Fehlendes Sample nennt einen Clip, den es nicht gibt: 2");
}
} // namespace
} // namespace tonvik::test
