/*
 * Checks how stored clips come back as rows of the clip list, as session cells and as notes for
 * playback. The tests build a project, pair its clips with analysis rows by index, store it and
 * load the view again. An unknown value carries a reason text, and much of the checking is about
 * which reason appears where. Unreadable or mismatched packets are made by overwriting stored
 * columns with `damage` after the store and before the load.
 */
#include "QueryFixture.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryClips.h"
#include "Library/Writing/UsedNotePackets.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using TonvikQueries::ProjectViewRows;

// A clip refused with this reason gets its pattern notes loaded, while one refused with
// "ungeeignet" does not.
constexpr const char* noLength = "nicht_unterstuetzt: Clip ohne duration und ohne playStop";

class ProjectClips : public QueryFixture
{
protected:
    static Clip named (Clip clip, std::string name)
    {
        clip.name = std::move (name);
        return clip;
    }

    static Clip innerOf (Clip clip)
    {
        // Putting a clip into innerClips does not change its placement, so it is set here. The
        // playback test tells outer clips from nested ones by this column.
        clip.placement = Placement::inner;
        return clip;
    }
};

TEST_F (ProjectClips, TheListHoldsOuterClipsWithNotesAnywhereBelowThem)
{
    auto nested = named (notesClip ("t1", std::nullopt, {}), "outer");
    // notesClip always adds a content; removing it leaves the outer clip with notes only two
    // levels down, below an audio clip.
    nested.contents.clear();
    auto middle = innerOf (audioClip ("t1", std::nullopt, "/s/a.wav"));
    middle.innerClips = { innerOf (notesClip ("t1", "deep", { note ("0", "1", "60") })) };
    nested.innerClips = { middle };

    auto p = project();
    p.clips = { nested, named (notesClip ("t1", "n1", {}), "counted none"), named (audioClip ("t1", "a", "/s/b.wav"), "audio"),
                named (notesClip ("t1", "n2", { note ("0", "1", "60") }), "plain") };
    auto outerAnalysis = analysisOf (1);
    outerAnalysis.key = Value<std::string>::of ("E minor", Origin::computed);
    // One analysis per entry of p.clips, in the same order; the nested clips get none. The note
    // counts are 1, 0, 0 and 3, and just the first and the last clip are expected in the list.
    p.clipAnalyses = { outerAnalysis, analysisOf (0), knownAnalysis(), analysisOf (3) };
    p.calcs = currentCalcs();
    const auto list = load (store (p)).clipLibrary;

    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].name, "outer");
    EXPECT_EQ (list[0].key, Value<std::string>::of ("E minor", Origin::computed)) << "the outer clip's own analysis";
    EXPECT_EQ (list[0].trackName, "Bass");
    EXPECT_EQ (list[0].trackDawId, "t1");
    EXPECT_EQ (list[0].trackPosition, 0);
    EXPECT_EQ (list[1].name, "plain");
    // The count is taken from the analysis row, which says 3, although the clip itself was written
    // with one note.
    EXPECT_EQ (list[1].noteCount, Value<std::int64_t>::of (3, Origin::computed));
    EXPECT_EQ (list[1].time, "0");
    // When the sounding notes are readable and within the limit, the picture shows those same
    // notes and needs no reason.
    EXPECT_EQ (list[1].pictureNotes, list[1].usedNotes.value);
    EXPECT_EQ (list[1].pictureReason, "");
    EXPECT_EQ (list[1].copies, 1);
}

TEST_F (ProjectClips, AClipWithoutAnalysisRowIsListedWithThatReason)
{
    // clipAnalyses stays empty, so the clip is stored without an analysis row. It is still listed,
    // and its unknown values share one reason.
    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }) };
    p.calcs = currentCalcs();
    const auto row = load (store (p)).clipLibrary.at (0);
    for (const auto* reason : { &row.usedTicks.reason, &row.noteCount.reason, &row.usedNotes.reason,
                                &row.usedExpressions.reason, &row.key.reason, &row.fingerprint.reason,
                                &row.pictureReason })
        EXPECT_EQ (*reason, "keine Analysezeile");
    // The pattern has a reason of its own: it is not read at all here, because the sounding notes
    // are not missing for want of a length.
    EXPECT_EQ (row.patternNotes, (Value<std::vector<Note>>::none ("nicht geladen")));
}

