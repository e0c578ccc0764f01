// The tables of a current library file against the table set the program is written
// for, and the rules those tables enforce on every writer.

#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/TonvikDatabase.h"
#include "Library/Database/TonvikSchema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tonvik::test::RawDb;

namespace
{
// Every column of the current version in order: name, declared type, "!" for NOT NULL.
const std::map<std::string, std::string> expectedColumns {
    { "projects", "id INTEGER, uid TEXT!, path TEXT!, available INTEGER!, source_format TEXT!, source_checksum TEXT!, "
                  "source_modified INTEGER!, source_size INTEGER!, creator TEXT, schema_build TEXT, converter_version TEXT, "
                  "application_name TEXT, application_version TEXT, title TEXT, artist TEXT, genre TEXT, comment TEXT, "
                  "tempo TEXT, tempo_automated INTEGER!, time_sig_num TEXT, time_sig_den TEXT, time_sig_automated INTEGER!, "
                  "imported_at INTEGER!, import_findings TEXT!" },
    { "tracks", "id INTEGER, project_id INTEGER!, parent_track_id INTEGER, daw_id TEXT!, position INTEGER!, name TEXT, "
                "color TEXT, comment TEXT, content_type TEXT, loaded TEXT, muted INTEGER, volume REAL, pan REAL, destination TEXT" },
    { "channels", "id INTEGER, project_id INTEGER!, daw_id TEXT!, position INTEGER!, name TEXT, role TEXT, color TEXT, "
                  "muted INTEGER, volume REAL, pan REAL, destination TEXT" },
    { "scenes", "id INTEGER, project_id INTEGER!, daw_id TEXT!, position INTEGER!, name TEXT, color TEXT, comment TEXT" },
    { "clips", "id INTEGER, project_id INTEGER!, parent_clip_id INTEGER, track_id INTEGER!, scene_id INTEGER, placement TEXT!, "
               "arrangement_index INTEGER, slot_daw_id TEXT, use_key_raw TEXT, use_ordinal INTEGER, content_hash TEXT, "
               "name TEXT, color TEXT, comment TEXT, time TEXT, duration TEXT, play_start TEXT, play_stop TEXT, loop_start TEXT, "
               "loop_end TEXT, time_unit TEXT, content_time_unit TEXT, fade_time_unit TEXT, fade_in_time TEXT, "
               "fade_out_time TEXT, enable TEXT, unsupported TEXT" },
    { "clip_points", "id INTEGER, clip_id INTEGER!, position INTEGER!, time TEXT!, value TEXT!, interpolation TEXT, unit TEXT" },
    { "clip_curves", "id INTEGER, clip_id INTEGER!, position INTEGER!, expression TEXT!, channel TEXT, controller TEXT, "
                     "key TEXT, unit TEXT, points_pack BLOB!" },
    { "samples", "id INTEGER, project_id INTEGER!, path TEXT!, external TEXT, file_name TEXT!, sample_key TEXT!, "
                 "sample_folder TEXT, folder_match TEXT, choice_id INTEGER, archive TEXT" },
    { "contents", "id INTEGER, project_id INTEGER!, clip_id INTEGER!, position INTEGER!, daw_id TEXT, kind TEXT!, "
                  "notes_pack BLOB, note_count_raw INTEGER, sample_id INTEGER, audio_duration TEXT, audio_channels TEXT, "
                  "audio_sample_rate TEXT, audio_algorithm TEXT, warp_time_unit TEXT, warp_content_time_unit TEXT, "
                  "expressions_pack BLOB" },
    { "content_warps", "id INTEGER, content_id INTEGER!, position INTEGER!, time TEXT!, content_time TEXT!" },
    { "markers", "id INTEGER, project_id INTEGER!, position INTEGER!, time TEXT!, name TEXT, color TEXT, comment TEXT" },
    { "not_captured", "id INTEGER, project_id INTEGER!, element TEXT!, daw_id TEXT, scene_daw_id TEXT, track_daw_id TEXT, hint TEXT!" },
    { "project_tempo_changes", "project_id INTEGER!, position INTEGER!, time TEXT!, kind TEXT!, tempo TEXT, form TEXT, "
                               "numerator INTEGER, denominator INTEGER, origin TEXT!" },
    { "project_devices", "id INTEGER, project_id INTEGER!, track_id INTEGER, channel TEXT!, position INTEGER!, slot INTEGER, "
                         "format TEXT!, role TEXT, enabled INTEGER, name TEXT!, plugin_id TEXT!, name_key TEXT!, vendor TEXT!, "
                         "file_name TEXT!, container TEXT!" },
    { "instrument_samples", "id INTEGER, project_id INTEGER!, sample_id INTEGER!, track_id INTEGER, position INTEGER!, "
                            "device TEXT!, part TEXT!, key_low INTEGER, key_high INTEGER" },
    { "missing_samples", "id INTEGER, project_id INTEGER!, file_name TEXT!, expected_path TEXT!, folder_matches INTEGER, "
                         "lookup_path TEXT, lookup_size TEXT, lookup_scope TEXT, choice_id INTEGER" },
    { "missing_sample_uses", "missing_id INTEGER!, project_id INTEGER!, clip_id INTEGER!" },
    { "sample_refs", "id INTEGER, project_id INTEGER!, sample_id INTEGER, state TEXT!, original_path TEXT, resolved_path TEXT!, "
                     "evidence TEXT!, original_size TEXT, search_size TEXT, original_crc TEXT, search_crc TEXT, "
                     "last_modified TEXT, project_root TEXT!" },
    { "clip_analysis", "clip_id INTEGER, note_count INTEGER, note_count_reason TEXT, pitch_low INTEGER, pitch_high INTEGER, "
                       "pitch_reason TEXT, key TEXT, key_reason TEXT, fingerprint TEXT, fingerprint_reason TEXT, "
                       "used_ticks INTEGER, used_reason TEXT, used_notes BLOB, used_notes_reason TEXT, key_fits INTEGER, "
                       "key_fits_reason TEXT, used_expressions BLOB, used_expressions_reason TEXT" },
    { "clip_similarity_features", "clip_id INTEGER, melody TEXT, rhythm TEXT, chord TEXT, similarity_reason TEXT" },
    { "clip_labels", "clip_id INTEGER!, label TEXT!, source TEXT!" },
    { "project_analysis", "project_id INTEGER, song_key TEXT, song_key_reason TEXT, declared_key TEXT, declared_key_reason TEXT, "
                          "date_in_file INTEGER, date_in_file_kind TEXT, date_in_file_reason TEXT, bar_offset INTEGER, "
                          "bar_offset_reason TEXT" },
    { "sample_analysis", "sample_id INTEGER, tempo_from_name REAL, tempo_from_name_reason TEXT, key_from_name TEXT, "
                         "key_from_name_reason TEXT, header_duration_seconds REAL, header_channels INTEGER, "
                         "header_sample_rate INTEGER, header_reason TEXT" },
    { "sample_labels", "sample_id INTEGER!, label TEXT!, source TEXT!" },
    { "project_calcs", "project_id INTEGER!, calc_name TEXT!, calc_version INTEGER!, computed_at INTEGER!" },
    { "sample_sound_features", "sample_key TEXT, calc_version INTEGER!, source_size INTEGER!, source_modified INTEGER!, "
                               "timbre TEXT, image TEXT, reason TEXT" },
    { "sample_key_fits", "sample_key TEXT, calc_version INTEGER!, source_size INTEGER!, source_modified INTEGER!, "
                         "key_fits TEXT, reason TEXT" },
    { "search_documents", "id INTEGER, project_id INTEGER!, kind TEXT!, ref_id INTEGER!, name TEXT!" },
    { "search_fts", "name " },
    { "search_fts_inner", "name " },
    { "user_project_data", "project_uid TEXT, display_name TEXT, removed_at INTEGER, updated_at INTEGER!, favorite INTEGER!, "
                           "last_opened_at INTEGER, master_path TEXT, user_year INTEGER, dna_excluded INTEGER!" },
    { "user_clip_data", "project_uid TEXT!, use_key_raw TEXT!, use_ordinal INTEGER!, rating INTEGER, favourite INTEGER!, "
                        "comment TEXT, content_hash TEXT!, updated_at INTEGER!, orphaned_at INTEGER" },
    { "user_sample_data", "sample_key TEXT, rating INTEGER, favourite INTEGER!, comment TEXT, updated_at INTEGER!" },
    { "tags", "id INTEGER, name TEXT!" },
    { "clip_tags", "project_uid TEXT!, use_key_raw TEXT!, use_ordinal INTEGER!, tag_id INTEGER!" },
    { "sample_tags", "sample_key TEXT!, tag_id INTEGER!" },
    { "user_track_settings", "project_uid TEXT!, track_daw_id TEXT!, volume REAL, muted INTEGER, solo INTEGER, "
                             "instrument_kind TEXT, instrument_program INTEGER, updated_at INTEGER!" },
    { "user_sample_choices", "id INTEGER, scope TEXT!, lookup_path TEXT!, lookup_size TEXT!, chosen_path TEXT!, rule TEXT!, "
                             "action_id INTEGER!, created_at INTEGER!" },
    { "import_folders", "path TEXT, added_at INTEGER!, last_read_at INTEGER!" },
    { "import_log", "id INTEGER, project_path TEXT!, attempted_at INTEGER!, outcome TEXT!, message TEXT" },
    { "app_config", "key TEXT, value TEXT" },
};

// Reads the names of one object type as a single space-joined string and cuts it at the spaces, so
// it relies on no object name holding a space. In the filter, 'search_fts_%' needs at least one
// character after search_fts: search_fts itself stays in the list, while search_fts_inner and
// every name that begins with it are dropped. A new table, index or trigger named that way would
// be hidden from the comparisons below.
std::set<std::string> namesOf (RawDb& raw, const std::string& type)
{
    // FTS5 keeps its own shadow tables and SQLite its automatic indexes: not our schema.
    const auto list = raw.text ("SELECT group_concat (name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = '" + type
                                + "' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'search_fts_%' ORDER BY name)");
    std::set<std::string> names;
    juce::StringArray parts;
    // With no matching object, group_concat yields NULL. An absent result becomes an empty string,
    // from which addTokens makes no tokens, so the caller gets an empty set, as the check for
    // views expects.
    parts.addTokens (juce::String (list.value_or ("")), " ", "");
    for (const auto& part : parts)
        names.insert (part.toStdString());
    return names;
}

// Turns a list from TonvikSchema into the same set type, so that both sides compare without regard
// to order. Duplicates collapse here; the size comparison in the first test works on the list
// itself and would still notice one.
std::set<std::string> namesOf (const std::vector<const char*>& list)
{
    return { list.begin(), list.end() };
}

// Lets TonvikDatabase open a file in a folder of its own as the writer and hands back only the
// path. The database object is local, so it is destroyed before the caller opens the same file
// through RawDb. A failed open is reported with lastError but does not stop the function, so later
// checks in the same test may fail as a consequence.
juce::File currentLibrary (const std::string& hint)
{
    const auto file = juce::File (tonvik::test::freshFolder (hint).string()).getChildFile ("tonvik.db");
    TonvikDatabase db;
    EXPECT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    return file;
}
} // namespace

