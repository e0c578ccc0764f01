/*
 * Checks what the sample probe leaves behind for a stored project: sound rows, key fits, records
 * of finished calculations and cached waveforms. One group of tests runs whole scans; the other
 * calls the probe directly, with hooks that count, cancel or change a file at a chosen moment.
 * Probing reads through its own connection and only returns a job, so rows appear once that job
 * has been run as a write, while waveforms go straight into a cache folder beside the database.
 * That folder is shared with the scan in the fixture's setup, so tests about caching empty it
 * first.
 */
#include "Scan/Samples/ScanSampleProbe.h"

#include "Library/Writing/ProjectUserData.h"
#include "Scan/SampleFixtures.h"
#include "Scan/ScanFixtures.h"
#include "Scan/Samples/WaveCache.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace
{
using namespace tonvik::test;

// The `external` attribute decides how the path is read: with it the path names a file on disk,
// without it an entry inside the project archive. The path goes into the XML unescaped, so it must
// not hold characters such as `&` or a double quote.
std::string audioClip (const std::string& time, const std::string& path, bool external)
{
    return "<Clip time=\"" + time + R"(" duration="4"><Audio duration="0.1" channels="1" sampleRate="44100"><File path=")" + path
         + (external ? "\" external=\"true\"/>" : "\"/>") + "</Audio></Clip>";
}

// Clip times count in beats because of the outer `Lanes`, so clips of 4 beats at 0, 4 and 8 follow
// each other without overlap.
std::string projectXml (const std::string& clips)
{
    return R"(<Project version="1.0"><Application name="Test" version="1"/>)"
           R"(<Transport><Tempo id="t0" unit="bpm" value="120"/><TimeSignature id="t1" numerator="4" denominator="4"/></Transport>)"
           R"(<Structure><Track id="tr1" name="Audio" contentType="audio"/></Structure>)"
           R"(<Arrangement id="a1"><Lanes timeUnit="beats" id="l0"><Lanes track="tr1" id="l1"><Clips id="c0">)"
         + clips + "</Clips></Lanes></Lanes></Arrangement></Project>";
}

/** A scanned library with one project that uses an embedded loop, a take on disk and a take
    that is gone, beside its mixdown. */
struct ScanSamples : ScanLibrary
{
    juce::File project, take, master;

    std::filesystem::path inMusic (const std::string& name) const
    {
        return std::filesystem::path (music.getFullPathName().toStdString()) / name;
    }

    void SetUp() override
    {
        // The base comes first, as `inMusic` depends on the music folder. The take has to be
        // written before the project, whose XML holds its full path. `Song.wav` shares its stem
        // with `Song.dawproject` and appears in no clip, which makes it the mixdown and not a
        // sample.
        ScanLibrary::SetUp();
        take = writtenFile (inMusic ("take.wav"), sineWav (1, 44100));
        master = writtenFile (inMusic ("Song.wav"), sineWav (2, 22050));
        const auto xml = projectXml (audioClip ("0", "audio/loop.wav", false) + audioClip ("4", take.getFullPathName().toStdString(), true)
                                     + audioClip ("8", "/nowhere/gone.wav", true));
        project = writtenFile (inMusic ("Song.dawproject"),
                               zipOf ({ { .name = "project.xml", .content = bytesOf (xml) }, { .name = "audio/loop.wav", .content = sineWav (1, 8000) } }));
    }

    std::string reasonOf (const std::string& table, const std::string& keyEnd)
    {
        // A row without a reason has its values, hence 'known'. The key is matched by its end
        // because the full one contains the test folder; `keyEnd` has to single out one row, and
        // `%` or `_` in it would act as wildcards.
        return text ("SELECT coalesce (reason, 'known') FROM " + table + " WHERE sample_key LIKE '%" + keyEnd + "'");
    }

    long long calcs (const std::string& name)
    {
        return number ("SELECT count(*) FROM project_calcs WHERE calc_name = '" + name + "'");
    }

    /** Marks every stored sound row, so that a row computed again shows. */
    void markRows()
    {
        // Only values and reasons change, so the rows still count as current. A later scan that
        // leaves 'marked' in place has therefore not computed the row. The job reports success
        // with an empty string.
        writeNow ([] (TonvikDatabase& db)
                  {
                      return db.execute ("UPDATE sample_sound_features SET timbre = NULL, image = NULL, reason = 'marked'; "
                                         "UPDATE sample_key_fits SET key_fits = NULL, reason = 'marked'")
                                 ? juce::String()
                                 : db.lastError;
                  });
    }

    // A new object on the same folder that the probe writes to, so a hit shows that the waveform
    // reached the disk and not just the memory of the probe.
    tonvik::WaveCache cache() const { return tonvik::WaveCache (library->databaseFile().getSiblingFile ("wavecache")); }
};

TEST_F (ScanSamples, EveryStoredProjectGetsItsSoundRowsCalculationsAndCachedWaves)
{
    const auto progress = scan (music);
    ASSERT_EQ (progress.written, 1);
    EXPECT_FALSE (progress.failed);

    // The loop, the take and the missing file. A sample that cannot be opened gets a row as well,
    // with the reason in place of values, and does not keep the calculations from being recorded.
    // The mixdown gets a waveform but no row.
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 3);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_key_fits"), 3);
    EXPECT_EQ (reasonOf ("sample_sound_features", "take.wav"), "known");
    EXPECT_EQ (reasonOf ("sample_sound_features", "loop.wav"), "known") << "read through the project's archive";
    EXPECT_EQ (reasonOf ("sample_sound_features", "gone.wav"), "the file is not where the project says");
    EXPECT_EQ (reasonOf ("sample_key_fits", "gone.wav"), "the file is not where the project says");
    EXPECT_EQ (calcs ("klang-merkmale"), 1);
    EXPECT_EQ (calcs ("tonart-klang-passt"), 1);

    EXPECT_TRUE (cache().read ("ext:" + take.getFullPathName().toStdString(), take));
    EXPECT_TRUE (cache().read ("ext:" + master.getFullPathName().toStdString(), master)) << "the mixdown beside the project";

    // Read again: every stamp still holds, so nothing is computed anew.
    markRows();
    // `readUnchanged` makes the scan read the project although its file is the same; without it,
    // surviving marks could simply mean that the project was skipped.
    scan (music, { .readUnchanged = true });
    EXPECT_EQ (reasonOf ("sample_sound_features", "take.wav"), "marked");
    EXPECT_EQ (reasonOf ("sample_key_fits", "loop.wav"), "marked");

    // A touched take is computed again; the rest stays.
    touch (take, 1'650'000'000'001);
    scan (music, { .readUnchanged = true });
    EXPECT_EQ (reasonOf ("sample_sound_features", "take.wav"), "known");
    EXPECT_EQ (reasonOf ("sample_sound_features", "loop.wav"), "marked");
}

