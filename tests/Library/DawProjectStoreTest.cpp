/*
 * Takes a DAWproject archive through the whole way into the library and back: zip entry, XML tree,
 * checked project, project model, then the write queue, and at last a second, read-only
 * connection. The model serves twice, as input of the writer and as the expected value. Rows are
 * read in a fixed order and compared one by one with the model, so a wrong order fails as well as
 * a wrong value.
 */
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/Sha256.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/UsedNotePackets.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Places/TonvikRead.h"
#include "Library/Writing/WriteQueue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tonvik
{
namespace
{
// A missing entry gives nullopt. Problems are recorded with EXPECT, since ASSERT cannot be used in
// a function that returns a value; the caller has to assert on the result before using it.
std::optional<XmlNode> entryTree (const std::vector<unsigned char>& archive, const char* name)
{
    const auto entry = readZipEntry (archive.data(), archive.size(), name);
    EXPECT_TRUE (entry.error.empty()) << name << ": " << entry.error;
    if (! entry.bytes)
        return std::nullopt;
    auto xml = readXml (entry.bytes->data(), entry.bytes->size());
    EXPECT_TRUE (xml.errors.empty()) << name;
    // root is a member of a local and would be copied without the move.
    return std::move (xml.root);
}

/** The notes contents of the model in the order the writer stores them: each outer clip's
    contents, then its inner clips depth first. */
void notesContents (const Clip& clip, std::vector<const Content*>& found)
{
    for (const auto& content : clip.contents)
        if (content.kind == ContentKind::notes)
            found.push_back (&content);
    for (const auto& inner : clip.innerClips)
        notesContents (inner, found);
}

TEST (DawProjectStore, ABitwigExportIsFoundAgainByASecondConnection)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "dawproject");
    const auto path = fixtures / "opendaw-note-regions.dawproject";
    const auto archive = test::readBytes (path);

    const auto projectTree = entryTree (archive, "project.xml");
    const auto metadataTree = entryTree (archive, "metadata.xml");
    ASSERT_TRUE (projectTree && metadataTree);
    const auto checked = readDawProject (*projectTree, &*metadataTree);
    ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();

    // These facts cannot be read from the two XML trees, so they are handed over separately. The
    // checksum covers the archive as a whole, not its entries.
    SourceFacts facts;
    facts.path = path.string();
    facts.format = "dawproject";
    facts.checksum = sha256Hex (archive.data(), archive.size());
    facts.size = (std::int64_t) archive.size();
    const auto project = toProjectModel (*checked.project, checked.metadata ? &*checked.metadata : nullptr, facts);

    // The pointers aim into project, which is const and lives to the end of the test.
    std::vector<const Content*> expectedContents;
    for (const auto& clip : project.clips)
        notesContents (clip, expectedContents);
    // With nothing expected, the loop over the contents would compare nothing.
    ASSERT_FALSE (expectedContents.empty());

    const auto file = juce::File (test::freshFolder ("library").string()).getChildFile ("tonvik.db");
    TonvikDatabase writer;
    ASSERT_TRUE (writer.open (file, TonvikDatabase::Role::Writer)) << writer.lastError;
    WriteQueue queue (writer, {});
    queue.start();

    ProjectWriter::Result result;
    bool done = false, ok = false;
    juce::String error;
    // Both callbacks write to locals of the test, so the test must not go on or return before the
    // completion has set done. The wait pumps messages so that the completion can arrive.
    queue.post ([&] (TonvikDatabase& db) { return ProjectWriter::write (db, project, result); },
                [&] (bool success, const juce::String& text)
                {
                    done = true;
                    ok = success;
                    error = text;
                },
                WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (test::pumpMessagesUntil ([&] { return done; }));
    ASSERT_TRUE (ok) << error;
    queue.stop();

    TonvikDatabase reader;
    ASSERT_TRUE (reader.open (file, TonvikDatabase::Role::Reader)) << reader.lastError;

    TonvikDatabase::Statement tracks (reader, "SELECT daw_id, name FROM tracks ORDER BY position");
    for (const auto& track : project.tracks)
    {
        ASSERT_EQ (sqlite3_step (tracks.stmt), SQLITE_ROW);
        EXPECT_EQ (TonvikRead::text (tracks.stmt, 0), track.dawId);
        EXPECT_EQ (TonvikRead::text (tracks.stmt, 1), track.name);
    }
    // One step more has to find the end; a surplus track would pass the loop unnoticed. The
    // contents and the used notes are closed off in the same way.
    EXPECT_EQ (sqlite3_step (tracks.stmt), SQLITE_DONE);

    TonvikDatabase::Statement clips (reader, "SELECT count(*) FROM clips");
    ASSERT_EQ (sqlite3_step (clips.stmt), SQLITE_ROW);
    // Compares the stored rows with the writer's own count.
    EXPECT_EQ (sqlite3_column_int (clips.stmt, 0), result.clipsWritten);

    TonvikDatabase::Statement contents (reader, "SELECT notes_pack, note_count_raw, expressions_pack FROM contents "
                                                "WHERE kind = 'notes' ORDER BY id");
    std::size_t notesSeen = 0;
    for (const auto* expected : expectedContents)
    {
        ASSERT_EQ (sqlite3_step (contents.stmt), SQLITE_ROW);
        // The pointer belongs to SQLite and holds only until the next step, so the notes are
        // unpacked within this round.
        const auto* bytes = static_cast<const std::uint8_t*> (sqlite3_column_blob (contents.stmt, 0));
        std::vector<Note> notes;
        ASSERT_EQ (unpackNotes (bytes, (std::size_t) sqlite3_column_bytes (contents.stmt, 0), notes), "");
        EXPECT_EQ (sqlite3_column_int64 (contents.stmt, 1), (std::int64_t) notes.size());

        std::vector<NoteExpressionData> entries;
        // The column may be NULL; the notes are then compared as unpackNotes returned them.
        if (sqlite3_column_type (contents.stmt, 2) != SQLITE_NULL)
        {
            const auto* packed = static_cast<const std::uint8_t*> (sqlite3_column_blob (contents.stmt, 2));
            // The number of notes is passed in because entry i belongs to note i, so the notes
            // have to be unpacked first.
            ASSERT_EQ (unpackExpressions (packed, (std::size_t) sqlite3_column_bytes (contents.stmt, 2), notes.size(), entries), "");
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                notes[i].rel = entries[i].rel;
                notes[i].expressions = entries[i].expressions;
            }
        }
        EXPECT_EQ (notes, expected->notes);
        notesSeen += notes.size();
    }
    EXPECT_EQ (sqlite3_step (contents.stmt), SQLITE_DONE);
    EXPECT_EQ (notesSeen, 25u) << "the export holds 25 notes";

    // What each outer clip really sounds, in the order of the outer clips.
    TonvikDatabase::Statement sounding (reader, "SELECT a.used_notes, a.used_notes_reason FROM clip_analysis a "
                                                "JOIN clips c ON c.id = a.clip_id ORDER BY c.id");
    // Analyses and clips are matched by position, so the two lists must be of equal length.
    ASSERT_EQ (project.clipAnalyses.size(), project.clips.size());
    for (const auto& analysis : project.clipAnalyses)
    {
        ASSERT_EQ (sqlite3_step (sounding.stmt), SQLITE_ROW);
        // Where the used notes are not known, the row carries the reason and there is no pack to
        // read.
        if (! analysis.usedNotes.known)
        {
            EXPECT_EQ (TonvikRead::text (sounding.stmt, 1), analysis.usedNotes.reason);
            continue;
        }
        const auto* bytes = static_cast<const std::uint8_t*> (sqlite3_column_blob (sounding.stmt, 0));
        std::vector<UsedNote> read;
        ASSERT_EQ (unpackUsedNotes (bytes, (std::size_t) sqlite3_column_bytes (sounding.stmt, 0), read), "");
        // The stored used notes come back without rel and expressions, so both are cleared in a
        // copy before comparing.
        auto expected = analysis.usedNotes.value;
        for (auto& note : expected)
        {
            note.rel.reset();
            note.expressions.clear();
        }
        EXPECT_EQ (read, expected);
    }
    EXPECT_EQ (sqlite3_step (sounding.stmt), SQLITE_DONE);
}
} // namespace
} // namespace tonvik