// Compares in both directions: an object that is missing and one that was added without being
// listed both fail. A schema change therefore has to be carried into the lists of TonvikSchema and
// into expectedColumns together.
TEST (SchemaTables, ANewFileHoldsExactlyTheObjectsOfTheCurrentVersion)
{
    const auto file = currentLibrary ("objects");
    RawDb raw (file, true);

    auto tables = namesOf (raw, "table");
    tables.insert ("search_fts"); // the two word-search tables are matched by the shadow filter
    tables.insert ("search_fts_inner");
    EXPECT_EQ (tables, namesOf (TonvikSchema::expectedTables()));
    EXPECT_EQ (namesOf (raw, "index"), namesOf (TonvikSchema::expectedIndexes()));
    EXPECT_EQ (namesOf (raw, "trigger"), namesOf (TonvikSchema::expectedTriggers()));
    EXPECT_TRUE (namesOf (raw, "view").empty());
    // The name search_fts_inner was put into the set by hand, so the comparison of tables cannot
    // tell whether it exists. This asks the schema directly; SQLite lists virtual tables under the
    // type 'table' too.
    EXPECT_EQ (raw.text ("SELECT type FROM sqlite_schema WHERE name = 'search_fts_inner'"), "table");

    // The loop below visits only the tables of expectedColumns. With equal counts, a table that is
    // in the schema list but not in the map cannot slip past it.
    EXPECT_EQ (TonvikSchema::expectedTables().size(), expectedColumns.size());
    for (const auto& [table, columns] : expectedColumns)
    {
        const auto found = raw.text ("SELECT group_concat (name || ' ' || type || iif (\"notnull\", '!', ''), ', ') "
                                     "FROM pragma_table_info ('" + table + "')");
        EXPECT_EQ (found.value_or ("(no table)"), columns) << table;
    }

    // Columns that a later step adds must also stand in the full column list. The space appended
    // to the name ends it on the right, so "key " is not satisfied by key_reason. A table unknown
    // to the map makes at() throw, which ends the test as failed.
    for (const auto& added : TonvikSchema::expectedAddedColumns())
        EXPECT_NE (expectedColumns.at (added.table).find (std::string (added.column) + " "), std::string::npos)
            << added.table << "." << added.column;
}

