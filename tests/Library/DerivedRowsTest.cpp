/*
 * Writes small project models and checks the rows derived from them: search documents, analysis
 * values, labels and the record of calculations. Each test builds a model, writes it through the
 * fixture and compares query results cell by cell. Several tests change the model and write it
 * again, which must replace the derived rows of the earlier writing and not add to them.
 */
#include "ProjectBuilder.h"
#include "Library/Writing/DeferredRows.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Stands for NULL in an expected row.
constexpr auto none = std::nullopt;

using DerivedRows = LibraryFixture;

// Tempo and header values are known, while the key carries a reason in place of a value. Tests
// copy it and change single fields.
SampleAnalysis sampleAnalysis()
{
    SampleAnalysis analysis;
    analysis.tempoFromName = Value<double>::of (120.0, Origin::filename);
    analysis.keyFromName = Value<std::string>::none ("nicht_im_namen");
    analysis.headerDuration = Value<double>::of (1.5);
    analysis.headerChannels = Value<std::int32_t>::of (2);
    analysis.headerSampleRate = Value<std::int32_t>::of (44100);
    analysis.labels = { { "loop", "file_name" }, { "drums", "folder_path" } };
    return analysis;
}

TEST_F (DerivedRows, SearchDocumentsNameProjectTracksOuterClipsAndSamples)
{
    auto p = project();
    p.title = "Night Drive";
    // Only Bass gets a document: t2 has an empty name and t3 is given none here.
    p.tracks = { track ("t1", "Bass"), track ("t2", ""), track ("t3") };
    auto outer = audioClip ("t1", "a1", "Audio/Kick Loop.wav");
    outer.name = "Groove";
    auto inner = notesClip ("t1", "n1", {});
    // An inner clip gets no document even though it has a name, so the search for "hidden" finds
    // nothing.
    inner.placement = Placement::inner;
    inner.name = "Hidden Inner";
    outer.innerClips.push_back (inner);
    // A sample is listed under the last part of its path. "Audio/Kick Loop.wav" gives "Kick
    // Loop.wav", while "Audio/" leaves nothing to list.
    p.clips = { outer, audioClip ("t2", "a2", "Audio/") };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT kind, name FROM search_documents ORDER BY id"),
               (std::vector<Row> { { "project", "Night Drive" }, { "track", "Bass" }, { "clip", "Groove" },
                                   { "sample", "Kick Loop.wav" } }));
    // Asks the full text index itself, which has to hold the same documents as the table; the
    // lower case word finds "Groove".
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'groove'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'hidden'"), 0);

    // Without a title the second writing must also remove the project document of the first.
    p.title.reset();
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (number ("SELECT count(*) FROM search_documents WHERE kind = 'project'"), 0);
}

TEST_F (DerivedRows, SearchDocumentsLeftToTheCallerAreWrittenForSeveralProjectsAsEachWouldHaveBeen)
{
    auto first = project ("/music/a.dawproject", "a");
    first.title = "Night Drive";
    first.tracks = { track ("t1", "Bass"), track ("t2", "Keys") };
    auto clip = audioClip ("t2", "a1", "Audio/Kick Loop.wav");
    clip.name = "Groove";
    first.clips = { clip };
    auto second = project ("/music/b.dawproject", "b");
    second.title = "Morning";
    second.tracks = { track ("t1", "Drums") };

    const std::string documents = "SELECT p.path, d.kind, d.name FROM search_documents d JOIN projects p ON p.id = d.project_id "
                                  "ORDER BY d.id";
    ASSERT_EQ (write (first), "");
    ASSERT_EQ (write (second), "");
    const auto eachWithItsProject = rows (documents);
    // Five from the first project (title, two tracks, clip, sample) and two from the second
    // (title, track).
    ASSERT_EQ (eachWithItsProject.size(), 7u);

    // Written again in one transaction, the documents come last for both.
    exec ("BEGIN IMMEDIATE");
    DeferredRows group;
    for (const auto* p : { &first, &second })
        ASSERT_EQ (ProjectWriter::write (db, *p, result, &group), "");
    // The old documents are already gone and the new ones wait in the group. writeGroup therefore
    // belongs in the same transaction, or a commit would leave both projects without documents.
    EXPECT_EQ (number ("SELECT count(*) FROM search_documents"), 0);
    ASSERT_EQ (ProjectWriter::writeGroup (db, group), "");
    exec ("COMMIT");

    EXPECT_EQ (rows (documents), eachWithItsProject);
    // Exactly one hit shows that the index kept no entry from the first writing.
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'groove'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'drums'"), 1);
    EXPECT_EQ (ProjectWriter::writeGroup (db, group), "");
}