TEST_F (ScanSamples, AProjectWithoutSamplesRecordsBothCalculations)
{
    writeDawProject (music.getChildFile ("Plain/empty.dawproject"));
    // Only the subfolder is scanned, so the counts below belong to the empty project and not to
    // `Song.dawproject` from the setup.
    scan (music.getChildFile ("Plain"));
    EXPECT_EQ (calcs ("klang-merkmale"), 1);
    EXPECT_EQ (calcs ("tonart-klang-passt"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 0);
}

//==============================================================================
/** The probe run directly on a stored project, with its hooks in the test's hands. */
struct DirectProbe : ScanSamples
{
    std::int64_t projectId = 0;
    std::string uid;
    TonvikDatabase connection;
    std::unique_ptr<ScanSampleProbe> probe;
    // The hook answers yes from the call after this number on. `asked` is not reset between
    // probes, so the count runs on through all the calls of a test.
    int exitAfter = 1000;
    int asked = 0;
    std::vector<std::pair<int, int>> progressSeen;
    bool finished = false;

    void SetUp() override
    {
        ScanSamples::SetUp();
        scan (music);
        projectId = number ("SELECT id FROM projects");
        uid = text ("SELECT uid FROM projects");
        // The probe's own rows and calculations go, so that each test writes them afresh.
        writeNow ([] (TonvikDatabase& db)
                  {
                      // The cached waveforms stay. A test that wants to see one written has to
                      // empty the cache folder itself, or it would find the one from this setup.
                      return db.execute ("DELETE FROM sample_sound_features; DELETE FROM sample_key_fits; "
                                         "DELETE FROM project_calcs WHERE calc_name IN ('klang-merkmale', 'tonart-klang-passt')")
                                 ? juce::String()
                                 : db.lastError;
                  });
        ASSERT_TRUE (connection.open (library->databaseFile(), TonvikDatabase::Role::Reader)) << connection.lastError;
        probe = std::make_unique<ScanSampleProbe> (library->databaseFile().getSiblingFile ("wavecache"));
    }

    // The hooks point back into the fixture, so they must not outlive it. `beforeRead` is empty
    // unless a test wants to act at the moment a sample is about to be read.
    ScanSampleProbe::Hooks hooks (std::function<void()> beforeRead = {})
    {
        return { [this] { return ++asked > exitAfter; }, [] { return false; },
                 [this] (int done, int total) { progressSeen.emplace_back (done, total); }, [this] { finished = true; },
                 std::move (beforeRead) };
    }

    ProjectWriter::Result writtenWith (std::vector<ProjectWriter::Result::WrittenSample> samples) const
    {
        ProjectWriter::Result result;
        result.samples = std::move (samples);
        result.projectId = projectId;
        result.uid = uid;
        return result;
    }

    // The last field stays empty for a file on disk; a sample inside another archive names that
    // archive there.
    ProjectWriter::Result::WrittenSample onDisk (const juce::File& file) const
    {
        return { file.getFullPathName().toStdString(), true, "ext:" + file.getFullPathName().toStdString(), {} };
    }
};

TEST_F (DirectProbe, ASampleThatChangedWhileReadLeavesItsCalculationOpen)
{
    const auto other = writtenFile (inMusic ("other.wav"), sineWav (1, 4410));
    int reads = 0;
    // The take is touched just before it is read, so its timestamp no longer matches the one noted
    // before. Only the first read does this, which leaves `other.wav` as the sample that must
    // still succeed.
    const auto samples = probe->probeSamples (connection, project, writtenWith ({ onDisk (take), onDisk (other) }),
                                              hooks ([&] { if (++reads == 1) touch (take, 1'660'000'000'000); }));
    EXPECT_FALSE (samples.stop);
    EXPECT_TRUE (finished);
    EXPECT_EQ (progressSeen.front(), std::pair (0, 2));
    EXPECT_EQ (progressSeen.back(), std::pair (2, 2));
    ASSERT_TRUE (samples.featureJob);
    writeNow (*samples.featureJob);

    // Values of unclear origin are not stored: the take gets no row at all, not even one with a
    // reason. The missing calculation records are what keeps the project open for another try.
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 1);
    EXPECT_EQ (reasonOf ("sample_sound_features", "other.wav"), "known");
    EXPECT_EQ (calcs ("klang-merkmale"), 0) << "the project is probed again when it is read again";
    EXPECT_EQ (calcs ("tonart-klang-passt"), 0);
    EXPECT_EQ (logCount ("Scan | sound features incomplete | " + take.getFullPathName() + " | the file changed while it was being read"), 1);
    EXPECT_EQ (logCount ("Scan | key from sound incomplete | " + take.getFullPathName()), 1);
}