// Builds a file that stops at version 1 instead of the current one, so firstStepTables is held
// against what that step really creates. Tables brought in by later steps must not be added to
// that list.
TEST (SchemaTables, TheTablesEveryVersionHoldsAreThoseOfTheFirstStep)
{
    const auto file = juce::File (tonvik::test::freshFolder ("first-step").string()).getChildFile ("tonvik.db");
    tonvik::test::makeLibraryAt (file, 1);
    RawDb raw (file, true);
    auto tables = namesOf (raw, "table");
    tables.insert ("search_fts");
    // Inserting search_fts into a set that already has it changes nothing, so the comparison is
    // the same whether or not the name filter let it through.
    EXPECT_EQ (tables, namesOf (TonvikSchema::firstStepTables()));
}

TEST (SchemaTables, ReasonsOfLaterColumnsHaveTheirDefaults)
{
    const auto file = currentLibrary ("defaults");
    RawDb raw (file, true);
    const std::pair<const char*, const char*> defaults[] = {
        { "clip_analysis.used_notes_reason", "'vor klingende-noten@1 eingelesen'" },
        { "clip_analysis.key_fits_reason", "'nicht gerechnet'" },
        { "clip_analysis.used_expressions_reason", "'vor klingende-ausdruecke@1 eingelesen'" },
        { "project_analysis.declared_key_reason", "'nicht gerechnet'" },
        { "project_analysis.date_in_file_reason", "'nicht gerechnet'" },
        { "project_analysis.bar_offset_reason", "'nicht gerechnet'" },
        { "project_devices.container", "''" },
        { "user_project_data.favorite", "0" },
        { "user_project_data.dna_excluded", "0" },
    };
    for (const auto& [column, value] : defaults)
    {
        // Cuts the entry at its first dot, without keeping the dot:
        // "clip_analysis.key_fits_reason" gives the table clip_analysis and the column
        // key_fits_reason. The two halves are then placed into the query as text literals.
        const auto [table, name] = [&] { const juce::String c (column); return std::pair (c.upToFirstOccurrenceOf (".", false, false),
                                                                                           c.fromFirstOccurrenceOf (".", false, false)); }();
        EXPECT_EQ (raw.text ("SELECT dflt_value FROM pragma_table_info ('" + table.toStdString() + "') WHERE name = '"
                             + name.toStdString() + "'"),
                   value)
            << column;
    }
}