// Clips with the same fingerprint fold into one row, which shows the data of the clip with the
// lowest id and counts the clips in `copies`. This holds only if the project records the
// fingerprint calculation at the current version.
TEST_F (ProjectClips, EqualFingerprintsShareTheRowOfTheLowestClip)
{
    auto p = project();
    for (const auto* name : { "first", "second", "third", "alone" })
        p.clips.push_back (named (notesClip ("t1", name, { note ("0", "1", "60") }), name));
    // The second clip has 2 notes where the first has 1, so the note count below shows which clip
    // the folded row speaks for. The last analysis has no fingerprint, which keeps "alone" out of
    // the group.
    p.clipAnalyses = { analysisOf (1, "same"), analysisOf (2, "same"), analysisOf (1, "same"), analysisOf (1) };

    struct Case
    {
        const char* what;
        std::vector<CalcRun> calcs;
        std::vector<std::int64_t> copies;
    };
    // With a current record, "first", "second" and "third" become one row with 3 copies, and
    // "alone" keeps 1. Without one, or with version 2 where version 1 is expected, the stored
    // fingerprints are disregarded and four single rows remain.
    const Case cases[] = {
        { "recorded at the current version", currentCalcs(), { 3, 1 } },
        { "not recorded", {}, { 1, 1, 1, 1 } },
        { "recorded at another version", { { "fingerabdruck", 2 } }, { 1, 1, 1, 1 } },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Each round gets its own path, /music/0.dawproject and so on, so the cases do not share a
        // project path.
        p.path = "/music/" + std::to_string (n++) + ".dawproject";
        p.calcs = c.calcs;
        const auto list = load (store (p)).clipLibrary;
        std::vector<std::int64_t> copies;
        for (const auto& row : list)
            copies.push_back (row.copies);
        EXPECT_EQ (copies, c.copies) << c.what;
        EXPECT_EQ (list[0].name, "first") << c.what;
        EXPECT_EQ (list[0].noteCount.value, 1) << c.what;
        // Two expected rows mark the case in which folding took place.
        if (c.copies.size() == 2)
        {
            EXPECT_EQ (list[0].fingerprint, Value<std::string>::of ("same", Origin::computed));
            EXPECT_EQ (list[1].name, "alone");
            EXPECT_EQ (list[1].fingerprint, Value<std::string>::none ("keine_noten"));
        }
        else
        {
            // This includes "alone": the missing record outranks its own reason "keine_noten",
            // which the folded case shows.
            for (const auto& row : list)
                EXPECT_EQ (row.fingerprint, Value<std::string>::none ("Rechenweg fingerabdruck@1 nicht vermerkt")) << c.what;
        }
    }
}

TEST_F (ProjectClips, TheNoteLimitIsReadFromThePacketHeader)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }), notesClip ("t1", "n2", { note ("0", "1", "60") }) };
    // The list of sounding notes is known but empty, while the note count stays 1, so the clip is
    // still listed.
    auto empty = analysisOf (1);
    empty.usedNotes = Value<std::vector<UsedNote>>::of ({}, Origin::computed);
    empty.usedExpressions = Value<UsedExpressions>::of ({}, Origin::computed);
    p.clipAnalyses = { analysisOf (3), empty };
    const auto id = store (p);

    struct Case
    {
        long long limit;
        bool firstKnown;
    };
    // The limit is inclusive. The first clip has 3 sounding notes: limits 0 and 2 refuse it, 3
    // lets it through.
    for (const auto& c : { Case { 0, false }, Case { 2, false }, Case { 3, true } })
    {
        const auto list = load (id, c.limit).clipLibrary;
        ASSERT_EQ (list.size(), 2u);
        EXPECT_EQ (list[0].usedNotes.known, c.firstKnown) << c.limit;
        if (! c.firstKnown)
        {
            EXPECT_EQ (list[0].usedNotes.reason, "zu viele Noten fuer ein Bild dieser Groesse");
            EXPECT_EQ (list[0].pictureReason, "zu viele Noten fuer ein Bild dieser Groesse");
            EXPECT_TRUE (list[0].pictureNotes.empty());
        }
        // Zero notes do not exceed a limit of 0, so the second clip stays known in all three
        // rounds.
        EXPECT_TRUE (list[1].usedNotes.known) << "no notes are never too many";
        EXPECT_TRUE (list[1].usedNotes.value.empty());
    }
}

