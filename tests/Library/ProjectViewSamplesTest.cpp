/*
 * Stores small hand-built projects in a test library, loads them back as project view rows and
 * checks what a sample row says about length, tempo, key, key fits, uses, tracks and missing
 * files. A test fills a project, passes it to store for an id and hands that id to load, so the
 * compared values have gone through the database. Rows are picked by index, which relies on
 * samples coming back in the order in which the project uses them. Where whole values are
 * compared, a changed reason text or origin fails a test just as a wrong number does.
 */
#include "QueryFixture.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryClips.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Samples/SampleFeatureIndex.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using TonvikQueries::ProjectViewRows;
using TonvikQueries::SampleViewRow;
using Length = Value<double>;

// The builders are static so that the captureless lambdas in the tests can call them without a
// fixture object.
class ProjectSamples : public QueryFixture
{
protected:
    /** An arrangement clip that plays `path` for the stored duration text. */
    static Clip use (const std::string& path, std::optional<std::string> duration, const std::string& trackId = "t1")
    {
        auto clip = audioClip (trackId, std::nullopt, path);
        // The duration stays text, so 2.5 and 2.50 reach the query as different strings, and
        // nullopt makes a use that states no duration.
        clip.contents[0].audioDuration = std::move (duration);
        return clip;
    }

    static SampleAnalysis headerOf (double seconds)
    {
        SampleAnalysis analysis;
        analysis.headerDuration = Value<double>::of (seconds, Origin::file);
        analysis.headerChannels = Value<std::int32_t>::of (2, Origin::file);
        analysis.headerSampleRate = Value<std::int32_t>::of (44100, Origin::file);
        return analysis;
    }

    static InstrumentSample instrumentSample (std::string path, std::optional<std::string> trackId = "t1")
    {
        InstrumentSample sample;
        sample.path = std::move (path);
        sample.trackDawId = std::move (trackId);
        sample.device = "ableton_simpler";
        sample.part = "zone";
        return sample;
    }
};

// Each case is a project with one sample path, so one row comes back and its length shows which
// rule won: durations that agree as numbers, then the header if there is no audio use, otherwise a
// reason.
TEST_F (ProjectSamples, TheLengthComesFromTheDurationsOfTheUses)
{
    struct Case
    {
        const char* what;
        const char* format;
        // An empty list means no audio use at all, while a nullopt entry is a use without a
        // duration.
        std::vector<std::optional<std::string>> durations;
        std::optional<double> header;
        Length length;
    };
    // The origin follows the project format, not the text: 2.5 counts as computed for reaper and
    // ableton but as read from the file for dawproject. One bad use is enough to refuse the
    // length, even when the others agree.
    const Case cases[] = {
        { "agreeing uses of a reader whose durations are computed", "reaper", { "2.5", "2.50" }, std::nullopt,
          Length::of (2.5, Origin::computed) },
        { "agreeing uses of a format that stores them", "dawproject", { "2.5", "2.5" }, std::nullopt,
          Length::of (2.5, Origin::file) },
        { "a format outside the table", "flstudio", { "2.5" }, std::nullopt, Length::none ("unknown project format") },
        { "uses win over the header", "ableton", { "2.5" }, 9.0, Length::of (2.5, Origin::computed) },
        { "different durations", "reaper", { "2.5", "3" }, std::nullopt, Length::none ("the uses have different durations") },
        { "negative durations", "reaper", { "-1", "-1" }, std::nullopt, Length::none ("a duration is negative") },
        { "not a number", "reaper", { "2.5", "abc" }, std::nullopt, Length::none ("a duration is not a finite number") },
        { "infinite", "reaper", { "INF" }, std::nullopt, Length::none ("a duration is not a finite number") },
        { "a use without duration", "reaper", { "2.5", std::nullopt, "2.5" }, std::nullopt,
          Length::none ("one use has no duration") },
        { "no audio use, with a header", "reaper", {}, 2.5, Length::of (2.5, Origin::file) },
        { "no audio use, no header", "reaper", {}, std::nullopt, Length::none ("used only in instruments") },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        auto p = project ("/music/" + std::to_string (n++) + ".rpp");
        p.sourceFormat = c.format;
        for (const auto& duration : c.durations)
            p.clips.push_back (use ("/s/x.wav", duration));
        // Without clips an instrument has to refer to the path, otherwise the project would have
        // no use of the sample.
        if (c.durations.empty())
            p.instrumentSamples = { instrumentSample ("/s/x.wav") };
        if (c.header.has_value())
            p.sampleAnalyses = { { "/s/x.wav", headerOf (*c.header) } };

        const auto samples = load (store (p)).samples;
        ASSERT_EQ (samples.size(), 1u) << c.what;
        EXPECT_EQ (samples[0].length, c.length) << c.what;
        EXPECT_EQ (samples[0].useCount, (std::int64_t) c.durations.size()) << c.what;
    }
}