// calcColumns refers to tables and columns by plain strings that the compiler cannot check. A
// renamed or dropped column would leave a stale entry behind, and this test is where it surfaces.
TEST (SchemaTables, CalculationColumnsNameRealColumns)
{
    for (const auto& calc : TonvikSchema::calcColumns())
    {
        const auto& columns = expectedColumns.at (calc.table);
        EXPECT_NE (columns.find (std::string (calc.column) + " "), std::string::npos) << calc.table << "." << calc.column;
        // The origin is compared with its exact case, and a new kind of origin has to be added to
        // this list as well.
        EXPECT_TRUE (juce::StringArray ({ "computed", "filename", "file" }).contains (calc.origin)) << calc.column;
    }
}

// Step numbers outside the known range must give an empty list and not fail in another way. The 25
// marks the upper side: once a step with that number gets SQL of its own, this value has to move
// up.
TEST (SchemaTables, UnknownStepsHaveNoSql)
{
    EXPECT_TRUE (TonvikSchema::stepSql (-1).empty());
    EXPECT_TRUE (TonvikSchema::stepSql (25).empty());
    // Pins the number of statements of one existing step, so the empty results above cannot come
    // from a function that returns nothing for every number.
    EXPECT_EQ (TonvikSchema::stepSql (4).size(), 3u);
}

//==============================================================================
namespace
{
// One row in every table: a project with a track in a group, a scene, an arrangement clip
// with an inner clip, a scene clip, notes and audio contents, and the user's own rows.
const char* const oneOfEverything = R"sql(
INSERT INTO projects (id, uid, path, available, source_format, source_checksum, source_modified, source_size,
                      tempo_automated, time_sig_automated, imported_at, import_findings)
VALUES (1, 'u1', '/p/one.dawproject', 1, 'dawproject', 'abc', 0, 0, 0, 0, 0, '[]'),
       (2, 'u2', '/p/two.dawproject', 1, 'dawproject', 'def', 0, 0, 0, 0, 0, '[]');
INSERT INTO tracks (id, project_id, parent_track_id, daw_id, position) VALUES (1, 1, NULL, 't1', 0), (2, 1, 1, 't2', 1);
INSERT INTO channels (id, project_id, daw_id, position) VALUES (1, 1, 'c1', 0);
INSERT INTO scenes (id, project_id, daw_id, position) VALUES (1, 1, 's1', 0);
INSERT INTO clips (id, project_id, track_id, placement, arrangement_index, use_key_raw, use_ordinal, content_hash)
VALUES (1, 1, 1, 'arrangement', 0, 'notes:1', 1, 'h');
INSERT INTO clips (id, project_id, track_id, scene_id, placement, slot_daw_id, use_key_raw, use_ordinal, content_hash)
VALUES (2, 1, 1, 1, 'scene', 'slot1', 'slot:slot1', 1, 'h');
INSERT INTO clips (id, project_id, parent_clip_id, track_id, placement) VALUES (3, 1, 1, 1, 'inner');
INSERT INTO clip_points (clip_id, position, time, value) VALUES (1, 0, '0', '1');
INSERT INTO clip_curves (clip_id, position, expression, points_pack) VALUES (1, 0, 'pitchBend', x'00');
INSERT INTO samples (id, project_id, path, file_name, sample_key) VALUES (1, 1, '/s/kick.wav', 'kick.wav', 'ext:/s/kick.wav');
INSERT INTO contents (id, project_id, clip_id, position, kind, notes_pack, note_count_raw) VALUES (1, 1, 1, 0, 'notes', x'00', 4000000);
INSERT INTO contents (id, project_id, clip_id, position, kind, sample_id) VALUES (2, 1, 2, 0, 'audio', 1);
INSERT INTO content_warps (content_id, position, time, content_time) VALUES (2, 0, '0', '0');
INSERT INTO markers (project_id, position, time) VALUES (1, 0, '0');
INSERT INTO not_captured (project_id, element, hint) VALUES (1, 'Video', 'nicht uebernommen');
INSERT INTO project_tempo_changes (project_id, position, time, kind, tempo, form, origin)
VALUES (1, 0, '0', 'tempo', '120', 'jump', 'datei');
INSERT INTO project_tempo_changes (project_id, position, time, kind, numerator, denominator, origin)
VALUES (1, 1, '4', 'signature', 3, 4, 'datei');
INSERT INTO project_devices (project_id, track_id, position, format, name, name_key) VALUES (1, 1, 0, 'vst3', 'Synth', 'synth');
INSERT INTO instrument_samples (project_id, sample_id, track_id, position, device, key_low, key_high)
VALUES (1, 1, 1, 0, 'luna_sampler', 36, 36);
INSERT INTO missing_samples (id, project_id, file_name, expected_path) VALUES (1, 1, 'snare.wav', '/s/snare.wav');
INSERT INTO missing_sample_uses (missing_id, project_id, clip_id) VALUES (1, 1, 2);
INSERT INTO sample_refs (project_id, sample_id, state, resolved_path, evidence, project_root)
VALUES (1, 1, 'gefunden_bestaetigt', '/s/kick.wav', 'gleich', '/p');
INSERT INTO clip_analysis (clip_id, note_count, pitch_reason, key_reason, fingerprint_reason, used_ticks)
VALUES (1, 0, 'keine_noten', 'keine_noten', 'keine_noten', 0);
INSERT INTO clip_similarity_features (clip_id, similarity_reason) VALUES (1, 'keine_noten');
INSERT INTO clip_labels (clip_id, label, source) VALUES (1, 'bass', 'clip_name');
INSERT INTO project_analysis (project_id, song_key_reason) VALUES (1, 'keine_noten');
INSERT INTO sample_analysis (sample_id, tempo_from_name_reason, key_from_name_reason, header_reason) VALUES (1, 'x', 'x', 'x');
INSERT INTO sample_labels (sample_id, label, source) VALUES (1, 'kick', 'file_name');
INSERT INTO project_calcs (project_id, calc_name, calc_version, computed_at) VALUES (1, 'notenzahl', 1, 0);
INSERT INTO search_documents (project_id, kind, ref_id, name) VALUES (1, 'project', 1, 'Café Noir');

INSERT INTO user_project_data (project_uid, updated_at) VALUES ('u1', 0);
INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, content_hash, updated_at) VALUES ('u1', 'notes:1', 1, 'h', 0);
INSERT INTO user_sample_data (sample_key, updated_at) VALUES ('ext:/s/kick.wav', 0);
INSERT INTO tags (id, name) VALUES (1, 'Drums');
INSERT INTO clip_tags VALUES ('u1', 'notes:1', 1, 1);
INSERT INTO sample_tags VALUES ('ext:/s/kick.wav', 1);
INSERT INTO user_track_settings (project_uid, track_daw_id, updated_at) VALUES ('u1', 't1', 0);
INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, action_id, created_at)
VALUES ('p', '/s/snare.wav', '10', '/x/snare.wav', 'von_hand', 1, 0);
INSERT INTO import_folders VALUES ('/p', 0, 0);
INSERT INTO import_log (project_path, attempted_at, outcome) VALUES ('/p/one.dawproject', 0, 'ok');
INSERT INTO app_config VALUES ('k', 'v');
INSERT INTO sample_sound_features (sample_key, calc_version, source_size, source_modified, reason) VALUES ('ext:/s/kick.wav', 1, 0, 0, 'x');
INSERT INTO sample_key_fits (sample_key, calc_version, source_size, source_modified, reason) VALUES ('ext:/s/kick.wav', 1, 0, 0, 'x');
)sql";