TEST_F (ProjectClips, SoundingExpressionsAreReadAgainstTheSoundingNotes)
{
    const auto withExpressions = [] (Value<UsedExpressions> expressions, int notes = 2)
    {
        auto analysis = analysisOf (notes);
        analysis.usedExpressions = std::move (expressions);
        return analysis;
    };
    // One note value and one curve are set apart from what analysisOf gives, so finding them again
    // shows that they came through the stored expressions.
    auto expressions = analysisOf (2).usedExpressions.value;
    expressions.notes[1].rel = "0.5";
    expressions.curves.push_back ({});
    expressions.curves.back().expression = "pitchBend";
    expressions.curves.back().points = { { 0, "0.5", std::nullopt } };

    // Here the sounding notes are unknown as well. Compared with the second entry, which has the
    // same "keine" but known notes, this shows when that reason turns into a value.
    auto noSoundingNotes = withExpressions (Value<UsedExpressions>::none ("keine"));
    noSoundingNotes.usedNotes = Value<std::vector<UsedNote>>::none ("ungeeignet");

    auto p = project();
    p.clipAnalyses = {
        withExpressions (Value<UsedExpressions>::of (expressions, Origin::computed)),
        withExpressions (Value<UsedExpressions>::none ("keine")),
        noSoundingNotes,
        withExpressions (Value<UsedExpressions>::none ("fehler")),
        withExpressions (Value<UsedExpressions>::of (analysisOf (2).usedExpressions.value, Origin::computed)),
        withExpressions (Value<UsedExpressions>::of (analysisOf (2).usedExpressions.value, Origin::computed)),
    };
    for (size_t i = 0; i < p.clipAnalyses.size(); ++i)
        p.clips.push_back (notesClip ("t1", "n" + std::to_string (i), { note ("0", "1", "60") }));
    const auto id = store (p);

    // The fifth clip's sounding notes no longer decode; the sixth's count one note fewer.
    damage ("clip_analysis", "clip_id = (SELECT id FROM clips WHERE use_key_raw = 'notes:n4')", "used_notes", "X'00'");
    std::vector<std::uint8_t> oneNote;
    // This packet is valid, so it decodes; what refuses the expressions is that it holds one note
    // while they were stored for two.
    ASSERT_EQ (packUsedNotes ({ usedNote (0, 60, 480) }, oneNote), "");
    damage ("clip_analysis", "clip_id = (SELECT id FROM clips WHERE use_key_raw = 'notes:n5')", "used_notes", hexOf (oneNote));

    const auto list = load (id).clipLibrary;
    ASSERT_EQ (list.size(), 6u);

    ASSERT_TRUE (list[0].usedExpressions.known);
    const auto& read = list[0].usedExpressions.value;
    EXPECT_EQ (read.notes.size(), 2u);
    // The 0.5 was stored with the expressions, whereas key and time are filled in from the
    // sounding notes. That is why both have to agree on the number of notes.
    EXPECT_EQ (read.notes[1].rel, "0.5");
    EXPECT_EQ (read.notes[1].key, 61) << "completed from the sounding notes";
    EXPECT_EQ (read.notes[1].time, 960);
    EXPECT_EQ (read.curves, expressions.curves);

    ASSERT_TRUE (list[1].usedExpressions.known) << "no expressions found is a value";
    // "keine" beside known sounding notes is read as a known result: the plain notes, no curves,
    // origin computed.
    EXPECT_EQ (list[1].usedExpressions.value.notes, list[1].usedNotes.value);
    EXPECT_TRUE (list[1].usedExpressions.value.curves.empty());
    EXPECT_EQ (list[1].usedExpressions.origin, Origin::computed);

    // The same "keine" stays a reason here, as there are no sounding notes to build the value
    // from. "fehler" stays a reason even though its sounding notes are known.
    EXPECT_EQ (list[2].usedExpressions, Value<UsedExpressions>::none ("keine"));
    EXPECT_EQ (list[3].usedExpressions, Value<UsedExpressions>::none ("fehler"));
    EXPECT_EQ (list[4].usedNotes.reason, "klingende Noten nicht lesbar");
    // Expressions cannot be completed without readable notes, so they take over the reason of the
    // notes and not one of their own.
    EXPECT_EQ (list[4].usedExpressions, Value<UsedExpressions>::none ("klingende Noten nicht lesbar"));
    EXPECT_EQ (list[5].usedExpressions, Value<UsedExpressions>::none ("note count does not match used notes"));
}