TEST_F (ProjectSamples, TempoComesFromTheNameAndTheWarpMarkers)
{
    const auto warped = [] (const std::string& path, const char* beatsPerTwoSeconds)
    {
        auto clip = use (path, "8");
        auto& content = clip.contents[0];
        content.warpTimeUnit = "beats";
        content.warpContentTimeUnit = "seconds";
        // With 4 as the argument, 4 beats pass in 2 seconds, that is 4 / 2 * 60 = 120 beats per
        // minute.
        content.warps = { { "0", "0" }, { beatsPerTwoSeconds, "2" } };
        return clip;
    };
    // Without a tempo the analysis row still exists and still gives a key, which is a different
    // case from having no row.
    const auto named = [] (std::optional<double> tempo, const char* reason = "nicht_im_namen")
    {
        SampleAnalysis analysis;
        analysis.tempoFromName = tempo ? Value<double>::of (*tempo, Origin::filename) : Value<double>::none (reason);
        analysis.keyFromName = Value<std::string>::of ("A minor", Origin::filename);
        return analysis;
    };

    auto p = project();
    p.clips = { warped ("/s/agree.wav", "4"), warped ("/s/differ.wav", "4"), warped ("/s/warps.wav", "4"),
                use ("/s/plain.wav", "8"), use ("/s/bare.wav", "8") };
    p.sampleAnalyses = { { "/s/agree.wav", named (120.04) }, { "/s/differ.wav", named (100) },
                         { "/s/warps.wav", named (std::nullopt) }, { "/s/plain.wav", named (90) } };
    const auto samples = load (store (p)).samples;
    ASSERT_EQ (samples.size(), 5u);

    // The name says 120.04 and the warps 120, a gap of 0.04, so the two count as agreeing and the
    // value of the name is kept.
    EXPECT_EQ (samples[0].tempo, Value<double>::of (120.04, Origin::filename)) << "the name wins within 0.05";
    EXPECT_EQ (samples[0].key, Value<std::string>::of ("A minor", Origin::filename));
    EXPECT_EQ (samples[1].tempo, Value<double>::none ("the file name and warp markers give different tempos"));
    EXPECT_EQ (samples[2].tempo.value, 120.0);
    EXPECT_EQ (samples[2].tempo.origin, Origin::computed);
    EXPECT_EQ (samples[3].tempo, Value<double>::of (90, Origin::filename));
    EXPECT_EQ (samples[4].tempo, Value<double>::none ("keine Analysezeile")) << "a sample without analysis row";
    EXPECT_EQ (samples[4].key, Value<std::string>::none ("keine Analysezeile"));
}

// Writes key fits for two of three samples, then raises the stored version to show that rows of
// another version are treated like absent ones.
TEST_F (ProjectSamples, KeyFitsCountOnlyFromTheCurrentCalculation)
{
    auto p = project();
    p.clips = { use ("/s/a.wav", "1"), use ("/s/b.wav", "1"), use ("/s/c.wav", "1") };
    const auto id = store (p);
    const auto keys = rows ("SELECT sample_key FROM samples ORDER BY id");

    const std::vector<KeyName> fits { { 9, true }, { 0, false } };
    // c.wav gets no row, while b.wav gets one that holds a reason; the two must stay
    // distinguishable after loading.
    std::vector<KeyFitsIndex::Row> stored { { *keys[0][0], 1, 1, Value<std::vector<KeyName>>::of (fits, Origin::computed) },
                                            { *keys[1][0], 1, 1, Value<std::vector<KeyName>>::none ("silent") } };
    ASSERT_TRUE (db.execute ("BEGIN"));
    ASSERT_EQ (KeyFitsIndex::write (db, id, stored, 5, false), "");
    ASSERT_TRUE (db.execute ("COMMIT"));

    auto samples = load (id).samples;
    ASSERT_EQ (samples.size(), 3u);
    EXPECT_EQ (samples[0].keyFits, (Value<std::vector<KeyName>>::of (fits, Origin::computed)));
    EXPECT_EQ (samples[1].keyFits, Value<std::vector<KeyName>>::none ("silent"));
    EXPECT_EQ (samples[2].keyFits, Value<std::vector<KeyName>>::none ("nicht gerechnet"));

    // As a later version of the key calculation would have stored it.
    exec ("UPDATE sample_key_fits SET calc_version = calc_version + 1");
    samples = load (id).samples;
    EXPECT_EQ (samples[0].keyFits, Value<std::vector<KeyName>>::none ("nicht gerechnet"));
}