// The tables that must be empty once project 1 is deleted. The projects table is not among them
// because project 2 stays. A new table of the tree needs an entry here and a row in
// oneOfEverything, since the deletion test first demands at least one row in each.
const char* const projectTables[] = { "tracks", "channels", "scenes", "clips", "clip_points", "clip_curves", "samples", "contents",
                                      "content_warps", "markers", "not_captured", "project_tempo_changes", "project_devices",
                                      "instrument_samples", "missing_samples", "missing_sample_uses", "sample_refs",
                                      "clip_analysis", "clip_similarity_features", "clip_labels", "project_analysis",
                                      "sample_analysis", "sample_labels", "project_calcs", "search_documents" };

// The tables whose rows must outlive the project. None of them has a project_id column; where they
// refer to a project, a clip or a sample they do so by project_uid, use_key_raw or sample_key.
// That is also why the two tables of computed sample values, sample_sound_features and
// sample_key_fits, stand here and not in the list above.
const char* const userTables[] = { "user_project_data", "user_clip_data", "user_sample_data", "tags", "clip_tags", "sample_tags",
                                   "user_track_settings", "user_sample_choices", "import_folders", "import_log", "app_config",
                                   "sample_sound_features", "sample_key_fits" };

// Gives every test its own new library file filled by the same script, so a test may delete or add
// rows without affecting the others. The ids used in the tests, such as clip 3 as the inner clip
// or content 2 as the audio content, come from that script.
struct FilledLibrary : ::testing::Test
{
    void SetUp() override
    {
        file = currentLibrary ("rules");
        raw = std::make_unique<RawDb> (file);
        // exec returns an empty string on success and the error text otherwise, so a broken script
        // shows its message here. A fatal failure in SetUp makes GoogleTest skip the test body,
        // which would otherwise run on a half-filled file. Within the script, owners are inserted
        // before the rows that refer to them.
        ASSERT_EQ (raw->exec (oneOfEverything), "");
    }