TEST_F (ProjectClips, PlaybackTakesTheFirstNotePartAndCountsTheOthers)
{
    auto twoParts = notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1", "1", "62"), note ("2", "1", "64") });
    // The kind is left at its default, and the content still counts as a note part: the cases
    // below expect 2.
    Content second;
    second.notes = { note ("0", "2", "40") };
    twoParts.contents.push_back (second);
    auto nested = notesClip ("t1", std::nullopt, {});
    nested.contents.clear();
    nested.innerClips = { innerOf (notesClip ("t1", "deep", { note ("0.5", "1", "70") })) };
    auto audioOnly = audioClip ("t1", "a", "/s/a.wav");
    auto p = project();
    p.clips = { twoParts, nested, audioOnly };
    store (p);
    // Ordered by id, the outer clips come in the order of p.clips: two parts, nested, audio only.
    // Nested clips are filtered out, or they would shift these indexes.
    const auto ids = rows ("SELECT id FROM clips WHERE placement <> 'inner' ORDER BY id");

    struct Case
    {
        const char* what;
        std::int64_t clipId;
        long long limit;
        std::vector<Note> notes;
        std::int32_t parts;
        const char* error;
    };
    // The limit applies to the returned part alone. The first part has 3 notes and passes at 3,
    // although the clip holds 4 in all; at 2 it is refused, yet both parts are still counted. A
    // clip without notes and an unknown id both give no notes, 0 parts and no error.
    const Case cases[] = {
        { "two note contents", std::stoll (*ids[0][0]), 3, twoParts.contents[0].notes, 2, "" },
        { "one past the limit", std::stoll (*ids[0][0]), 2, {}, 2, "zu viele Noten zum Abspielen" },
        { "notes in a nested clip", std::stoll (*ids[1][0]), 200000, { note ("0.5", "1", "70") }, 1, "" },
        { "no note content", std::stoll (*ids[2][0]), 200000, {}, 0, "" },
        { "no such clip", 999, 200000, {}, 0, "" },
    };
    for (const auto& c : cases)
    {
        // Both outputs start with values that no case expects, so a call that left them untouched
        // would fail the comparison.
        std::vector<Note> notes (1);
        std::int32_t parts = -1;
        EXPECT_EQ (TonvikQueries::loadClipNotesForPlayback (reader(), c.clipId, notes, parts, c.limit), c.error) << c.what;
        EXPECT_EQ (notes, c.notes) << c.what;
        EXPECT_EQ (parts, c.parts) << c.what;
    }

    // Four bytes are too few for a packet. The part is still counted, so the caller gets 1
    // together with the error.
    damage ("contents", "daw_id = 'deep'", "notes_pack", "X'54564E50'");
    std::vector<Note> notes;
    std::int32_t parts = 0;
    EXPECT_EQ (TonvikQueries::loadClipNotesForPlayback (reader(), std::stoll (*ids[1][0]), notes, parts, 200000),
               "Notenpaket nicht lesbar: packet is too short: 4 bytes");
    EXPECT_EQ (parts, 1);
}

