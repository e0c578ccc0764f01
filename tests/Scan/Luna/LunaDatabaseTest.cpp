/*
 * Builds small LUNA packages from SQL text in fresh folders, reads them back and compares the
 * session, the error text and the findings with exact values. Damage is expected to show at three
 * levels: a database that cannot serve at all gives an error and no session, a bad row is left out
 * while the rest is kept, and an unreadable optional table leaves its list empty and adds a
 * finding. Further cases compare the package's files before and after a read. The checksum test
 * works on plain files and needs no real database.
 */
#include "Core/Bytes/Sha256.h"
#include "Scan/LunaPackages.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Luna/LunaChecksum.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;
using namespace tonvik::test::lunapackage;

// Takes the package folder, not the database, since the reader wants both: the folder supplies the
// package name and the audio descriptors that lie beside Session.db.
ProjectScan::LunaDatabaseResult readDatabase (const fs::path& package)
{
    return ProjectScan::readLunaDatabase (fileOf (package / "Session.db"), fileOf (package));
}

// Keeps order and repeats, so a test that compares the list also pins how many findings there are
// and in which order they arise.
std::vector<std::string> codes (const ProjectScan::LunaDatabaseResult& result)
{
    std::vector<std::string> texts;
    for (const auto& finding : result.findings)
        texts.push_back (finding.code);
    return texts;
}

TEST (LunaDatabase, DatabasesThatGiveNoSession)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    const auto root = freshFolder ("refused");
    // An SQLite file starts with a 16-byte signature. 15 bytes are one too few to hold it, while
    // the 16 bytes of the next file are enough to compare and differ, which gives the message
    // about an older session.
    writtenFile (root / "cut.luna" / "Session.db", Bytes (15, 'S'));
    writtenFile (root / "old.luna" / "Session.db", bytesOf ("LUNA session v2!"));
    std::string noOrd = schema;
    // 13 is the length of ", ord INTEGER". The first place it is found lies in the tracks table,
    // as the expected error shows. Were the text not in the schema, replace would throw on npos
    // and the test would fail here.
    noOrd.replace (noOrd.find (", ord INTEGER"), 13, "");
    package (root / "noOrd.luna", noOrd + "INSERT INTO root VALUES ('x');");
    package (root / "noRoot.luna", schema);
    package (root / "noClips.luna", "CREATE TABLE root (name); INSERT INTO root VALUES ('x');"
                                    "CREATE TABLE tracks (uid, name, fk_playlist, track_type, ord); CREATE TABLE playlists (uid, fk_track);");
    package (root / "view.luna", "CREATE VIEW root AS SELECT load_extension('/nowhere/ext') AS name;");
    // The explicit length 16 keeps the closing zero byte, which a plain literal would lose. The
    // signature then matches, and the failure comes only when the first table, root, is queried.
    writtenFile (root / "garbage.luna" / "Session.db", bytesOf (std::string ("SQLite format 3\0", 16) + std::string (200, 'x')));
    // missing.luna is never written and is expected to give the same message as a cut file. An
    // existing but empty root table gives "root is missing", whereas an absent table or column
    // gives "table not readable" with the table's name.
    const std::pair<const char*, std::string> cases[] {
        { "cut.luna", "LUNA database is cut off" },
        { "missing.luna", "LUNA database is cut off" },
        { "old.luna", "LUNA cannot be converted: the session was saved by an older LUNA. Open it once in LUNA 3, close it, then import it again." },
        { "noOrd.luna", "LUNA table not readable: tracks" },
        { "noRoot.luna", "LUNA root is missing" },
        { "noClips.luna", "LUNA table not readable: clips" },
        { "view.luna", "LUNA table not readable: root" },
        { "garbage.luna", "LUNA table not readable: root" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readDatabase (root / name);
        EXPECT_FALSE (result.session) << name;
        EXPECT_EQ (result.error, error) << name;
    }
}