    long long rows (const std::string& table) { return raw->number ("SELECT count(*) FROM " + table); }
    // Counts the matches of a full-text query; with the table name on the left, MATCH searches all
    // its columns. The query is pasted between single quotes and must not contain one itself.
    // Double quotes inside it are passed on to FTS5 and make a phrase.
    long long found (const std::string& table, const std::string& query)
    {
        return raw->number ("SELECT count(*) FROM " + table + " WHERE " + table + " MATCH '" + query + "'");
    }

    juce::File file;
    // A pointer because the connection can be opened only in SetUp, once the file exists. Declared
    // after file, it is destroyed first.
    std::unique_ptr<RawDb> raw;
};
} // namespace

TEST_F (FilledLibrary, RowsOfTheProjectTreeCannotBeUpdated)
{
    // Each column is set to its own value, so the refusal must apply to any UPDATE and not only to
    // one that changes something. SQLite triggers run per affected row: on an empty table the
    // statement would succeed, so each table here needs its row from the script. Only one column
    // per table is tried, which means that a trigger limited to certain columns would be noticed
    // only through the column named here.
    const std::pair<const char*, const char*> tables[] = {
        { "clips", "name" },          { "tracks", "name" },          { "scenes", "name" },
        { "clip_points", "value" },   { "clip_curves", "unit" },     { "samples", "external" },
        { "contents", "daw_id" },     { "content_warps", "time" },   { "not_captured", "hint" },
        { "markers", "name" },        { "project_tempo_changes", "origin" }, { "clip_analysis", "key" },
        { "sample_analysis", "header_reason" }, { "sample_refs", "evidence" }, { "clip_similarity_features", "melody" },
        { "missing_samples", "file_name" }, { "clip_labels", "label" }, { "sample_labels", "label" },
        { "instrument_samples", "part" }, { "project_devices", "vendor" },
    };
    for (const auto& [table, column] : tables)
        EXPECT_EQ (raw->exec (std::string ("UPDATE ") + table + " SET " + column + " = " + column),
                   std::string (table) + " is insert-and-delete only");

    EXPECT_EQ (raw->exec ("UPDATE search_documents SET name = 'x'"), "search_documents is delete-and-insert only");
    // The counterpart to the refusals: a project whose file has moved gets a new path in place,
    // and channels accept changes too. A trigger put on either table would break this.
    EXPECT_EQ (raw->exec ("UPDATE projects SET path = '/p/moved.dawproject' WHERE id = 2"), "") << "projects may move";
    EXPECT_EQ (raw->exec ("UPDATE channels SET name = 'Master'"), "");
}