TEST_F (ProjectClips, PatternNotesStandInForClipsWithoutALength)
{
    auto two = notesClip ("t1", "n1", { note ("0", "1", "60") });
    // The same content twice makes two note parts, which leaves no single pattern to show.
    two.contents.push_back (two.contents[0]);
    auto p = project();
    p.clips = { notesClip ("t1", "n0", { note ("0", "1", "60"), note ("1", "1", "67") }), two,
                notesClip ("t1", "n2", { note ("0", "1", "60") }) };
    auto refused = analysisOf (2);
    refused.usedNotes = Value<std::vector<UsedNote>>::none (noLength);
    refused.usedExpressions = Value<UsedExpressions>::none ("keine");
    // Differs from `refused` only in the reason, so the third clip shows that the reason decides
    // whether the pattern is loaded.
    auto refusedOther = refused;
    refusedOther.usedNotes.reason = "ungeeignet";
    p.clipAnalyses = { refused, refused, refusedOther };
    const auto list = load (store (p)).clipLibrary;
    ASSERT_EQ (list.size(), 3u);

    // The pattern consists of the notes as written in the content, hence origin file and not
    // computed. The picture still states the missing length as its reason.
    EXPECT_EQ (list[0].patternNotes, (Value<std::vector<Note>>::of (p.clips[0].contents[0].notes, Origin::file)));
    EXPECT_EQ (list[0].pictureReason, noLength);
    // The reason gives the number of parts found.
    EXPECT_EQ (list[1].patternNotes, (Value<std::vector<Note>>::none ("2 Notenteile")));
    EXPECT_EQ (list[2].patternNotes, (Value<std::vector<Note>>::none ("nicht geladen")));

    StatementWatch watch (reader(), "notes_pack");
    // The sounding notes passed in are known though empty. Being known is enough: the content's
    // notes are not queried, which the watch confirms with 0 runs.
    EXPECT_EQ (TonvikQueries::loadPatternNotes (reader(), 1, Value<std::vector<UsedNote>>::of ({}, Origin::computed), 10),
               (Value<std::vector<Note>>::none ("nicht geladen")));
    EXPECT_EQ (watch.runs, 0) << "a clip with sounding notes needs no pattern";
}