TEST (LunaDatabase, RowsOfKnownParentsWithTheirValues)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // Foreign keys are row numbers written as text, not uids: key '1' comes back below as "ta".
    // The added rows go on from there, so 'gone' is track 3 and 'porphan' playlist 4. The clip
    // 'orphan' sits on that playlist, whose track 99 does not exist, and so must not come back.
    const auto folder = package (freshFolder ("rows") / "Rows.luna",
                                 std::string (schema) + typicalRows (std::string (32, 'a'))
                                     + "INSERT INTO tracks (uid, name, fk_playlist, track_type, ord, deleted) VALUES ('gone', '', '3', 0, 2, 1),"
                                       "('null', '', '3', 0, 2, NULL), ('lost', 'Lost', '9', 0, 3, 0);"
                                       "INSERT INTO playlists VALUES ('pgone', '3'), ('porphan', '99');"
                                       "INSERT INTO clips (uid, fk_playlist, start, stop, clip_type, source_start, source_stop, midi_source_start, mute) "
                                       "VALUES ('orphan', '4', 0, 1, 0, 0, 1, 0, 0);"
                                       "INSERT INTO midi VALUES ('2', 5, 1, 0), ('9', 5, 1, 1);"
                                       "INSERT INTO buses VALUES ('Bus A', 1), ('Cue', 'x');"
                                       "INSERT INTO effects VALUES ('1', 'uaudio_pultec', 'EQ', 72, 1, NULL, X'0102', ''),"
                                       "('', 'uaudio_pultec', 'Bus EQ', 66, NULL, 0, NULL, '1'), ('', 'x', 'Cue EQ', 66, NULL, NULL, NULL, '2'),"
                                       "('9', 'x', 'Lost', 66, NULL, NULL, NULL, '');"
                                       "INSERT INTO outputs VALUES ('1', 0), ('9', -1);"
                                       "INSERT INTO controls VALUES ('1', 2, '-0.5'), ('1', 7, 'x'), ('3', 0, '-6');");
    descriptor (folder, "abc", 48000, 100);
    // Three descriptor edge cases: an object without any fields is accepted, a JSON list is not an
    // object and yields the finding, and a file that does not end in .json is passed over
    // silently.
    writeText (folder / "audio" / "empty.json", "{}");
    writeText (folder / "audio" / "list.json", "[1]");
    writeText (folder / "audio" / "notes.txt", "{}");
    const auto result = readDatabase (folder);
    ASSERT_EQ (result.error, "");
    ASSERT_TRUE (result.session);
    const auto& s = *result.session;
    EXPECT_EQ (s.name, "Demo");
    EXPECT_EQ (s.packageName, "Rows.luna");
    EXPECT_EQ (s.tracks, (std::vector<tonvik::LunaTrack> { { "ta", "Guitar", "pa", 0, 1 }, { "tm", "Keys", "pm", 1, 0 }, { "lost", "Lost", "", 0, 3 } }))
        << "deleted rows, also those whose deleted is NULL, are left out; an unknown playlist leaves the uid empty";
    ASSERT_EQ (s.clips.size(), 2u);
    EXPECT_EQ (s.clips[0], (tonvik::LunaClip { "ca", "pa", "Riff", std::string (32, 'a'), 0, 192000000000, 0, 0, 1000000000, 0, 0 }));
    // Neither added midi row comes back: one ends in 0, the other names clip 9, which is not
    // there. The kept events carry the uid of their clip in place of its row number.
    EXPECT_EQ (s.midiEvents, (std::vector<tonvik::LunaMidiEvent> { { "cm", 0, 9452644, 1 }, { "cm", 96000000000, 8403968, 2 } }));
    EXPECT_EQ (s.tempoMap, (std::vector<tonvik::LunaTempo> { { 0, 0, "120" } }));
    EXPECT_EQ (s.timeSignatures, (std::vector<tonvik::LunaTimeSignature> { { 0, 4, 4 } }));
    EXPECT_EQ (s.markers, (std::vector<tonvik::LunaMarker> { { 0, "Start" } }));
    // Four effects were inserted; the one on the unknown track 9 is left out, without a finding.
    ASSERT_EQ (s.effects.size(), 3u);
    EXPECT_EQ (s.effects[0].track, "ta");
    EXPECT_EQ (s.effects[0].chunk, (std::vector<std::uint8_t> { 1, 2 }));
    EXPECT_EQ (s.effects[0].enabled, 1);
    // NULL and 0 are kept apart: this effect's power is NULL and comes back unset, while the next
    // one has 0 and comes back as 0. A bus type of -1 stands for an effect that names no bus.
    EXPECT_FALSE (s.effects[0].power);
    EXPECT_EQ (s.effects[0].busType, -1);
    // An effect on a bus has no track; its last column is the row number of the bus, here '1' for
    // "Bus A".
    EXPECT_EQ (s.effects[1].track, "");
    EXPECT_EQ (s.effects[1].busName, "Bus A");
    EXPECT_EQ (s.effects[1].busType, 1);
    EXPECT_EQ (s.effects[1].power, 0);
    EXPECT_EQ (s.effects[2].busName, "") << "a bus with a bad type is not known";
    EXPECT_EQ (s.outputs, (std::vector<tonvik::LunaOutput> { { "ta", std::string ("0"), std::string ("-0.5"), std::string ("1") },
                                                             { "tm", std::nullopt, std::nullopt, std::nullopt } }))
        << "a later control of a type replaces the earlier one; outputs of other types or unknown tracks are left out";
    auto descriptors = s.audioDescriptors;
    // A directory listing has no fixed order, so the descriptors are sorted by uid before they are
    // compared.
    std::sort (descriptors.begin(), descriptors.end(), [] (const auto& a, const auto& b) { return a.uid < b.uid; });
    // For "{}" the uid and the audio path are taken from the file's name, empty.json, and the
    // numbers fall back to 0.
    EXPECT_EQ (descriptors, (std::vector<tonvik::LunaAudioDescriptor> { { "abc", "abc", "wav", "audio/abc.wav", 48000, 3, 100 },
                                                                        { "empty", "", "", "audio/empty.wav", 0, 0, 0 } }));
    // Only list.json is reported. The bus type 'x' and the rows with unknown parents leave no
    // finding.
    EXPECT_EQ (codes (result), (std::vector<std::string> { "luna_audio_descriptor_unreadable" }));
    EXPECT_FALSE (result.effectsUnreadable);
}