TEST_F (FilledLibrary, ChecksRefuseRowsThatBreakTheirRules)
{
    // Each statement breaks a rule, often by a single missing or surplus column. The first clip
    // has no use_key_raw and use_ordinal, the third no slot_daw_id, and the inner one carries an
    // arrangement_index. Several values sit next to an accepted one: 4000001 notes fail while the
    // script stores 4000000, pan 1.5 fails while 1 passes below, and keys 60 to 40 fail while 36
    // to 36 is stored. Track 5 with parent 6 fails because a parent's id must be the smaller one.
    const char* const refused[] = {
        // clips: each placement has exactly its own columns
        "INSERT INTO clips (project_id, track_id, placement, arrangement_index, content_hash) VALUES (1, 1, 'arrangement', 5, 'h')",
        "INSERT INTO clips (project_id, track_id, placement, arrangement_index, use_key_raw, use_ordinal) VALUES (1, 1, 'arrangement', 5, 'k', 1)",
        "INSERT INTO clips (project_id, track_id, scene_id, placement, use_key_raw, use_ordinal, content_hash) VALUES (1, 1, 1, 'scene', 'k', 2, 'h')",
        "INSERT INTO clips (project_id, parent_clip_id, track_id, placement, arrangement_index) VALUES (1, 1, 1, 'inner', 7)",
        "INSERT INTO clips (project_id, track_id, placement, arrangement_index, use_key_raw, content_hash) VALUES (1, 1, 'arrangement', 5, 'k', 'h')",
        "INSERT INTO clips (id, project_id, parent_clip_id, track_id, placement) VALUES (9, 1, 9, 1, 'inner')",
        // tracks: a parent is written before its children
        "INSERT INTO tracks (id, project_id, parent_track_id, daw_id, position) VALUES (5, 1, 6, 't5', 5)",
        "INSERT INTO tracks (project_id, daw_id, position, pan) VALUES (1, 't9', 9, 1.5)",
        // contents: notes and audio each carry their own columns, within the packet limit
        "INSERT INTO contents (project_id, clip_id, position, kind, notes_pack, note_count_raw) VALUES (1, 1, 1, 'notes', x'00', 4000001)",
        "INSERT INTO contents (project_id, clip_id, position, kind, note_count_raw) VALUES (1, 1, 1, 'notes', 0)",
        "INSERT INTO contents (project_id, clip_id, position, kind, sample_id, notes_pack) VALUES (1, 2, 1, 'audio', 1, x'00')",
        "INSERT INTO contents (project_id, clip_id, position, kind, notes_pack, note_count_raw, expressions_pack) VALUES (1, 2, 1, 'audio', NULL, NULL, x'00')",
        // devices on a track do not name a channel
        "INSERT INTO project_devices (project_id, track_id, channel, position, format, name, name_key) VALUES (1, 1, 'c1', 1, 'vst3', 'x', 'x')",
        // tempo changes of each kind need their own values
        "INSERT INTO project_tempo_changes (project_id, position, time, kind, tempo, origin) VALUES (1, 2, '8', 'tempo', '90', 'datei')",
        "INSERT INTO project_tempo_changes (project_id, position, time, kind, numerator, origin) VALUES (1, 2, '8', 'signature', 3, 'datei')",
        "INSERT INTO project_tempo_changes (project_id, position, time, kind, numerator, denominator, origin) VALUES (1, 2, '8', 'signature', 0, 4, 'datei')",
        // value and reason: exactly one of them
        "INSERT INTO clip_analysis (clip_id, note_count, note_count_reason, pitch_reason, key_reason, fingerprint_reason, used_ticks) VALUES (2, 1, 'x', 'x', 'x', 'x', 0)",
        "INSERT INTO sample_sound_features (sample_key, calc_version, source_size, source_modified) VALUES ('k', 1, 0, 0)",
        "INSERT INTO instrument_samples (project_id, sample_id, position, device, key_low, key_high) VALUES (1, 1, 1, 'mpc_pad', 60, 40)",
        "INSERT INTO instrument_samples (project_id, sample_id, position, device) VALUES (1, 1, 1, 'unknown_sampler')",
        "INSERT INTO user_project_data (project_uid, display_name, updated_at) VALUES ('u3', ' \t ', 0)",
        "INSERT INTO user_project_data (project_uid, user_year, updated_at) VALUES ('u3', 2101, 0)",
    };
    // SQLite appends the constraint to this message, so only the fixed part is searched for.
    // Looking for it, and not just for any error, keeps a statement from passing because of a
    // foreign key, a duplicate or a misspelt column.
    for (const auto* sql : refused)
        EXPECT_NE (raw->exec (sql).find ("CHECK constraint failed"), std::string::npos) << sql;

    // Track 1 exists and its id is below 10, so the CHECK on the order of parents is met. It
    // belongs to project 1 while the new row says project 2, which shows that the key covers the
    // project along with the parent.
    EXPECT_EQ (raw->exec ("INSERT INTO tracks (id, project_id, parent_track_id, daw_id, position) VALUES (10, 2, 1, 'x', 0)"),
               "FOREIGN KEY constraint failed")
        << "a parent track of another project";
    // Content 1 holds notes and content 2 audio. The kind stands in another table, which a CHECK
    // in SQLite cannot query, so this refusal has a message of its own.
    EXPECT_EQ (raw->exec ("INSERT INTO content_warps (content_id, position, time, content_time) VALUES (1, 0, '0', '0')"),
               "warps only on audio contents");
    // Rows just inside the rules must pass, or the checks would be too strict: a display name with
    // blanks around it is accepted although one of blanks alone is not, and so are volume 0 and
    // pan 1. The keys u3 and t9 are still free here because the refused statements left no rows.
    EXPECT_EQ (raw->exec ("INSERT INTO user_project_data (project_uid, display_name, updated_at) VALUES ('u3', ' Mein Lied ', 0)"), "");
    EXPECT_EQ (raw->exec ("INSERT INTO tracks (project_id, daw_id, position, volume, pan) VALUES (1, 't9', 9, 0, 1)"), "");
}

// Clip 3 is the inner clip, with clip 1 as its parent. The first two rows have the same columns as
// those the script stores for clip 1, so the clip they point at is what makes the difference. Code
// that computes values for clips has to leave out those with placement 'inner'.
TEST_F (FilledLibrary, AnalysisOfInnerClipsIsRefused)
{
    EXPECT_EQ (raw->exec ("INSERT INTO clip_analysis (clip_id, note_count, pitch_reason, key_reason, fingerprint_reason, used_ticks) "
                          "VALUES (3, 0, 'x', 'x', 'x', 0)"),
               "analysis only on outer clips");
    EXPECT_EQ (raw->exec ("INSERT INTO clip_similarity_features (clip_id, similarity_reason) VALUES (3, 'x')"),
               "similarity only on outer clips");
    EXPECT_EQ (raw->exec ("INSERT INTO clip_labels (clip_id, label, source) VALUES (3, 'bass', 'notes')"),
               "labels only on outer clips");
}

TEST_F (FilledLibrary, DeletingAProjectRemovesItsTreeAndKeepsTheUsersTables)
{
    // Without this check a table the script forgot to fill would count as emptied later on.
    for (const auto* table : projectTables)
        ASSERT_GT (rows (table), 0) << table;

    // The counts are taken before the deletion and compared afterwards, so the script may hold any
    // number of rows for the user's tables. It must hold at least one in each, since zero before
    // and zero after would prove nothing.
    std::map<std::string, long long> userRows;
    for (const auto* table : userTables)
        userRows[table] = rows (table);

    // A single DELETE has to clear the whole tree, down to rows that refer to the project only
    // through others, such as content_warps through contents and sample_labels through samples.
    // Callers need no order of their own for this.
    ASSERT_EQ (raw->exec ("DELETE FROM projects WHERE id = 1"), "");

    // Project 2 owns no tree rows, so every table of the tree must now be empty.
    for (const auto* table : projectTables)
        EXPECT_EQ (rows (table), 0) << table;
    for (const auto* table : userTables)
        EXPECT_EQ (rows (table), userRows[table]) << table;

    // Both queries find the project's name while its row exists, so zero means that the word
    // indexes were cleared along with search_documents. They are queried separately because they
    // are not in the list of tables.
    EXPECT_EQ (found ("search_fts", "cafe"), 0);
    EXPECT_EQ (found ("search_fts_inner", "afe"), 0);
    EXPECT_EQ (rows ("projects"), 1);
}