// The queries name their calculation versions as constants; this holds them equal to the entries
// in calcsInCode, so that raising one without the other fails here.
TEST (CalculationVersions, TheVersionsTheQueriesNameAreTheCurrentOnes)
{
    const auto current = [] (const std::string& name)
    {
        // Stays 0 if no entry has the name, so a renamed calculation shows up as a mismatch
        // against a constant above 0.
        std::int32_t version = 0;
        for (const auto& calc : calcsInCode())
            if (calc.name == name)
                version = calc.version;
        return version;
    };
    EXPECT_EQ (current (TonvikQueries::fingerprintCalcName), TonvikQueries::fingerprintCalcVersion);
    EXPECT_EQ (current (KeyFitsIndex::calcName), KeyFitsIndex::calcVersion);
}

TEST_F (ProjectSamples, EachTrackThatPlaysASampleStandsOnceInTheOrderOfItsFirstUse)
{
    auto p = project();
    p.tracks = { track ("t1", "One"), track ("t2") };
    // t2 plays the sample first and again last, t1 in between: three uses, but two track entries
    // with t2 in front although the project lists t1 first.
    p.clips = { use ("/s/x.wav", "1", "t2"), use ("/s/x.wav", "1", "t1"), use ("/s/x.wav", "1", "t2") };
    const auto sample = load (store (p)).samples.at (0);
    EXPECT_EQ (sample.useCount, 3);
    ASSERT_EQ (sample.trackRefs.size(), 2u);
    EXPECT_EQ (sample.trackRefs[0].name, std::nullopt);
    EXPECT_EQ (sample.trackRefs[1].name, "One");
    EXPECT_EQ (sample.fileName, "x.wav");
    EXPECT_EQ (sample.path, "/s/x.wav");
}

TEST_F (ProjectSamples, MissingSamplesMarkTheirSampleOrStandOnTheirOwn)
{
    auto p = project();
    p.tracks = { track ("t1", "One"), track ("t2", "Two") };
    p.clips = { use ("/s/found.wav", "1"), notesClip ("t1", "n1", {}), notesClip ("t2", "n2", {}),
                notesClip ("t2", "n3", {}) };
    // The third value lists indexes into p.clips: gone.wav points at clips 1, 2 and 3, which lie
    // on t1, t2 and t2, hence three uses and two tracks. The fourth is the number of folder
    // matches, where nullopt and 0 must stay different.
    p.missingSamples = {
        { "found.wav", "/s/found.wav", { 0 }, 4, "", "", "", std::nullopt },
        { "gone.wav", "/s/gone.wav", { 1, 2, 3 }, std::nullopt, "", "", "", std::nullopt },
        { "unused.wav", "/s/unused.wav", {}, 0, "", "", "", std::nullopt },
    };
    const auto rows = load (store (p));
    ASSERT_EQ (rows.samples.size(), 3u);

    const auto& found = rows.samples[0];
    EXPECT_TRUE (found.missing);
    EXPECT_EQ (found.folderMatches, 4);
    EXPECT_EQ (found.useCount, 1) << "keeps its own uses";
    EXPECT_NE (found.id, 0);

    const auto& gone = rows.samples[1];
    // A missing file that no clip refers to by path has no stored sample behind it, shown by id 0.
    EXPECT_EQ (gone.id, 0);
    EXPECT_EQ (gone.fileName, "gone.wav");
    EXPECT_EQ (gone.path, "/s/gone.wav");
    EXPECT_TRUE (gone.missing);
    EXPECT_EQ (gone.useCount, 3);
    ASSERT_EQ (gone.trackRefs.size(), 2u);
    EXPECT_EQ (gone.trackRefs[0].name, "One");
    EXPECT_EQ (gone.trackRefs[1].name, "Two");
    EXPECT_EQ (gone.length, Length::none ("the file is missing"));
    EXPECT_EQ (gone.tempo, Length::none ("the file is missing"));
    EXPECT_EQ (gone.key, Value<std::string>::none ("the file is missing"));
    EXPECT_EQ (gone.keyFits.reason, "nicht gerechnet");
    EXPECT_EQ (gone.folderMatches, std::nullopt);

    EXPECT_EQ (rows.samples[2].useCount, 0);
    EXPECT_TRUE (rows.samples[2].trackRefs.empty());
    EXPECT_EQ (rows.samples[2].folderMatches, 0);

    EXPECT_EQ (rows.missingSampleCount, 3);
    EXPECT_EQ (rows.stillMissingCount, 2);
}