TEST_F (DirectProbe, StoredCurrentRowsAreNotComputedAgain)
{
    // The rows of the take are current; only the waveform is asked for, and the cache answers it.
    auto first = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    writeNow (*first.featureJob);
    int reads = 0;
    // The row was stored by the first job and the waveform lies in the cache, so no file has to be
    // opened. A job is returned all the same.
    auto second = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks ([&] { ++reads; }));
    EXPECT_EQ (reads, 0);
    ASSERT_TRUE (second.featureJob);
}

TEST_F (DirectProbe, AJobWhoseCalculationAnotherScanRecordedMeanwhileStillSucceeds)
{
    // Two scans side by side make their jobs before either is written.
    auto first = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    auto second = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    ASSERT_TRUE (first.featureJob && second.featureJob);
    writeNow (*first.featureJob);
    // Both jobs were made while nothing was recorded, so each brings the same calculations. The
    // second finds them stored and has to accept that instead of failing on a duplicate.
    writeNow (*second.featureJob);
    EXPECT_EQ (calcs ("klang-merkmale"), 1);
    EXPECT_EQ (calcs ("tonart-klang-passt"), 1);
}

TEST_F (DirectProbe, AJobForAProjectAnotherScanStoredAgainMeanwhileWritesNothingAndSucceeds)
{
    // The other scan stored the same file again, under a new id, while this one probed it;
    // that scan probes it itself. Alone and in a group alike.
    auto alone = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    auto grouped = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    ASSERT_TRUE (alone.featureJob && grouped.groupedFeatureJob);
    // The jobs still carry the old id. Running them now must neither fail nor bring back rows for
    // a project that no longer exists.
    writeNow ([id = projectId] (TonvikDatabase& db)
              { return db.execute ("DELETE FROM projects WHERE id = " + juce::String (id)) ? juce::String() : db.lastError; });

    writeNow (*alone.featureJob);
    writeNow (
        [&] (TonvikDatabase& db)
        {
            // A grouped job hands its calculations to this collector instead of writing them, and
            // `writeAndClear` stores them at the end. An error from the job ends the write at
            // once, before anything collected is stored.
            CalculationRows calculations;
            if (auto error = grouped.groupedFeatureJob (db, calculations); error.isNotEmpty())
                return error;
            return calculations.writeAndClear (db);
        });
    EXPECT_EQ (number ("SELECT count(*) FROM project_calcs"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_key_fits"), 0);
}

TEST_F (DirectProbe, InAGroupTheCalculationsWaitForTheGroupsEnd)
{
    // As the first scan's jobs of one group: the second finds the first's calculations kept,
    // not recorded, and the group's end records each once.
    auto first = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    auto second = probe->probeSamples (connection, project, writtenWith ({ onDisk (take) }), hooks());
    ASSERT_TRUE (first.groupedFeatureJob && second.groupedFeatureJob);
    // Starts at -1, so that a query that fails or never runs is not mistaken for the expected 0.
    long long keptBeforeTheEnd = -1;
    writeNow (
        [&] (TonvikDatabase& db)
        {
            CalculationRows calculations;
            for (auto* samples : { &first, &second })
                if (auto error = samples->groupedFeatureJob (db, calculations); error.isNotEmpty())
                    return error;
            // Counted on the connection that is writing, which sees its own uncommitted rows. A 0
            // therefore means that the calculations were not written yet, not merely that they are
            // invisible.
            TonvikDatabase::Statement count (db, "SELECT count(*) FROM project_calcs WHERE calc_name IN "
                                                 "('klang-merkmale', 'tonart-klang-passt')");
            if (count.stmt != nullptr && sqlite3_step (count.stmt) == SQLITE_ROW)
                keptBeforeTheEnd = sqlite3_column_int64 (count.stmt, 0);
            return calculations.writeAndClear (db);
        });
    EXPECT_EQ (keptBeforeTheEnd, 0);
    EXPECT_EQ (calcs ("klang-merkmale"), 1);
    EXPECT_EQ (calcs ("tonart-klang-passt"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 1);
}

TEST_F (DirectProbe, ACancelSkipsTheRestTheJobAndTheMaster)
{
    // The setup has already cached these waveforms. Without clearing them, finding the take would
    // prove nothing, and the mixdown would be found despite the cancel.
    std::filesystem::remove_all (library->databaseFile().getSiblingFile ("wavecache").getFullPathName().toStdString());
    exitAfter = 3; // the first sample runs through; the second finds the exit asked
    const auto other = writtenFile (inMusic ("other.wav"), sineWav (1, 4410));
    const auto samples = probe->probeSamples (connection, project, writtenWith ({ onDisk (take), onDisk (other) }), hooks());
    EXPECT_FALSE (samples.stop) << "a cancelled project still counts as read";
    EXPECT_FALSE (samples.featureJob);
    EXPECT_TRUE (cache().read ("ext:" + take.getFullPathName().toStdString(), take));
    EXPECT_FALSE (cache().read ("ext:" + other.getFullPathName().toStdString(), other));

    // The counter is past its limit by now, so the hook asks for the exit from the first call on.
    // The result is still true: a cancel is not a failure, it only leaves the waveform unwritten.
    EXPECT_TRUE (probe->cacheMaster (connection, project, uid, hooks()));
    EXPECT_FALSE (cache().read ("ext:" + master.getFullPathName().toStdString(), master));
}

TEST_F (DirectProbe, TheUsersMasterWinsWhileItExists)
{
    std::filesystem::remove_all (library->databaseFile().getSiblingFile ("wavecache").getFullPathName().toStdString());
    // Placed in a subfolder under an unrelated name, so that only the stored choice can lead to it
    // and not a search beside the project.
    const auto chosen = writtenFile (inMusic ("Takes/my mix.wav"), sineWav (1, 1000));
    writeNow ([this, chosen] (TonvikDatabase& db) { return ProjectUserData::setMasterPath (db, uid, chosen.getFullPathName(), 1); });

    ASSERT_TRUE (probe->cacheMaster (connection, project, uid, hooks()));
    EXPECT_TRUE (cache().read ("ext:" + chosen.getFullPathName().toStdString(), chosen));
    EXPECT_FALSE (cache().read ("ext:" + master.getFullPathName().toStdString(), master));

    ASSERT_TRUE (chosen.deleteFile());
    // The stored choice is still in the database, but its file is gone. The same call now has to
    // settle for `Song.wav`, which the check above showed was not cached before.
    ASSERT_TRUE (probe->cacheMaster (connection, project, uid, hooks()));
    EXPECT_TRUE (cache().read ("ext:" + master.getFullPathName().toStdString(), master)) << "a vanished choice falls back to the folder";
}

TEST_F (DirectProbe, SamplesInsideOtherArchivesAreOpenedOncePerArchive)
{
    const auto pack = writtenFile (inMusic ("pack.zip"),
                                   zipOf ({ { .name = "one.wav", .content = sineWav (1, 100) }, { .name = "two.wav", .content = sineWav (1, 200) } }));
    const auto packPath = pack.getFullPathName().toStdString();
    // A sample in another archive has the archive's path, a slash and the entry name as its path,
    // with the archive repeated in the last field. The third one consists of the archive's path
    // alone, so no entry name is left; it has to end as a missing entry without disturbing the two
    // that share its archive.
    const auto samples = probe->probeSamples (connection, project,
                                              writtenWith ({ { packPath + "/one.wav", false, "arc:" + packPath + "/one.wav", packPath },
                                                             { packPath + "/two.wav", false, "arc:" + packPath + "/two.wav", packPath },
                                                             { packPath, false, "arc:short", packPath } }),
                                              hooks());
    ASSERT_TRUE (samples.featureJob);
    writeNow (*samples.featureJob);
    EXPECT_EQ (reasonOf ("sample_sound_features", "one.wav"), "known");
    EXPECT_EQ (reasonOf ("sample_sound_features", "two.wav"), "known");
    EXPECT_EQ (reasonOf ("sample_sound_features", "short"), "the archive does not contain this entry");
    EXPECT_TRUE (cache().read ("arc:" + packPath + "/two.wav", pack)) << "stamped by the archive file";
}
} // namespace