TEST (LunaDatabase, EveryBadNumberIsOneFinding)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // Columns without a declared type keep what is written, as LUNA's own tables may.
    std::string untyped = schema;
    // With INTEGER columns SQLite would store 3.0 as 3 and '+1' as 1, and these rows would no
    // longer be bad. 8 is the length of " INTEGER"; the search goes on from the same place because
    // the erased text closes up.
    for (std::size_t at = 0; (at = untyped.find (" INTEGER", at)) != std::string::npos;)
        untyped.erase (at, 8);
    const auto folder = package (freshFolder ("numbers") / "Numbers.luna",
                                 untyped + typicalRows ("") +
                                     "INSERT INTO tracks (uid, fk_playlist, track_type, ord) VALUES ('a', '', 0, 3.0), ('b', '', '+1', 0);"
                                     "INSERT INTO clips (uid, fk_playlist, start, stop, clip_type, source_start, source_stop, midi_source_start, mute) "
                                     "VALUES ('c', '1', ' 1', 2, 0, 0, 0, 0, 0);"
                                     "INSERT INTO midi VALUES ('2', 0, 1, ''), ('2', 'x', 1, 1);"
                                     "INSERT INTO tempo_map VALUES (1.5, 0, '120');"
                                     "INSERT INTO time_signatures VALUES (0, 4, '');"
                                     "INSERT INTO markers VALUES ('soon', 'x');"
                                     "INSERT INTO effects VALUES ('1', 'x', 'y', 'z', NULL, NULL, NULL, '');"
                                     "INSERT INTO outputs VALUES ('2', '-1.0');");
    const auto result = readDatabase (folder);
    ASSERT_TRUE (result.session);
    // One for each bad value: two tracks, a clip, two midi events, a tempo, a time signature, a
    // marker, an effect and an output make ten. A fraction, a sign in front, a leading space and
    // an empty text all count as bad, even where the value is whole, as in 3.0.
    EXPECT_EQ (codes (result), std::vector<std::string> (10, "luna_number_invalid"));
    // Equal findings are not merged: each stands alone with a count of 1.
    for (const auto& finding : result.findings)
        EXPECT_EQ (finding, (tonvik::ImportFinding { "luna_number_invalid", "LUNA numeric value is invalid", 1 }));
    // The rows with bad numbers are dropped, which leaves the two tracks of typicalRows.
    EXPECT_EQ (result.session->tracks.size(), 2u);
}

TEST (LunaDatabase, OptionalTablesThatCannotBeRead)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // A dropped table and a renamed column have the same effect: the query for that table fails,
    // and only its own rows are lost.
    const auto folder = package (freshFolder ("optional") / "Optional.luna",
                                 std::string (schema) + typicalRows ("") + "DROP TABLE midi; ALTER TABLE effects RENAME COLUMN chunk_data TO settings;");
    // The first argument is the target and the second the link. An audio folder that is a symbolic
    // link is reported as an unreadable descriptor.
    fs::create_directory_symlink (freshFolder ("elsewhere"), folder / "audio");
    const auto result = readDatabase (folder);
    ASSERT_TRUE (result.session);
    EXPECT_TRUE (result.session->midiEvents.empty());
    // Tells effects that could not be read from a session that has none, as both leave the list
    // empty.
    EXPECT_TRUE (result.effectsUnreadable);
    EXPECT_EQ (codes (result), (std::vector<std::string> { "luna_table_unreadable", "luna_table_unreadable", "luna_audio_descriptor_unreadable" }));
    EXPECT_EQ (result.findings.front().detail, "LUNA table or descriptor not readable");
}