TEST_F (DerivedRows, SampleAnalysisAndLabels)
{
    auto p = project();
    p.clips = { audioClip ("t1", "a1", "Audio/loop.wav"), audioClip ("t1", "a2", "Audio/partial.wav") };
    auto partial = sampleAnalysis();
    partial.labels.clear();
    // One missing header value empties all three header columns: duration 1.5 and channels 2 are
    // known here, yet the row is expected with NULL in each and this reason.
    partial.headerSampleRate = Value<std::int32_t>::none ("kopf_ohne_rate");
    p.sampleAnalyses = { { "Audio/loop.wav", sampleAnalysis() }, { "Audio/partial.wav", partial } };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT s.path, tempo_from_name, tempo_from_name_reason, key_from_name, key_from_name_reason, "
                     "header_duration_seconds, header_channels, header_sample_rate, header_reason "
                     "FROM sample_analysis a JOIN samples s ON s.id = a.sample_id ORDER BY s.id"),
               (std::vector<Row> { { "Audio/loop.wav", "120.0", none, none, "nicht_im_namen", "1.5", "2", "44100", none },
                                   // Known duration and channels: the reason is the sample rate's.
                                   { "Audio/partial.wav", "120.0", none, none, "nicht_im_namen", none, none, none,
                                     "kopf_ohne_rate" } }));
    EXPECT_EQ (rows ("SELECT label, source FROM sample_labels ORDER BY label"),
               (std::vector<Row> { { "drums", "folder_path" }, { "loop", "file_name" } }));

    // No clip uses this file, so there is no sample the analysis could belong to, and the write is
    // refused with its path.
    p.sampleAnalyses.push_back ({ "Audio/unused.wav", sampleAnalysis() });
    EXPECT_EQ (write (p), "Analysewert fuer ein unbekanntes Sample: Audio/unused.wav");
}

TEST_F (DerivedRows, ClipLabelsBelongToOuterClips)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", {}), notesClip ("t1", "n2", {}) };
    // An analysis belongs to the clip at the same position, so there are as many as clips.
    p.clipAnalyses = { knownAnalysis(), knownAnalysis() };
    p.clipAnalyses[0].labels.value = { { "bass", "track_name" }, { "melody", "notes" } };
    // Labels that were not calculated give no row for the second clip.
    p.clipAnalyses[1].labels = Value<std::vector<LabelFound>>::none ("nicht gerechnet");
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT c.use_key_raw, label, source FROM clip_labels l JOIN clips c ON c.id = l.clip_id ORDER BY label"),
               (std::vector<Row> { { "notes:n1", "bass", "track_name" }, { "notes:n1", "melody", "notes" } }));

    // "file_name" is a valid source for a sample label but not for a clip label; the table's own
    // check refuses it.
    p.clipAnalyses[0].labels.value = { { "bass", "file_name" } };
    EXPECT_EQ (write (p).startsWith ("Zeile nicht geschrieben: CHECK constraint failed"), true);
}

TEST_F (DerivedRows, ProjectAnalysisHasOneRow)
{
    auto p = project();
    p.songKey = Value<std::string>::of ("D minor", Origin::computed);
    // The second number is the kind of date: 1 is stored as "gespeichert", and 0, set further
    // down, as "angelegt".
    p.dateInFile = Value<FileDate>::of ({ 1700000000, 1 });
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT song_key, song_key_reason, declared_key, declared_key_reason, date_in_file, "
                     "date_in_file_kind, date_in_file_reason, bar_offset, bar_offset_reason FROM project_analysis"),
               (std::vector<Row> { { "D minor", none, none, "Format liefert keine Projekttonart", "1700000000", "gespeichert",
                                     none, none, "Format liefert keinen Taktversatz" } }));

    p.dateInFile.value.kind = 0;
    // A negative offset is a known value and must be stored as it is.
    p.barOffset = Value<std::int32_t>::of (-1);
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT date_in_file_kind, bar_offset FROM project_analysis"), (std::vector<Row> { { "angelegt", "-1" } }));
}

TEST_F (DerivedRows, CalculationsRecordTheTempoCourse)
{
    // Only "fingerabdruck" and "notenzahl" are expected back; the other two are not recorded for
    // the project.
    const std::vector<CalcRun> someCalcs { { "notenzahl", 1 }, { "klang-merkmale", 1 }, { "tonart-klang-passt", 1 },
                                           { "fingerabdruck", 1 } };
    struct Case
    {
        const char* format;
        bool courseRead;
        std::vector<CalcRun> calcs;
        std::vector<Row> stored;
    };
    // The tempo row is not in calcs, the writer adds it: bitwig has no calculations and still gets
    // one. For reaper, a course that was not read is recorded under a name of its own. The logic
    // case gets no tempo row although its course is marked as read.
    const Case cases[] = {
        { "reaper", true, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" }, { "tempo-verlauf", "3" } } },
        { "reaper", false, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" }, { "tempo-verlauf-unbekannt", "3" } } },
        { "logic", true, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" } } },
        { "bitwig", true, {}, { { "tempo-verlauf", "3" } } },
        { "ableton", false, {}, {} },
    };
    for (const auto& c : cases)
    {
        auto p = project();
        p.sourceFormat = c.format;
        p.tempoCourseRead = c.courseRead;
        p.calcs = c.calcs;
        ASSERT_EQ (write (p), "") << c.format;
        // The query names no project, so the rows of the round before must be gone as well.
        EXPECT_EQ (rows ("SELECT calc_name, calc_version FROM project_calcs ORDER BY calc_name"), c.stored)
            << c.format << (c.courseRead ? " read" : " not read");
        // Counts the rows whose time differs from the import time of their project, so 0 means
        // they all agree.
        EXPECT_EQ (number ("SELECT count(*) FROM project_calcs c JOIN projects p ON p.id = c.project_id "
                           "WHERE c.computed_at <> p.imported_at"),
                   0);
    }
}
} // namespace
} // namespace tonvik::test