TEST_F (ProjectSamples, FilesThatVanishedSinceTheReadingAreMarkedWithTheirClips)
{
    const auto folder = freshFolder ("samples");
    const auto present = (folder / "present.wav").string();
    const auto deleted = (folder / "deleted.wav").string();
    const auto archive = (folder / "kit.zip").string();
    const auto goneArchive = (folder / "gone.zip").string();
    // Just the sample and one archive are created; deleted.wav and gone.zip stay names without a
    // file.
    writeText (present, "RIFF");
    writeText (archive, "PK");

    auto p = project();
    p.scenes = { { "s1", std::nullopt, std::nullopt, std::nullopt } };
    auto external = [] (std::string path)
    {
        auto clip = use (path, "1");
        clip.contents[0].audioExternal = "true";
        return clip;
    };
    // A second use of the deleted file, placed in a scene, so that the mark has to reach the
    // session cell as well as the arrangement clip.
    auto sceneUse = external (deleted);
    sceneUse.placement = Placement::scene;
    sceneUse.sceneDawId = "s1";
    sceneUse.slotDawId = "slot";
    // The path does not exist on disk, but the use is not marked external, so it must not count as
    // vanished.
    auto embedded = use ("/nowhere/embedded.wav", "1");
    p.clips = { external (present), external (deleted), sceneUse, embedded, external ("relative/x.wav") };

    // The path goes on inside the zip and is no file on disk; what decides is whether the archive
    // itself exists.
    auto inArchive = instrumentSample (archive + "/kick.wav");
    inArchive.archive = archive;
    auto inGoneArchive = instrumentSample (goneArchive + "/snare.wav");
    inGoneArchive.archive = goneArchive;
    inGoneArchive.external = "true";
    p.instrumentSamples = { inArchive, inGoneArchive };

    auto rows = load (store (p));
    // Five clips share four paths, as deleted.wav is used twice, and the two instrument samples
    // add two more: six rows.
    ASSERT_EQ (rows.samples.size(), 6u);
    TonvikQueries::markVanishedSamples (rows);

    std::vector<std::pair<std::string, bool>> vanished;
    for (const auto& sample : rows.samples)
    {
        EXPECT_EQ (sample.missing, sample.vanished) << sample.path;
        vanished.emplace_back (sample.path, sample.vanished);
    }
    // relative/x.wav is marked external as well, but a relative path is not reported as vanished.
    EXPECT_EQ (vanished, (std::vector<std::pair<std::string, bool>> {
                             { present, false },
                             { deleted, true },
                             { "/nowhere/embedded.wav", false },
                             { "relative/x.wav", false },
                             { archive + "/kick.wav", false },
                             { goneArchive + "/snare.wav", true },
                         }));
    EXPECT_EQ (rows.missingSampleCount, 2);
    ASSERT_EQ (rows.arrClips.size(), 4u);
    EXPECT_FALSE (rows.arrClips[0].missingSample);
    EXPECT_TRUE (rows.arrClips[1].missingSample);
    ASSERT_EQ (rows.sessionCells.size(), 1u);
    EXPECT_TRUE (rows.sessionCells[0].sampleMissing);
}
} // namespace
} // namespace tonvik::test