//==============================================================================
TEST_F (ProjectClips, TheSessionListsScenesAndTheirCellsByTrack)
{
    // The track and its DAW id are replaced here, so the clips below refer to t1 and t2 of this
    // list.
    auto p = project();
    p.tracks = { track ("t1", "One"), track ("t2", "Two") };
    p.tracks[1].muted = "true";
    p.tracks[1].color = "#00ff00";
    p.scenes = { { "s1", "A", std::nullopt, std::nullopt }, { "s2", std::nullopt, std::nullopt, std::nullopt } };

    const auto sceneAudio = [] (std::string track, std::string scene, std::string slot, std::string path)
    {
        auto clip = audioClip (std::move (track), std::nullopt, std::move (path));
        clip.placement = Placement::scene;
        clip.sceneDawId = std::move (scene);
        clip.slotDawId = std::move (slot);
        return clip;
    };
    // Two different files within one cell: no single sample can stand for it, so its sample id is
    // 0 and a reason is given.
    auto twoSamples = sceneAudio ("t1", "s1", "a", "/s/one.wav");
    twoSamples.innerClips = { innerOf (audioClip ("t1", std::nullopt, "/s/two.wav")) };
    // The same file in the outer and the inner clip counts as one sample, so this cell does get
    // its sample id.
    auto sameTwice = sceneAudio ("t1", "s2", "b", "/s/one.wav");
    sameTwice.innerClips = { innerOf (audioClip ("t1", std::nullopt, "/s/one.wav")) };
    auto notes = sceneClip ("t2", "s1", "c", { note ("0", "1", "60") });
    notes.name = "Riff";
    notes.enable = "false";
    // Given in the reverse of the expected order. The cells come back by track and then by scene:
    // t1 in s1, t1 in s2, t2 in s1.
    p.clips = { notes, sameTwice, twoSamples };
    const auto rows = load (store (p));

    ASSERT_EQ (rows.scenes.size(), 2u);
    EXPECT_EQ (rows.scenes[0].name, "A");
    EXPECT_EQ (rows.scenes[1].name, std::nullopt);
    EXPECT_EQ (rows.scenes[1].position, 1);

    ASSERT_EQ (rows.sessionCells.size(), 3u);
    const auto& first = rows.sessionCells[0];
    EXPECT_EQ (first.sceneId, rows.scenes[0].id);
    EXPECT_EQ (first.sampleId, 0);
    EXPECT_EQ (first.audioReason, "mehrere Audio-Samples in inneren Clips");
    const auto& second = rows.sessionCells[1];
    EXPECT_EQ (second.sceneId, rows.scenes[1].id);
    EXPECT_EQ (second.sampleId, rows.samples.at (0).id);
    EXPECT_EQ (second.audioReason, "");

    const auto& riff = rows.sessionCells[2];
    EXPECT_EQ (riff.trackName, "Two");
    EXPECT_EQ (riff.trackPosition, 1);
    // The track's "true" arrives as a bool, whereas the clip's enable below stays the text it was
    // written as.
    EXPECT_TRUE (riff.trackMuted);
    EXPECT_EQ (riff.trackColor, "#00ff00");
    EXPECT_EQ (riff.trackDawId, "t2");
    EXPECT_EQ (riff.name, "Riff");
    EXPECT_EQ (riff.enable, "false");
    EXPECT_EQ (riff.audioReason, "kein Audio-Inhalt");

    // Without analysis rows the cell's own reasons are empty; its expressions say why.
    EXPECT_EQ (riff.usedTicks, Value<std::int64_t>::none (""));
    EXPECT_EQ (riff.usedNotes, Value<std::vector<UsedNote>>::none (""));
    EXPECT_EQ (riff.usedExpressions, Value<UsedExpressions>::none ("keine Analysezeile"));
    EXPECT_EQ (riff.patternNotes, (Value<std::vector<Note>>::none ("nicht geladen")));
}

TEST_F (ProjectClips, ASessionCellCarriesItsSoundingNotesOrWhyNot)
{
    auto p = project();
    p.scenes = { { "s1", std::nullopt, std::nullopt, std::nullopt } };
    p.clips = { sceneClip ("t1", "s1", "a", { note ("0", "1", "60") }), sceneClip ("t1", "s1", "b", { note ("0", "1", "60") }) };
    auto refused = analysisOf (1);
    // The second cell is refused for its missing length, so it falls back to its pattern notes
    // just as a row of the clip list does.
    refused.usedNotes = Value<std::vector<UsedNote>>::none (noLength);
    refused.usedExpressions = Value<UsedExpressions>::none ("keine");
    p.clipAnalyses = { analysisOf (2), refused };
    const auto id = store (p);

    auto cells = load (id).sessionCells;
    ASSERT_EQ (cells.size(), 2u);
    EXPECT_EQ (cells[0].usedTicks, Value<std::int64_t>::of (3840, Origin::computed));
    EXPECT_EQ (cells[0].usedNotes.value.size(), 2u);
    EXPECT_TRUE (cells[0].usedExpressions.known);
    EXPECT_EQ (cells[1].patternNotes, (Value<std::vector<Note>>::of ({ note ("0", "1", "60") }, Origin::file)));

    damage ("clip_analysis", "clip_id = " + std::to_string (cells[0].clipId), "used_notes", "X'00'");
    // The cells hold copies from the earlier load, so the change in the database only shows after
    // loading again.
    cells = load (id).sessionCells;
    // rfind from position 0 can only match at the start, so this checks the prefix and leaves the
    // decoder's detail after the colon open. The clip list gives the same reason without that
    // detail.
    EXPECT_EQ (cells[0].usedNotes.reason.rfind ("klingende Noten nicht lesbar: ", 0), 0u) << cells[0].usedNotes.reason;
}
} // namespace
} // namespace tonvik::test