TEST (LunaDatabase, PluginSettingsUpTo32MegabytesAreRead)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // 32 MB is 32 * 1024 * 1024 = 33554432 bytes, and the limit itself is still allowed; 33554433
    // is the first size refused. zeroblob lets SQLite make the bytes, so the SQL text stays short.
    const auto folder = package (freshFolder ("settings") / "Settings.luna",
                                 std::string (schema) + typicalRows ("")
                                     + "INSERT INTO effects VALUES ('1', 'x', 'At', 66, NULL, NULL, zeroblob(33554432), ''),"
                                       "('1', 'x', 'Past', 66, NULL, NULL, zeroblob(33554433), ''), ('1', 'x', 'Text', 66, NULL, NULL, 'abc', '');");
    const auto result = readDatabase (folder);
    ASSERT_TRUE (result.session);
    const auto& effects = result.session->effects;
    ASSERT_EQ (effects.size(), 3u);
    EXPECT_EQ (effects[0].chunk.size(), 33554432u);
    EXPECT_EQ (effects[0].chunkError, "");
    // Settings that are too large cost only the chunk: the effect stays in the list with the
    // reason in chunkError.
    EXPECT_TRUE (effects[1].chunk.empty());
    EXPECT_EQ (effects[1].chunkError, "Plugin settings exceed 32 MB");
    // Settings stored as text are read as their bytes.
    EXPECT_EQ (effects[2].chunk, (std::vector<std::uint8_t> { 'a', 'b', 'c' }));
}

/** Every file of the folder with its bytes and modification time. */
std::map<std::string, std::pair<Bytes, std::int64_t>> filesOf (const fs::path& folder)
{
    // Keyed by path, so comparing two of these maps also notices a file that was added or removed,
    // and not just changed contents. The time catches a rewrite with the same bytes.
    std::map<std::string, std::pair<Bytes, std::int64_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = { readBytes (entry.path()), fileOf (entry.path()).getLastModificationTime().toMilliseconds() };
    return files;
}

TEST (LunaDatabase, TheRowsOfAnOpenSessionAreReadWithoutChangingAFile)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    const auto folder = package (freshFolder ("wal") / "Open.luna", std::string (schema) + typicalRows (""), true);
    // Checks the setup first: without a -wal the test would prove nothing, and a -shm already
    // present would hide one made by the read. SQLite normally creates that file when it opens a
    // database in WAL mode.
    ASSERT_TRUE (fs::exists (folder / "Session.db-wal"));
    ASSERT_FALSE (fs::exists (folder / "Session.db-shm"));
    const auto before = filesOf (folder);
    const auto result = readDatabase (folder);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.session->tracks.size(), 2u) << "the rows that are only in the -wal are read";
    EXPECT_EQ (filesOf (folder), before);
    EXPECT_FALSE (fs::exists (folder / "Session.db-shm"));

    // The same check for a closed session, where neither side file exists before the read and none
    // may be left behind.
    const auto plain = package (freshFolder ("plain") / "Closed.luna", std::string (schema) + typicalRows (""));
    const auto plainBefore = filesOf (plain);
    ASSERT_TRUE (readDatabase (plain).session);
    EXPECT_EQ (filesOf (plain), plainBefore);
    EXPECT_FALSE (fs::exists (plain / "Session.db-wal"));
    EXPECT_FALSE (fs::exists (plain / "Session.db-shm"));
}

TEST (LunaChecksum, CoversTheDatabaseAndItsLogAndRefusesAChange)
{
    const auto folder = freshFolder ("checksum");
    const auto database = writtenFile (folder / "s.db", bytesOf ("database"));
    // Without a -wal the checksum is the SHA-256 of the database alone; with one, the log's bytes
    // follow the database's in the same hash, 8 + 3 = 11 bytes.
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database), tonvik::sha256Hex ("database", 8));
    const auto log = writtenFile (folder / "s.db-wal", bytesOf ("log"));
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database), tonvik::sha256Hex ("databaselog", 11));

    // The callback runs during the call and changes a file under it; an empty text means refused.
    // The cases build on each other: the log grows, is deleted, then appears anew, and is there
    // again when the database itself grows. Changing their order changes what they test.
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database, [&] { log.appendText ("more"); }), "") << "a -wal that grows while read";
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database, [&] { log.deleteFile(); }), "") << "a -wal that goes";
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database, [&] { writtenFile (folder / "s.db-wal", bytesOf ("new")); }), "")
        << "a -wal that appears";
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database, [&] { database.appendText ("x"); }), "");
    // The previous cases left a regular -wal at this path, which has to go before the FIFO can
    // take its place. Opening a FIFO to read normally waits for a writer, so the kind of file must
    // be checked before it is opened, or this test would hang.
    fs::remove (folder / "s.db-wal");
    fifoAt (folder / "s.db-wal");
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database), "") << "a -wal that is no regular file is refused unread";
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (fileOf (folder / "none.db")), "");
}
} // namespace
