/*
 * Writes one project to the database twice, with and without the result of packProject, and
 * expects the same outcome both ways. On success the derived columns must match row for row; on
 * failure the error text must be the same and no project may be left behind. packProject itself
 * returns no error, so what cannot be packed shows up in the write that follows.
 */
#include "Library/ProjectBuilder.h"

#include "Library/Writing/PackedProject.h"

#include <gtest/gtest.h>

#include <functional>

namespace tonvik::test
{
namespace
{
class PackedWrite : public LibraryFixture
{
protected:
    /** What the writer makes of the model rather than copies: hashes, keys, packets, texts. */
    std::vector<Row> madeRows()
    {
        // Rows are sorted by id, but the ids are not selected, so two writes compare equal even if
        // their ids differ. hex turns the packets into text that a row can hold, and the LEFT JOIN
        // keeps clips without contents.
        auto all = rows ("SELECT c.placement, c.use_key_raw, c.use_ordinal, c.content_hash, n.position, n.kind, hex (n.notes_pack), "
                         "hex (n.expressions_pack), n.note_count_raw FROM clips c LEFT JOIN contents n ON n.clip_id = c.id "
                         "ORDER BY c.id, n.position");
        for (auto& row : rows ("SELECT hex (a.used_notes), hex (a.used_expressions), a.used_notes_reason, s.melody, s.rhythm, "
                               "s.chord, s.similarity_reason FROM clip_analysis a JOIN clip_similarity_features s "
                               "ON s.clip_id = a.clip_id ORDER BY a.clip_id"))
            all.push_back (std::move (row));
        return all;
    }
};

/** Two outer clips, one holding an inner clip with notes of its own, notes with an expression,
    an audio clip, and analyses with sounding notes and without. */
Project variedProject()
{
    auto p = project();
    auto outer = notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1", "1", "62") });
    outer.contents[0].notes[1].rel = "0.5";
    auto inner = notesClip ("t1", "n2", { note ("0", "0.5", "67") });
    inner.placement = Placement::inner;
    // The inner clip has to go in before p.clips is filled, because the list copies outer.
    outer.innerClips.push_back (inner);
    p.clips = { outer, notesClip ("t1", "n3", { note ("2", "1", "48") }, "4"), audioClip ("t1", "a1", "Audio/a.wav") };

    auto sounding = knownAnalysis();
    UsedNote used;
    used.time = 0;
    used.key = 60;
    used.duration = 480;
    used.rel = "0.5";
    sounding.usedNotes.value = { used, used };
    sounding.usedExpressions.value.notes = { used, used };
    sounding.similarity.value = { { 2, -1 }, { 0.5f, 1.0f }, { 0, 5 } };
    auto silent = knownAnalysis();
    silent.usedNotes = Value<std::vector<UsedNote>>::none ("keine_noten");
    silent.usedExpressions = Value<UsedExpressions>::none ("keine_noten");
    silent.similarity = Value<SimilarityFeatures>::none ("keine_noten");
    // The analyses line up with the three outer clips by position; the inner clip gets none.
    p.clipAnalyses = { sounding, silent, knownAnalysis() };
    return p;
}
} // namespace

TEST_F (PackedWrite, StoresWhatTheWriterWouldMakeItself)
{
    const auto p = variedProject();
    ASSERT_EQ (write (p), "");
    const auto unpacked = madeRows();
    // Four clip rows, the inner clip included, with one content each, and three analysis rows.
    ASSERT_EQ (unpacked.size(), 7u);

    const auto packed = packProject (p);
    ASSERT_EQ (write (p, &packed), "");
    EXPECT_EQ (madeRows(), unpacked);

    // The writer takes what it is given rather than making it again.
    auto altered = packed;
    // The hashes are keyed by the clip's address, so a packed result belongs to this very project
    // object: copying p or regrowing p.clips between packing and writing would give other
    // addresses. The made-up hash can only reach the table if the writer looks it up here.
    altered.hashes[&p.clips[2]] = std::string (64, 'a');
    ASSERT_EQ (write (p, &altered), "");
    EXPECT_EQ (text ("SELECT content_hash FROM clips WHERE use_key_raw = 'audio:a1'"), std::string (64, 'a'));
}

TEST_F (PackedWrite, WhatDoesNotPackFailsTheWriteAsItWouldUnpacked)
{
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
    };
    const Case cases[] = {
        { "note without key", [] (Project& p) { p.clips[0].contents[0].notes[0].key.clear(); } },
        { "nine note expressions", [] (Project& p) { p.clips[1].contents[0].notes[0].expressions.resize (9, { "timbre", std::nullopt, {} }); } },
        { "clips nested too deep",
          [] (Project& p) { nestTooDeep (p.clips[1]); } },
        { "sounding note with an empty velocity", [] (Project& p) { p.clipAnalyses[0].usedNotes.value[1].vel = ""; } },
        { "sounding expressions of other notes", [] (Project& p) { p.clipAnalyses[0].usedExpressions.value.notes.pop_back(); } },
    };
    for (const auto& c : cases)
    {
        auto p = variedProject();
        c.change (p);
        const auto unpacked = write (p);
        // Without this check two successful writes would also compare equal, and the case would
        // prove nothing.
        ASSERT_FALSE (unpacked.isEmpty()) << c.what;
        const auto packed = packProject (p);
        EXPECT_EQ (write (p, &packed), unpacked) << c.what;
        // Covers both writes of this case, and a project left behind by an earlier case would show
        // here too.
        EXPECT_EQ (number ("SELECT count(*) FROM projects"), 0) << c.what;
    }
}
} // namespace tonvik::test