TEST_F (FilledLibrary, TagsAreOneNameWhateverTheCaseAndFollowTheirOwners)
{
    // The script stores 'Drums', so 'drums' collides with it. The message goes on with the column
    // concerned, which is why only its beginning is searched for.
    EXPECT_NE (raw->exec ("INSERT INTO tags (name) VALUES ('drums')").find ("UNIQUE constraint failed"), std::string::npos);

    // Removing the clip's own row takes its tag link along, while the sample's link stays because
    // its owner in user_sample_data was not touched.
    ASSERT_EQ (raw->exec ("DELETE FROM user_clip_data"), "");
    EXPECT_EQ (rows ("clip_tags"), 0);
    EXPECT_EQ (rows ("sample_tags"), 1);

    // The deletion above also took the clip's tag link. Both rows are put back, the owner first,
    // so that the next step starts with one link on each side.
    ASSERT_EQ (raw->exec ("INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, content_hash, updated_at) "
                          "VALUES ('u1', 'notes:1', 1, 'h', 0); INSERT INTO clip_tags VALUES ('u1', 'notes:1', 1, 1);"),
               "");
    // The links hang on the tag as well as on their owner: deleting the tag clears both link
    // tables.
    ASSERT_EQ (raw->exec ("DELETE FROM tags"), "");
    EXPECT_EQ (rows ("clip_tags"), 0);
    EXPECT_EQ (rows ("sample_tags"), 0);
}

TEST_F (FilledLibrary, NamesAreFoundByWordsAndByPartsOfWordsWithoutTheirAccents)
{
    struct Case
    {
        const char* table;
        const char* query;
        // Only one document is stored at this point, so the expected number is either 0 or 1.
        long long hits;
    };
    // search_fts matches whole words, so "afe" finds nothing there. search_fts_inner works on runs
    // of three characters of the folded name: "cafe noir" holds "afe", "e n" and "oir", but not
    // "fen", because the blank lies between e and n. "af" is too short to form such a run and
    // finds nothing. Queries containing a blank are put in double quotes so that FTS5 takes them
    // as one phrase and not as separate terms.
    const Case cases[] = {
        { "search_fts", "cafe", 1 },        { "search_fts", "café", 1 },        { "search_fts", "NOIR", 1 },
        { "search_fts", "afe", 0 },         { "search_fts_inner", "afe", 1 },   { "search_fts_inner", "afé", 1 },
        { "search_fts_inner", "AFÉ", 1 },   { "search_fts_inner", "\"é n\"", 1 }, { "search_fts_inner", "oir", 1 },
        { "search_fts_inner", "fen", 0 },   { "search_fts_inner", "af", 0 },    { "search_fts_inner", "\"cafe noir\"", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (found (c.table, c.query), c.hits) << c.table << " MATCH " << c.query;

    EXPECT_EQ (raw->text ("SELECT name FROM search_documents"), "Café Noir") << "the stored name stays as written";

    // A name whose accent is a combining mark of its own folds the same way.
    ASSERT_EQ (raw->exec ("INSERT INTO search_documents (project_id, kind, ref_id, name) VALUES (2, 'project', 2, 'Re\xcc\x81sume\xcc\x81')"), "");
    // The bytes cc 81 are the UTF-8 form of the combining acute accent, so in the stored name a
    // mark stands between the e and the s. "esu" is found only if that mark is dropped before the
    // name is split into parts.
    EXPECT_EQ (found ("search_fts_inner", "esu"), 1);
    EXPECT_EQ (found ("search_fts", "resume"), 1);

    // Writing to the column that bears the table's own name is how FTS5 takes commands; no row is
    // stored. With rank 1 the check also compares the index with its external content table, if it
    // has one, and a mismatch comes back as an error text.
    EXPECT_EQ (raw->exec ("INSERT INTO search_fts_inner (search_fts_inner, rank) VALUES ('integrity-check', 1)"), "");
    ASSERT_EQ (raw->exec ("DELETE FROM search_documents"), "");
    EXPECT_EQ (found ("search_fts", "cafe"), 0);
    EXPECT_EQ (found ("search_fts_inner", "afe"), 0);
    // Repeated after the deletion because the two queries above would miss entries left behind for
    // other parts of the names. The check covers the whole index.
    EXPECT_EQ (raw->exec ("INSERT INTO search_fts_inner (search_fts_inner, rank) VALUES ('integrity-check', 1)"), "");
}
