/*
 * Supplies the SQL that lifts a library file from one schema version to the next, and the lists of
 * names a file is measured against. TonvikDatabase::stepUp asks stepSql for the texts of the
 * version the file stands on and runs them in order; migrate commits them together with the new
 * version number. Later steps build on tables and columns of earlier ones, and a file past a step
 * does not run it again, so a schema change needs a step of its own. The name lists feed
 * libraryTablesMissing and schemaSanityCheck, and must follow such a change.
 */
#include "Library/Database/TonvikSchema.h"

#include <string>

namespace TonvikSchema
{
namespace
{
// The samplers of instrument_samples in the order they were added; each rebuild of the
// table admits one more of them.
const char* const samplerDevices[] = { "mpc_pad",          "mpc_keygroup",       "fl_sampler",      "ableton_simpler",
                                       "ableton_sampler",  "ableton_drum_rack",  "bitwig_sampler",  "bitwig_drum_machine",
                                       "renoise_sampler",  "maschine_sampler",   "tracker_sampler", "luna_sampler" };

// The CHECK on device takes the first deviceCount names of samplerDevices, so the array may only
// grow at its end. With a new name put in front, a count of 8 would admit that name and drop
// bitwig_drum_machine, and the same step would build a different table than before. deviceCount
// may not exceed the twelve names, as the loop has no bound of its own.
std::string instrumentSamplesTable (const std::string& tableName, int deviceCount)
{
    // Becomes the quoted list inside the CHECK; a count of 2 gives 'mpc_pad', 'mpc_keygroup'.
    std::string devices;
    // The first name goes without a leading comma, since SQLite would refuse the CREATE TABLE with
    // one. The names are pasted in unescaped, so none may hold a single quote.
    for (int i = 0; i < deviceCount; ++i)
        devices += std::string (i == 0 ? "'" : ", '") + samplerDevices[i] + "'";

    // The composite foreign keys carry project_id along, so a row cannot point at a sample or
    // track of another project; with track_id NULL the track key is not enforced. The two key
    // checks work together: 48 to 60 passes, both NULL passes, 60 with NULL fails the first, and
    // 60 to 48 fails the second. The second alone would let 60 with NULL through, because a CHECK
    // refuses only a false result, not a NULL one.
    return "CREATE TABLE " + tableName + R"sql( (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    sample_id INTEGER NOT NULL,
    track_id INTEGER,
    position INTEGER NOT NULL CHECK (position >= 0),
    device TEXT NOT NULL CHECK (device IN ()sql"
           + devices + R"sql()),
    part TEXT NOT NULL DEFAULT '',
    key_low INTEGER CHECK (key_low BETWEEN 0 AND 127),
    key_high INTEGER CHECK (key_high BETWEEN 0 AND 127),
    FOREIGN KEY (project_id, sample_id) REFERENCES samples (project_id, id) ON DELETE CASCADE,
    FOREIGN KEY (project_id, track_id) REFERENCES tracks (project_id, id) ON DELETE CASCADE,
    UNIQUE (project_id, position),
    CHECK ((key_low IS NULL) = (key_high IS NULL)),
    CHECK (key_low <= key_high)
);
)sql";
}

// Kept apart from the CREATE TABLE because these statements name instrument_samples itself, while
// a rebuild first makes its table under a temporary name. They can run only once a table of the
// final name stands and no index or trigger of these names is left.
const char* const instrumentSamplesExtras = R"sql(
CREATE INDEX idx_instrument_samples_sample ON instrument_samples (sample_id);
CREATE INDEX idx_instrument_samples_track ON instrument_samples (project_id, track_id);
CREATE TRIGGER instrument_samples_bu BEFORE UPDATE ON instrument_samples
BEGIN SELECT RAISE (ABORT, 'instrument_samples is insert-and-delete only'); END;
)sql";

// A new table in the full form with one more sampler, the rows copied column by column,
// then swapped in under the old name with its index and trigger.
std::string instrumentSamplesRebuild (int versionReached, int deviceCount)
{
    // The version in the temporary name keeps it apart from the live table; version 14 gives
    // instrument_samples_14. It is gone again after the rename.
    const auto newName = "instrument_samples_" + std::to_string (versionReached);
    // SQLite cannot change a CHECK on an existing table, hence the new table. Old rows pass the
    // wider CHECK because each earlier name stays in it, and they keep their ids. The DROP must
    // come before the rename to free the name, and it takes the old indexes and trigger with it,
    // so the extras follow under the same names. It also discards the planner's statistics for the
    // table, which the closing ANALYZE gathers again. Column lists on both sides make the copy
    // independent of column order.
    return instrumentSamplesTable (newName, deviceCount) + "INSERT INTO " + newName
           + R"sql( (id, project_id, sample_id, track_id, position, device, part, key_low, key_high)
SELECT id, project_id, sample_id, track_id, position, device, part, key_low, key_high FROM instrument_samples;
DROP TABLE instrument_samples;
ALTER TABLE )sql"
           + newName + " RENAME TO instrument_samples;\n" + instrumentSamplesExtras + "ANALYZE instrument_samples;\n";
}

// Removes only the records of which calculations ran for these projects. The projects and their
// stored results stay, as no table references project_calcs.
const char* const deleteMaschineCalcs = R"sql(
DELETE FROM project_calcs WHERE project_id IN (SELECT id FROM projects WHERE source_format = 'maschine');
)sql";
} // namespace

// The tables made here are the ones firstStepTables lists, and the two must agree. migrate gives a
// file that is still empty currentSql() instead of this text. Columns of later versions do not
// belong here: a climb from version 0 would then meet its own ALTER TABLE on a column that already
// exists and fail.
const char* version1Sql()
{
    // UNIQUE (project_id, id) looks idle beside the primary key, but SQLite needs it as the parent
    // key of the composite foreign keys that hold rows within one project. A parent clip or track
    // must have a smaller id than its child, so parents go in first and no loop can form. Of a
    // value and its reason exactly one is set. Tables starting with user_ are keyed by project_uid
    // or sample_key without a reference to projects or samples, so a deleted project does not take
    // ratings along. search_fts keeps no names of its own, so its delete trigger must pass the old
    // one.
    return R"sql(
CREATE TABLE projects (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL UNIQUE,
    path TEXT NOT NULL UNIQUE,
    available INTEGER NOT NULL CHECK (available IN (0, 1)),
    source_format TEXT NOT NULL,
    source_checksum TEXT NOT NULL,
    source_modified INTEGER NOT NULL,
    source_size INTEGER NOT NULL,
    creator TEXT,
    schema_build TEXT,
    converter_version TEXT,
    application_name TEXT,
    application_version TEXT,
    title TEXT,
    artist TEXT,
    genre TEXT,
    comment TEXT,
    tempo TEXT,
    tempo_automated INTEGER NOT NULL CHECK (tempo_automated IN (0, 1)),
    time_sig_num TEXT,
    time_sig_den TEXT,
    time_sig_automated INTEGER NOT NULL CHECK (time_sig_automated IN (0, 1)),
    imported_at INTEGER NOT NULL,
    import_findings TEXT NOT NULL
);
CREATE INDEX idx_projects_checksum ON projects (source_checksum);
CREATE INDEX idx_projects_title ON projects (available, title, id);
CREATE INDEX idx_projects_imported ON projects (available, imported_at, id);
CREATE INDEX idx_projects_path ON projects (available, path);

CREATE TABLE tracks (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    parent_track_id INTEGER,
    daw_id TEXT NOT NULL,
    position INTEGER NOT NULL CHECK (position >= 0),
    name TEXT,
    color TEXT,
    comment TEXT,
    content_type TEXT,
    loaded TEXT,
    muted INTEGER CHECK (muted IN (0, 1)),
    UNIQUE (project_id, daw_id),
    UNIQUE (project_id, id),
    UNIQUE (project_id, position),
    FOREIGN KEY (project_id, parent_track_id) REFERENCES tracks (project_id, id) ON DELETE CASCADE,
    CHECK (parent_track_id IS NULL OR parent_track_id < id)
);
CREATE INDEX idx_tracks_project ON tracks (project_id, position);

CREATE TABLE scenes (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    daw_id TEXT NOT NULL,
    position INTEGER NOT NULL CHECK (position >= 0),
    name TEXT,
    color TEXT,
    comment TEXT,
    UNIQUE (project_id, daw_id),
    UNIQUE (project_id, id),
    UNIQUE (project_id, position)
);

CREATE TABLE clips (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    parent_clip_id INTEGER,
    track_id INTEGER NOT NULL,
    scene_id INTEGER,
    placement TEXT NOT NULL CHECK (placement IN ('arrangement', 'scene', 'inner')),
    arrangement_index INTEGER CHECK (arrangement_index >= 0),
    slot_daw_id TEXT,
    use_key_raw TEXT,
    use_ordinal INTEGER CHECK (use_ordinal >= 1),
    content_hash TEXT,
    name TEXT,
    color TEXT,
    comment TEXT,
    time TEXT,
    duration TEXT,
    play_start TEXT,
    play_stop TEXT,
    loop_start TEXT,
    loop_end TEXT,
    time_unit TEXT,
    content_time_unit TEXT,
    fade_time_unit TEXT,
    fade_in_time TEXT,
    fade_out_time TEXT,
    enable TEXT,
    unsupported TEXT,
    UNIQUE (project_id, id),
    FOREIGN KEY (project_id, parent_clip_id) REFERENCES clips (project_id, id) ON DELETE CASCADE,
    FOREIGN KEY (project_id, track_id) REFERENCES tracks (project_id, id) ON DELETE CASCADE,
    FOREIGN KEY (project_id, scene_id) REFERENCES scenes (project_id, id) ON DELETE CASCADE,
    CHECK (parent_clip_id IS NULL OR parent_clip_id < id),
    CHECK ((use_key_raw IS NULL) = (use_ordinal IS NULL)),
    CHECK (placement <> 'arrangement'
           OR (arrangement_index IS NOT NULL AND use_key_raw IS NOT NULL AND content_hash IS NOT NULL
               AND parent_clip_id IS NULL AND scene_id IS NULL AND slot_daw_id IS NULL)),
    CHECK (placement <> 'scene'
           OR (scene_id IS NOT NULL AND slot_daw_id IS NOT NULL AND use_key_raw IS NOT NULL AND content_hash IS NOT NULL
               AND parent_clip_id IS NULL AND arrangement_index IS NULL)),
    CHECK (placement <> 'inner'
           OR (parent_clip_id IS NOT NULL AND arrangement_index IS NULL AND scene_id IS NULL AND slot_daw_id IS NULL
               AND use_key_raw IS NULL AND content_hash IS NULL))
);
CREATE INDEX idx_clips_project ON clips (project_id);
CREATE INDEX idx_clips_name ON clips (project_id, name, id);
CREATE UNIQUE INDEX idx_clips_track_index ON clips (track_id, arrangement_index) WHERE arrangement_index IS NOT NULL;
CREATE INDEX idx_clips_scene ON clips (scene_id);
CREATE INDEX idx_clips_parent ON clips (parent_clip_id);
CREATE UNIQUE INDEX idx_clips_use_key ON clips (project_id, use_key_raw, use_ordinal) WHERE use_key_raw IS NOT NULL;

CREATE TRIGGER clips_bu BEFORE UPDATE ON clips
BEGIN SELECT RAISE (ABORT, 'clips is insert-and-delete only'); END;
CREATE TRIGGER tracks_bu BEFORE UPDATE ON tracks
BEGIN SELECT RAISE (ABORT, 'tracks is insert-and-delete only'); END;
CREATE TRIGGER scenes_bu BEFORE UPDATE ON scenes
BEGIN SELECT RAISE (ABORT, 'scenes is insert-and-delete only'); END;

CREATE TABLE clip_points (
    id INTEGER PRIMARY KEY,
    clip_id INTEGER NOT NULL REFERENCES clips (id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    time TEXT NOT NULL,
    value TEXT NOT NULL,
    interpolation TEXT,
    unit TEXT,
    UNIQUE (clip_id, position)
);
CREATE TRIGGER clip_points_bu BEFORE UPDATE ON clip_points
BEGIN SELECT RAISE (ABORT, 'clip_points is insert-and-delete only'); END;

CREATE TABLE samples (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    external TEXT,
    file_name TEXT NOT NULL,
    sample_key TEXT NOT NULL,
    UNIQUE (project_id, path),
    UNIQUE (project_id, id)
);
CREATE INDEX idx_samples_file_name ON samples (file_name);
CREATE INDEX idx_samples_sample_key ON samples (sample_key);
CREATE TRIGGER samples_bu BEFORE UPDATE ON samples
BEGIN SELECT RAISE (ABORT, 'samples is insert-and-delete only'); END;

CREATE TABLE contents (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    clip_id INTEGER NOT NULL,
    position INTEGER NOT NULL CHECK (position >= 0),
    daw_id TEXT,
    kind TEXT NOT NULL CHECK (kind IN ('notes', 'audio')),
    notes_pack BLOB,
    note_count_raw INTEGER CHECK (note_count_raw BETWEEN 0 AND 4000000),
    sample_id INTEGER,
    audio_duration TEXT,
    audio_channels TEXT,
    audio_sample_rate TEXT,
    audio_algorithm TEXT,
    UNIQUE (clip_id, position),
    FOREIGN KEY (project_id, clip_id) REFERENCES clips (project_id, id) ON DELETE CASCADE,
    FOREIGN KEY (project_id, sample_id) REFERENCES samples (project_id, id) ON DELETE CASCADE,
    CHECK ((kind = 'notes') = (notes_pack IS NOT NULL)),
    CHECK ((kind = 'notes') = (note_count_raw IS NOT NULL)),
    CHECK ((kind = 'audio') = (sample_id IS NOT NULL)),
    CHECK (kind = 'audio'
           OR (audio_duration IS NULL AND audio_channels IS NULL AND audio_sample_rate IS NULL AND audio_algorithm IS NULL))
);
CREATE INDEX idx_contents_sample ON contents (sample_id);
CREATE TRIGGER contents_bu BEFORE UPDATE ON contents
BEGIN SELECT RAISE (ABORT, 'contents is insert-and-delete only'); END;

CREATE TABLE content_warps (
    id INTEGER PRIMARY KEY,
    content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    time TEXT NOT NULL,
    content_time TEXT NOT NULL,
    UNIQUE (content_id, position)
);
CREATE TRIGGER content_warps_bi BEFORE INSERT ON content_warps
WHEN (SELECT kind FROM contents WHERE id = NEW.content_id) <> 'audio'
BEGIN SELECT RAISE (ABORT, 'warps only on audio contents'); END;
CREATE TRIGGER content_warps_bu BEFORE UPDATE ON content_warps
BEGIN SELECT RAISE (ABORT, 'content_warps is insert-and-delete only'); END;

CREATE TABLE not_captured (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    element TEXT NOT NULL,
    daw_id TEXT,
    scene_daw_id TEXT,
    track_daw_id TEXT,
    hint TEXT NOT NULL
);
CREATE INDEX idx_not_captured_project ON not_captured (project_id);
CREATE TRIGGER not_captured_bu BEFORE UPDATE ON not_captured
BEGIN SELECT RAISE (ABORT, 'not_captured is insert-and-delete only'); END;

CREATE TABLE markers (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    time TEXT NOT NULL,
    name TEXT,
    color TEXT,
    comment TEXT,
    UNIQUE (project_id, position)
);
CREATE TRIGGER markers_bu BEFORE UPDATE ON markers
BEGIN SELECT RAISE (ABORT, 'markers is insert-and-delete only'); END;

CREATE TABLE clip_analysis (
    clip_id INTEGER PRIMARY KEY REFERENCES clips (id) ON DELETE CASCADE,
    note_count INTEGER,
    note_count_reason TEXT,
    pitch_low INTEGER,
    pitch_high INTEGER,
    pitch_reason TEXT,
    key TEXT,
    key_reason TEXT,
    fingerprint TEXT,
    fingerprint_reason TEXT,
    used_ticks INTEGER,
    used_reason TEXT,
    CHECK ((note_count IS NULL) <> (note_count_reason IS NULL)),
    CHECK ((pitch_low IS NULL) = (pitch_high IS NULL)),
    CHECK ((pitch_reason IS NULL) = (pitch_low IS NOT NULL)),
    CHECK ((key IS NULL) <> (key_reason IS NULL)),
    CHECK ((fingerprint IS NULL) <> (fingerprint_reason IS NULL)),
    CHECK ((used_ticks IS NULL) <> (used_reason IS NULL))
);
CREATE INDEX idx_clip_analysis_key ON clip_analysis (key, note_count, clip_id);
CREATE INDEX idx_clip_analysis_note_count ON clip_analysis (note_count, clip_id);
CREATE INDEX idx_clip_analysis_used_ticks ON clip_analysis (used_ticks, clip_id);
CREATE INDEX idx_clip_analysis_fingerprint ON clip_analysis (fingerprint);
CREATE TRIGGER clip_analysis_bi BEFORE INSERT ON clip_analysis
WHEN (SELECT placement FROM clips WHERE id = NEW.clip_id) = 'inner'
BEGIN SELECT RAISE (ABORT, 'analysis only on outer clips'); END;
CREATE TRIGGER clip_analysis_bu BEFORE UPDATE ON clip_analysis
BEGIN SELECT RAISE (ABORT, 'clip_analysis is insert-and-delete only'); END;

CREATE TABLE project_analysis (
    project_id INTEGER PRIMARY KEY REFERENCES projects (id) ON DELETE CASCADE,
    song_key TEXT,
    song_key_reason TEXT,
    CHECK ((song_key IS NULL) <> (song_key_reason IS NULL))
);

CREATE TABLE sample_analysis (
    sample_id INTEGER PRIMARY KEY REFERENCES samples (id) ON DELETE CASCADE,
    tempo_from_name REAL,
    tempo_from_name_reason TEXT,
    key_from_name TEXT,
    key_from_name_reason TEXT,
    header_duration_seconds REAL,
    header_channels INTEGER,
    header_sample_rate INTEGER,
    header_reason TEXT,
    CHECK ((tempo_from_name IS NULL) <> (tempo_from_name_reason IS NULL)),
    CHECK ((key_from_name IS NULL) <> (key_from_name_reason IS NULL)),
    CHECK ((header_duration_seconds IS NULL) = (header_channels IS NULL)
           AND (header_channels IS NULL) = (header_sample_rate IS NULL)),
    CHECK ((header_reason IS NULL) = (header_duration_seconds IS NOT NULL))
);
CREATE INDEX idx_sample_analysis_tempo ON sample_analysis (tempo_from_name, sample_id);
CREATE INDEX idx_sample_analysis_key ON sample_analysis (key_from_name, sample_id);
CREATE TRIGGER sample_analysis_bu BEFORE UPDATE ON sample_analysis
BEGIN SELECT RAISE (ABORT, 'sample_analysis is insert-and-delete only'); END;

CREATE TABLE project_calcs (
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    calc_name TEXT NOT NULL,
    calc_version INTEGER NOT NULL,
    computed_at INTEGER NOT NULL,
    PRIMARY KEY (project_id, calc_name)
);

CREATE TABLE search_documents (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('project', 'track', 'clip', 'sample')),
    ref_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    UNIQUE (kind, ref_id)
);
CREATE INDEX idx_search_documents_project ON search_documents (project_id);
CREATE VIRTUAL TABLE search_fts USING fts5 (
    name, content = 'search_documents', content_rowid = 'id', tokenize = 'unicode61 remove_diacritics 2'
);
CREATE TRIGGER search_documents_ai AFTER INSERT ON search_documents
BEGIN INSERT INTO search_fts (rowid, name) VALUES (NEW.id, NEW.name); END;
CREATE TRIGGER search_documents_ad AFTER DELETE ON search_documents
BEGIN INSERT INTO search_fts (search_fts, rowid, name) VALUES ('delete', OLD.id, OLD.name); END;
CREATE TRIGGER search_documents_bu BEFORE UPDATE ON search_documents
BEGIN SELECT RAISE (ABORT, 'search_documents is delete-and-insert only'); END;

CREATE TABLE user_clip_data (
    project_uid TEXT NOT NULL,
    use_key_raw TEXT NOT NULL,
    use_ordinal INTEGER NOT NULL CHECK (use_ordinal >= 1),
    rating INTEGER CHECK (rating BETWEEN 0 AND 5),
    favourite INTEGER NOT NULL DEFAULT 0 CHECK (favourite IN (0, 1)),
    comment TEXT,
    content_hash TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    orphaned_at INTEGER,
    PRIMARY KEY (project_uid, use_key_raw, use_ordinal)
);
CREATE INDEX idx_user_clip_data_rating ON user_clip_data (rating) WHERE orphaned_at IS NULL;
CREATE INDEX idx_user_clip_data_favourite ON user_clip_data (favourite) WHERE orphaned_at IS NULL;

CREATE TABLE user_sample_data (
    sample_key TEXT PRIMARY KEY,
    rating INTEGER CHECK (rating BETWEEN 0 AND 5),
    favourite INTEGER NOT NULL DEFAULT 0 CHECK (favourite IN (0, 1)),
    comment TEXT,
    updated_at INTEGER NOT NULL
);

CREATE TABLE tags (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE
);

CREATE TABLE clip_tags (
    project_uid TEXT NOT NULL,
    use_key_raw TEXT NOT NULL,
    use_ordinal INTEGER NOT NULL,
    tag_id INTEGER NOT NULL REFERENCES tags (id) ON DELETE CASCADE,
    PRIMARY KEY (project_uid, use_key_raw, use_ordinal, tag_id),
    FOREIGN KEY (project_uid, use_key_raw, use_ordinal)
        REFERENCES user_clip_data (project_uid, use_key_raw, use_ordinal) ON DELETE CASCADE
);
CREATE INDEX idx_clip_tags_tag ON clip_tags (tag_id);

CREATE TABLE sample_tags (
    sample_key TEXT NOT NULL REFERENCES user_sample_data (sample_key) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tags (id) ON DELETE CASCADE,
    PRIMARY KEY (sample_key, tag_id)
);
CREATE INDEX idx_sample_tags_tag ON sample_tags (tag_id);

CREATE TABLE import_log (
    id INTEGER PRIMARY KEY,
    project_path TEXT NOT NULL,
    attempted_at INTEGER NOT NULL,
    outcome TEXT NOT NULL CHECK (outcome IN ('ok', 'failed', 'missing', 'copied_from', 'ambiguous_key')),
    message TEXT
);
CREATE INDEX idx_import_log_path ON import_log (project_path, attempted_at);

CREATE TABLE app_config (
    key TEXT PRIMARY KEY,
    value TEXT
);
)sql";
}

// Needs projects and samples from version 1, whose unique pair (project_id, id) is the parent key
// for sample_refs.
const char* version2Sql()
{
    // sample_id is set exactly in the two states that begin with gefunden_: a row in state
    // kandidat with a sample_id is refused, and so is gefunden_bestaetigt without one. The
    // reference therefore cascades on delete; clearing sample_id instead would break that CHECK
    // and run into the update trigger. A new state has to be added to the list and, if it carries
    // a sample, to the last CHECK as well.
    return R"sql(
CREATE TABLE sample_refs (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    sample_id INTEGER,
    state TEXT NOT NULL CHECK (state IN ('zu_pruefen', 'kandidat', 'gefunden_bestaetigt', 'gefunden_weicht_ab',
                                         'mehrdeutig', 'nicht_gefunden', 'nicht_zugaenglich', 'kopf_nicht_lesbar',
                                         'dauer_nicht_schreibbar')),
    original_path TEXT,
    resolved_path TEXT NOT NULL,
    evidence TEXT NOT NULL,
    original_size TEXT,
    search_size TEXT,
    original_crc TEXT,
    search_crc TEXT,
    last_modified TEXT,
    project_root TEXT NOT NULL,
    FOREIGN KEY (project_id, sample_id) REFERENCES samples (project_id, id) ON DELETE CASCADE,
    CHECK ((sample_id IS NOT NULL) = (state IN ('gefunden_bestaetigt', 'gefunden_weicht_ab')))
);
CREATE INDEX idx_sample_refs_project ON sample_refs (project_id);
CREATE INDEX idx_sample_refs_state ON sample_refs (state, project_id);
CREATE INDEX idx_sample_refs_sample ON sample_refs (sample_id);
CREATE TRIGGER sample_refs_bu BEFORE UPDATE ON sample_refs
BEGIN SELECT RAISE (ABORT, 'sample_refs is insert-and-delete only'); END;
)sql";
}

// Extends clip_analysis, whose update trigger forbids filling new columns row by row. The default
// does that work: adding a column fires no trigger, and each existing row reads the default from
// then on.
const char* version3Sql()
{
    // The value column comes first because the CHECK on the reason column names it. An existing
    // row gets used_notes NULL and the default reason, which satisfies the exactly-one rule. The
    // default also applies to later inserts: a row written with used_notes must set
    // used_notes_reason to NULL explicitly, or both are set and the insert fails. The other value
    // and reason pairs added by ALTER TABLE below work alike.
    return R"sql(
ALTER TABLE clip_analysis ADD COLUMN used_notes BLOB;
ALTER TABLE clip_analysis ADD COLUMN used_notes_reason TEXT DEFAULT 'vor klingende-noten@1 eingelesen'
    CHECK ((used_notes IS NULL) <> (used_notes_reason IS NULL));
ALTER TABLE contents ADD COLUMN warp_time_unit TEXT;
ALTER TABLE contents ADD COLUMN warp_content_time_unit TEXT;
)sql";
}

// Keyed by project_uid and without a reference to projects, so these entries outlive the project
// row they belong to.
const char* version4Sql()
{
    // char (32, 9, 10, 13) is space, tab, line feed and carriage return, so a name made only of
    // these trims to nothing and is refused; no name at all is stored as NULL. The index holds
    // only rows with removed_at set and helps only queries whose condition implies that.
    return R"sql(
CREATE TABLE user_project_data (
    project_uid TEXT PRIMARY KEY,
    display_name TEXT CHECK (display_name IS NULL OR trim (display_name, char (32, 9, 10, 13)) <> ''),
    removed_at INTEGER,
    updated_at INTEGER NOT NULL
);
CREATE INDEX idx_user_project_data_removed ON user_project_data (removed_at) WHERE removed_at IS NOT NULL;
)sql";
}

// First of the three texts of step 4. It makes import_folders, which carryOverLastFolder fills
// once all three have run, and missing_samples, which versions 6 and 7 extend. The ALTER
// statements on user_project_data need the table from version 4.
const char* version5Sql()
{
    // IF NOT EXISTS leaves a table that is already there as it is, whatever its columns.
    // missing_sample_uses repeats project_id so that both of its references must agree on it: a
    // missing sample of project 1 cannot be tied to a clip of project 2. melody, rhythm and chord
    // are set together or not at all, and the reason stands exactly when they are absent. An image
    // needs a timbre, but a timbre may come without an image. favorite is NOT NULL and so needs
    // its default, since SQLite otherwise refuses to add such a column.
    return R"sql(
CREATE TABLE IF NOT EXISTS import_folders (
    path TEXT PRIMARY KEY,
    added_at INTEGER NOT NULL,
    last_read_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS clip_similarity_features (
    clip_id INTEGER PRIMARY KEY REFERENCES clips (id) ON DELETE CASCADE,
    melody TEXT,
    rhythm TEXT,
    chord TEXT,
    similarity_reason TEXT,
    CHECK ((melody IS NULL) = (rhythm IS NULL) AND (rhythm IS NULL) = (chord IS NULL)),
    CHECK ((similarity_reason IS NULL) = (melody IS NOT NULL))
);

CREATE TABLE IF NOT EXISTS sample_sound_features (
    sample_key TEXT PRIMARY KEY,
    calc_version INTEGER NOT NULL,
    source_size INTEGER NOT NULL,
    source_modified INTEGER NOT NULL,
    timbre TEXT,
    image TEXT,
    reason TEXT,
    CHECK ((timbre IS NULL) <> (reason IS NULL)),
    CHECK (image IS NULL OR timbre IS NOT NULL)
);

CREATE TABLE IF NOT EXISTS sample_key_fits (
    sample_key TEXT PRIMARY KEY,
    calc_version INTEGER NOT NULL,
    source_size INTEGER NOT NULL,
    source_modified INTEGER NOT NULL,
    key_fits TEXT,
    reason TEXT,
    CHECK ((key_fits IS NULL) <> (reason IS NULL))
);

CREATE TABLE IF NOT EXISTS missing_samples (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    file_name TEXT NOT NULL,
    expected_path TEXT NOT NULL,
    UNIQUE (project_id, expected_path),
    UNIQUE (project_id, id)
);

CREATE TABLE IF NOT EXISTS missing_sample_uses (
    missing_id INTEGER NOT NULL,
    project_id INTEGER NOT NULL,
    clip_id INTEGER NOT NULL,
    PRIMARY KEY (missing_id, clip_id),
    FOREIGN KEY (project_id, missing_id) REFERENCES missing_samples (project_id, id) ON DELETE CASCADE,
    FOREIGN KEY (project_id, clip_id) REFERENCES clips (project_id, id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS idx_missing_sample_uses_clip ON missing_sample_uses (clip_id);
CREATE TRIGGER IF NOT EXISTS missing_samples_bu BEFORE UPDATE ON missing_samples
BEGIN SELECT RAISE (ABORT, 'missing_samples is insert-and-delete only'); END;

CREATE TRIGGER clip_similarity_features_bi BEFORE INSERT ON clip_similarity_features
WHEN (SELECT placement FROM clips WHERE id = NEW.clip_id) = 'inner'
BEGIN SELECT RAISE (ABORT, 'similarity only on outer clips'); END;
CREATE TRIGGER clip_similarity_features_bu BEFORE UPDATE ON clip_similarity_features
BEGIN SELECT RAISE (ABORT, 'clip_similarity_features is insert-and-delete only'); END;

ALTER TABLE user_project_data ADD COLUMN favorite INTEGER NOT NULL DEFAULT 0 CHECK (favorite IN (0, 1));
ALTER TABLE user_project_data ADD COLUMN last_opened_at INTEGER;
ALTER TABLE user_project_data ADD COLUMN master_path TEXT CHECK (master_path IS NULL OR master_path <> '');
ALTER TABLE project_analysis ADD COLUMN declared_key TEXT;
ALTER TABLE project_analysis ADD COLUMN declared_key_reason TEXT DEFAULT 'nicht gerechnet'
    CHECK ((declared_key IS NULL) <> (declared_key_reason IS NULL));
ALTER TABLE clip_analysis ADD COLUMN key_fits INTEGER;
ALTER TABLE clip_analysis ADD COLUMN key_fits_reason TEXT DEFAULT 'nicht gerechnet'
    CHECK ((key_fits IS NULL) <> (key_fits_reason IS NULL));
)sql";
}

// Second text of step 4. Its tables reference clips and samples, and the trigger on clip_labels
// reads clips.placement, all from version 1.
const char* labelsSql()
{
    // The source is part of the primary key, so a clip can carry the same label once from its
    // notes and once from its track name, but not twice from the same source. WITHOUT ROWID stores
    // the rows in the key's own order, so the labels of one clip lie together. Labels on inner
    // clips are refused by the insert trigger, as a CHECK cannot look into another table.
    return R"sql(
CREATE TABLE IF NOT EXISTS clip_labels (
    clip_id INTEGER NOT NULL REFERENCES clips (id) ON DELETE CASCADE,
    label TEXT NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('clip_name', 'track_name', 'folder_name', 'notes', 'key_layout')),
    PRIMARY KEY (clip_id, label, source)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS clip_labels_bi BEFORE INSERT ON clip_labels
WHEN (SELECT placement FROM clips WHERE id = NEW.clip_id) = 'inner'
BEGIN SELECT RAISE (ABORT, 'labels only on outer clips'); END;
CREATE TRIGGER IF NOT EXISTS clip_labels_bu BEFORE UPDATE ON clip_labels
BEGIN SELECT RAISE (ABORT, 'clip_labels is insert-and-delete only'); END;

CREATE TABLE IF NOT EXISTS sample_labels (
    sample_id INTEGER NOT NULL REFERENCES samples (id) ON DELETE CASCADE,
    label TEXT NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('file_name', 'folder_path')),
    PRIMARY KEY (sample_id, label, source)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS sample_labels_bu BEFORE UPDATE ON sample_labels
BEGIN SELECT RAISE (ABORT, 'sample_labels is insert-and-delete only'); END;
)sql";
}

// Third text of step 4. Version 5 is written only after this text and carryOverLastFolder have
// succeeded; if one of them fails, the whole step rolls back and the file stays at version 4.
const char* expressionsSql()
{
    // controller is set exactly for channelController and key exactly for polyPressure: a
    // pitchBend row with either is refused, and so is a polyPressure row without a key. The CHECK
    // on expressions_pack holds for existing contents because the new column starts as NULL there.
    // used_expressions follows the value and reason rule, so a writer that supplies it has to
    // clear the default reason.
    return R"sql(
ALTER TABLE contents ADD COLUMN expressions_pack BLOB CHECK (expressions_pack IS NULL OR kind = 'notes');

CREATE TABLE clip_curves (
    id INTEGER PRIMARY KEY,
    clip_id INTEGER NOT NULL REFERENCES clips (id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    expression TEXT NOT NULL CHECK (expression IN ('pitchBend', 'channelController', 'channelPressure', 'polyPressure')),
    channel TEXT,
    controller TEXT,
    key TEXT,
    unit TEXT,
    points_pack BLOB NOT NULL,
    UNIQUE (clip_id, position),
    CHECK ((expression = 'channelController') = (controller IS NOT NULL)),
    CHECK ((expression = 'polyPressure') = (key IS NOT NULL))
);
CREATE TRIGGER clip_curves_bu BEFORE UPDATE ON clip_curves
BEGIN SELECT RAISE (ABORT, 'clip_curves is insert-and-delete only'); END;

ALTER TABLE clip_analysis ADD COLUMN used_expressions BLOB;
ALTER TABLE clip_analysis ADD COLUMN used_expressions_reason TEXT DEFAULT 'vor klingende-ausdruecke@1 eingelesen'
    CHECK ((used_expressions IS NULL) <> (used_expressions_reason IS NULL));
)sql";
}

// Extends samples and missing_samples, the latter made in step 4, so it cannot run earlier.
const char* version6Sql()
{
    // sample_folder must exist before folder_match, whose second CHECK ties the two: both NULL or
    // both set. The first CHECK lets NULL pass, because IN over NULL gives NULL and a CHECK
    // refuses only false. Existing rows thus pass with both empty. In folder_matches the older
    // rows read NULL, which stays distinct from a counted 0.
    return R"sql(
ALTER TABLE samples ADD COLUMN sample_folder TEXT;
ALTER TABLE samples ADD COLUMN folder_match TEXT CHECK (folder_match IN ('name', 'name_groesse', 'pfadende'))
    CHECK ((folder_match IS NULL) = (sample_folder IS NULL));
ALTER TABLE missing_samples ADD COLUMN folder_matches INTEGER CHECK (folder_matches >= 0);
)sql";
}

// Adds the choices and, in samples and missing_samples, the columns that can point at them.
const char* version7Sql()
{
    // One choice stands per scope, path and size. The three are NOT NULL because SQLite counts
    // NULLs as different from each other in a UNIQUE constraint, which would let duplicates in.
    // Several rows may share one action_id, hence a plain index. choice_id is declared without a
    // foreign key, so deleting a choice neither removes nor clears the rows that name it.
    return R"sql(
CREATE TABLE user_sample_choices (
    id INTEGER PRIMARY KEY,
    scope TEXT NOT NULL,
    lookup_path TEXT NOT NULL,
    lookup_size TEXT NOT NULL,
    chosen_path TEXT NOT NULL,
    rule TEXT NOT NULL CHECK (rule IN ('von_hand', 'gleicher_ordner')),
    action_id INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    UNIQUE (scope, lookup_path, lookup_size)
);
CREATE INDEX idx_user_sample_choices_action ON user_sample_choices (action_id);
ALTER TABLE missing_samples ADD COLUMN lookup_path TEXT;
ALTER TABLE missing_samples ADD COLUMN lookup_size TEXT;
ALTER TABLE missing_samples ADD COLUMN lookup_scope TEXT;
ALTER TABLE missing_samples ADD COLUMN choice_id INTEGER;
ALTER TABLE samples ADD COLUMN choice_id INTEGER;
)sql";
}

// Before this step no index on contents starts with project_id; the others start with clip_id or
// sample_id.
const char* version8Sql()
{
    // Deleting a project cascades into contents by project_id, and without this index SQLite has
    // to scan the whole table for it.
    return "CREATE INDEX idx_contents_project ON contents (project_id);\n";
}

// idx_clips_project already covers project_id alone; this one also narrows by placement, so both
// conditions are met from the index.
const char* version9Sql()
{
    // Several indexes on clips start with project_id, and the planner chooses between them by
    // their statistics. ANALYZE with an index name measures that index alone and so must follow
    // its creation.
    return "CREATE INDEX idx_clips_project_placement ON clips (project_id, placement);\n"
           "ANALYZE idx_clips_project_placement;\n";
}

// Works on project_analysis from version 1 and on user_project_data from version 4.
const char* version10Sql()
{
    // date_in_file comes first, as the CHECKs of the next two columns refer to it. Two states are
    // allowed: a date with its kind and no reason, or a reason with neither date nor kind.
    // Existing rows start in the second through the default, and a writer that stores a date has
    // to set the reason to NULL. user_year may be NULL, since BETWEEN over NULL does not fail a
    // CHECK; 1899 does.
    return R"sql(
ALTER TABLE project_analysis ADD COLUMN date_in_file INTEGER;
ALTER TABLE project_analysis ADD COLUMN date_in_file_kind TEXT CHECK (date_in_file_kind IN ('angelegt', 'gespeichert'))
    CHECK ((date_in_file_kind IS NULL) = (date_in_file IS NULL));
ALTER TABLE project_analysis ADD COLUMN date_in_file_reason TEXT DEFAULT 'nicht gerechnet'
    CHECK ((date_in_file_reason IS NULL) = (date_in_file IS NOT NULL));
ALTER TABLE user_project_data ADD COLUMN user_year INTEGER CHECK (user_year BETWEEN 1900 AND 2100);
ALTER TABLE user_project_data ADD COLUMN dna_excluded INTEGER NOT NULL DEFAULT 0 CHECK (dna_excluded IN (0, 1));
)sql";
}

// Makes instrument_samples for the first time, so there are no rows to copy and the table gets its
// final name at once.
const char* version11Sql()
{
    // The count of 8 admits the names from mpc_pad to bitwig_drum_machine. The string is static
    // because the returned pointer looks into it; with a plain local it would dangle as soon as
    // the function returns. The same holds for the other texts put together at run time.
    static const auto text = instrumentSamplesTable ("instrument_samples", 8) + instrumentSamplesExtras;
    return text.c_str();
}

// Adding the column does not count as an update, so the samples_bu trigger stays quiet.
const char* version12Sql()
{
    // The column may be NULL, so existing samples need no value and read as NULL.
    return "ALTER TABLE samples ADD COLUMN archive TEXT;\n";
}

// The table references tracks by the pair (project_id, id). Its container column follows only with
// version 24.
const char* version13Sql()
{
    // A device names a track or a channel but not both: the last CHECK refuses a track_id together
    // with a channel other than ''. A device with neither is allowed. channel, plugin_id, vendor
    // and file_name use '' for no value, while slot, role and enabled use NULL. position counts
    // through the whole project, not per track, so two tracks of one project cannot both have a
    // device at position 0.
    return R"sql(
CREATE TABLE project_devices (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    track_id INTEGER,
    channel TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL CHECK (position >= 0),
    slot INTEGER CHECK (slot >= 0),
    format TEXT NOT NULL CHECK (format IN ('vst2', 'vst3', 'au', 'clap', 'builtin', 'unknown')),
    role TEXT CHECK (role IN ('instrument', 'audioFX', 'noteFX')),
    enabled INTEGER CHECK (enabled IN (0, 1)),
    name TEXT NOT NULL,
    plugin_id TEXT NOT NULL DEFAULT '',
    name_key TEXT NOT NULL,
    vendor TEXT NOT NULL DEFAULT '',
    file_name TEXT NOT NULL DEFAULT '',
    FOREIGN KEY (project_id, track_id) REFERENCES tracks (project_id, id) ON DELETE CASCADE,
    UNIQUE (project_id, position),
    CHECK (track_id IS NULL OR channel = '')
);
CREATE INDEX idx_project_devices_name_key ON project_devices (name_key);
CREATE INDEX idx_project_devices_track ON project_devices (project_id, track_id);
CREATE TRIGGER project_devices_bu BEFORE UPDATE ON project_devices
BEGIN SELECT RAISE (ABORT, 'project_devices is insert-and-delete only'); END;
)sql";
}

// The first rebuild of instrument_samples; it expects the table of version 11 under its final
// name.
const char* version14Sql()
{
    // The count of 9 adds renoise_sampler to the eight names admitted before.
    static const auto text = instrumentSamplesRebuild (14, 9);
    return text.c_str();
}

// A second full-text index over the same search_documents, beside search_fts. From here on each
// insert or delete there fires the triggers of both indexes.
const char* version15Sql()
{
    // trigram_folded is not one of the tokenizers built into FTS5, so it has to be registered on
    // the connection before this runs, and on each connection that later writes search_documents,
    // since the triggers use the index. The triggers see only later changes; the closing rebuild
    // reads search_documents and indexes the names already there. As in search_fts, the delete
    // trigger passes the old name, because the index holds no copy to remove it by.
    return R"sql(
CREATE VIRTUAL TABLE search_fts_inner USING fts5 (
    name, content = 'search_documents', content_rowid = 'id', tokenize = 'trigram_folded'
);
CREATE TRIGGER search_documents_inner_ai AFTER INSERT ON search_documents
BEGIN INSERT INTO search_fts_inner (rowid, name) VALUES (NEW.id, NEW.name); END;
CREATE TRIGGER search_documents_inner_ad AFTER DELETE ON search_documents
BEGIN INSERT INTO search_fts_inner (search_fts_inner, rowid, name) VALUES ('delete', OLD.id, OLD.name); END;
INSERT INTO search_fts_inner (search_fts_inner) VALUES ('rebuild');
)sql";
}

// Joins a rebuild with a delete, so both take effect under the same version number or not at all.
const char* version16Sql()
{
    // The count of 10 adds maschine_sampler. Deleting the calculation records of the maschine
    // projects in the same step leaves none of them marked as calculated from the time before that
    // device was allowed.
    static const auto text = instrumentSamplesRebuild (16, 10) + deleteMaschineCalcs;
    return text.c_str();
}

// The same delete as in version 16, given a step of its own so that it also reaches files already
// at 16, which do not run that step again.
const char* version17Sql()
{
    // The constant is a literal that lives as long as the program, so it can be returned directly.
    // Where no such records are left, the DELETE matches no row and still succeeds.
    return deleteMaschineCalcs;
}

// A rebuild like version 14, working on the table version 16 left behind.
const char* version18Sql()
{
    // The count of 11 adds tracker_sampler.
    static const auto text = instrumentSamplesRebuild (18, 11);
    return text.c_str();
}

// Settings hang on project_uid and the track's daw_id rather than on tracks.id, so they do not
// depend on the track row and stay when it is deleted.
const char* version19Sql()
{
    // Each setting may be NULL on its own, so a row can hold a volume without saying anything
    // about muted or solo. NULL there is different from 0. Only the two key columns and updated_at
    // are required.
    return R"sql(
CREATE TABLE IF NOT EXISTS user_track_settings (
    project_uid TEXT NOT NULL,
    track_daw_id TEXT NOT NULL,
    volume REAL,
    muted INTEGER CHECK (muted IN (0, 1)),
    solo INTEGER CHECK (solo IN (0, 1)),
    instrument_kind TEXT,
    instrument_program INTEGER CHECK (instrument_program BETWEEN 0 AND 127),
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (project_uid, track_daw_id)
);
)sql";
}

// The update trigger makes a change of a row a delete followed by an insert, as in many of the
// tables above.
const char* version20Sql()
{
    // The last CHECK asks of each kind the fields it needs: a tempo row needs tempo and form, a
    // signature row a positive numerator and denominator, so 7 over 8 passes and 0 over 4 fails.
    // The IS NOT NULL tests are needed beside the comparisons, because numerator > 0 alone gives
    // NULL for a missing value, and a CHECK lets that pass. Both key columns say NOT NULL
    // themselves, as SQLite does not demand it of such a primary key.
    return R"sql(
CREATE TABLE IF NOT EXISTS project_tempo_changes (
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position >= 0),
    time TEXT NOT NULL CHECK (time <> ''),
    kind TEXT NOT NULL CHECK (kind IN ('tempo', 'signature')),
    tempo TEXT,
    form TEXT CHECK (form IN ('jump', 'ramp')),
    numerator INTEGER,
    denominator INTEGER,
    origin TEXT NOT NULL CHECK (origin <> ''),
    PRIMARY KEY (project_id, position),
    CHECK ((kind = 'tempo' AND tempo IS NOT NULL AND form IS NOT NULL)
           OR (kind = 'signature' AND numerator IS NOT NULL AND denominator IS NOT NULL
               AND numerator > 0 AND denominator > 0))
);
CREATE TRIGGER IF NOT EXISTS project_tempo_changes_bu BEFORE UPDATE ON project_tempo_changes
BEGIN SELECT RAISE (ABORT, 'project_tempo_changes is insert-and-delete only'); END;
)sql";
}

// stepUp passes over this text when tracks already has both columns, since adding a column twice
// is an error in SQLite. The version number is still raised then.
const char* version21Sql()
{
    // Existing tracks read NULL in both columns, and NULL passes the range checks. pan runs from 0
    // to 1, so a value of -0.5 is refused.
    return R"sql(
ALTER TABLE tracks ADD COLUMN volume REAL CHECK (volume >= 0);
ALTER TABLE tracks ADD COLUMN pan REAL CHECK (pan BETWEEN 0 AND 1);
)sql";
}

// stepUp passes over this text when the channels table and tracks.destination are both there
// already; a change to what it creates has to be matched in that condition.
const char* version22Sql()
{
    // destination is plain text without a foreign key, here and in tracks, so SQLite does not
    // check that it names an existing channel. daw_id and position are unique within a project
    // only; two projects may use the same ones.
    return R"sql(
CREATE TABLE channels (
    id INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    daw_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    name TEXT,
    role TEXT,
    color TEXT,
    muted INTEGER CHECK (muted IN (0, 1)),
    volume REAL CHECK (volume >= 0),
    pan REAL CHECK (pan BETWEEN 0 AND 1),
    destination TEXT,
    UNIQUE (project_id, daw_id),
    UNIQUE (project_id, position)
);
ALTER TABLE tracks ADD COLUMN destination TEXT;
)sql";
}

// Passed over by stepUp when project_analysis already has both columns.
const char* version23Sql()
{
    // An offset of 0 is a value and needs the reason to be NULL; only a NULL offset goes with a
    // reason. Rows from before this step read NULL with the default reason, and a writer that
    // supplies an offset has to clear that default.
    return R"sql(
ALTER TABLE project_analysis ADD COLUMN bar_offset INTEGER;
ALTER TABLE project_analysis ADD COLUMN bar_offset_reason TEXT DEFAULT 'nicht gerechnet'
    CHECK ((bar_offset IS NULL) <> (bar_offset_reason IS NULL));
)sql";
}

// Passed over by stepUp when project_devices already has the column.
const char* version24Sql()
{
    // SQLite adds a NOT NULL column only with a default that is not NULL, so existing devices read
    // ''.
    return "ALTER TABLE project_devices ADD COLUMN container TEXT NOT NULL DEFAULT '';\n";
}

// The last text in the chain that stepSql knows.
const char* version25Sql()
{
    // The count of 12 uses the whole of samplerDevices and adds luna_sampler. One more sampler
    // takes a new name at the array's end, a further rebuild with a count of 13 and a new case in
    // stepSql; raising the count here would miss the files already at version 25.
    static const auto text = instrumentSamplesRebuild (25, 12);
    return text.c_str();
}

// step is the version the file stands on, so the numbers are one apart: step 13 returns
// version14Sql and ends at version 14. The texts run in the order given. The pointers lead to
// literals or static strings and stay valid after the call, so the caller must not free them.
std::vector<const char*> stepSql (int step)
{
    switch (step)
    {
        // Reached from migrate only when a file at version 0 already holds some object, because an
        // empty one gets the current schema at once.
        case 0:  return { version1Sql() };
        case 1:  return { version2Sql() };
        case 2:  return { version3Sql() };
        case 3:  return { version4Sql() };
        // All three run in one transaction under one version number. stepUp then calls
        // carryOverLastFolder for this step alone, which writes into the import_folders table made
        // by the first text.
        case 4:  return { version5Sql(), labelsSql(), expressionsSql() };
        case 5:  return { version6Sql() };
        case 6:  return { version7Sql() };
        case 7:  return { version8Sql() };
        case 8:  return { version9Sql() };
        case 9:  return { version10Sql() };
        case 10: return { version11Sql() };
        case 11: return { version12Sql() };
        case 12: return { version13Sql() };
        case 13: return { version14Sql() };
        case 14: return { version15Sql() };
        case 15: return { version16Sql() };
        case 16: return { version17Sql() };
        case 17: return { version18Sql() };
        case 18: return { version19Sql() };
        case 19: return { version20Sql() };
        // For steps 20 to 23 stepUp looks first whether the file already carries the change, and
        // then does not run the text.
        case 20: return { version21Sql() };
        case 21: return { version22Sql() };
        case 22: return { version23Sql() };
        case 23: return { version24Sql() };
        case 24: return { version25Sql() };
        // An empty list tells stepUp that no such step exists; it reports that as an error, so the
        // climb stops instead of raising the version without a change.
        default: return {};
    }
}

// libraryTablesMissing compares these with the tables of a file at any version from 1 on. None
// present means the file is no library, only some means it is damaged, and all means the opening
// goes on. Only tables that version1Sql makes and no later step removes may stand here: with
// import_folders in the list, a sound file at version 3 would be refused as damaged before it
// could climb.
const std::vector<const char*>& firstStepTables()
{
    // When several are missing, the message names the first in this order.
    static const std::vector<const char*> names {
        "projects",         "tracks",          "scenes",          "clips",          "clip_points",      "samples",
        "contents",         "content_warps",   "not_captured",    "markers",        "clip_analysis",    "project_analysis",
        "sample_analysis",  "project_calcs",   "search_documents", "search_fts",    "user_clip_data",   "user_sample_data",
        "tags",             "clip_tags",       "sample_tags",     "import_log",     "app_config"
    };
    return names;
}

// What a file must hold at the end of the climb, whether it got there by steps or by the current
// schema at once. A table made by a new step belongs here too, or its absence goes unnoticed by
// schemaSanityCheck, which stops at the first missing name.
const std::vector<const char*>& expectedTables()
{
    // The full-text tables are listed with the rest because SQLite records a virtual table under
    // the type table. The names are compared exactly, including case.
    static const std::vector<const char*> names {
        "projects",          "tracks",           "channels",                 "scenes",
        "clips",             "clip_points",      "clip_curves",              "samples",
        "contents",          "content_warps",    "not_captured",             "markers",
        "clip_analysis",     "project_analysis", "sample_analysis",          "project_calcs",
        "search_documents",  "search_fts",       "search_fts_inner",         "user_clip_data",
        "user_sample_data",  "tags",             "clip_tags",                "sample_tags",
        "import_log",        "app_config",       "sample_refs",              "user_project_data",
        "user_track_settings", "project_tempo_changes", "import_folders",   "clip_similarity_features",
        "sample_sound_features", "sample_key_fits", "missing_samples",      "missing_sample_uses",
        "clip_labels",       "sample_labels",    "user_sample_choices",      "instrument_samples",
        "project_devices"
    };
    return names;
}

// Only indexes made by name are listed. Those SQLite creates itself for UNIQUE and PRIMARY KEY
// come with their table and have generated names.
const std::vector<const char*>& expectedIndexes()
{
    // The two for instrument_samples also show that a rebuild put its extras back, since dropping
    // the old table removes them.
    static const std::vector<const char*> names {
        "idx_projects_checksum",        "idx_projects_title",           "idx_projects_imported",
        "idx_projects_path",            "idx_tracks_project",           "idx_clips_project",
        "idx_clips_name",               "idx_clips_track_index",        "idx_clips_scene",
        "idx_clips_parent",             "idx_clips_use_key",            "idx_samples_file_name",
        "idx_samples_sample_key",       "idx_contents_sample",          "idx_contents_project",
        "idx_not_captured_project",     "idx_clip_analysis_key",        "idx_clip_analysis_note_count",
        "idx_clip_analysis_used_ticks", "idx_clip_analysis_fingerprint", "idx_sample_analysis_tempo",
        "idx_sample_analysis_key",      "idx_search_documents_project", "idx_user_clip_data_rating",
        "idx_user_clip_data_favourite", "idx_clip_tags_tag",            "idx_sample_tags_tag",
        "idx_import_log_path",          "idx_sample_refs_project",      "idx_sample_refs_state",
        "idx_sample_refs_sample",       "idx_user_project_data_removed", "idx_missing_sample_uses_clip",
        "idx_user_sample_choices_action", "idx_clips_project_placement", "idx_instrument_samples_sample",
        "idx_instrument_samples_track", "idx_project_devices_name_key", "idx_project_devices_track"
    };
    return names;
}

// A missing trigger raises no error in use, which makes this check the place where it shows.
// Without search_documents_ai, for example, new names would be stored but not found through
// search_fts, and without a _bu trigger updates would go through.
const std::vector<const char*>& expectedTriggers()
{
    static const std::vector<const char*> names {
        "clips_bu",                    "tracks_bu",                   "scenes_bu",
        "clip_points_bu",              "clip_curves_bu",              "samples_bu",
        "contents_bu",                 "content_warps_bi",            "content_warps_bu",
        "not_captured_bu",             "markers_bu",                  "project_tempo_changes_bu",
        "clip_analysis_bi",            "clip_analysis_bu",            "sample_analysis_bu",
        "search_documents_ai",         "search_documents_ad",         "search_documents_inner_ai",
        "search_documents_inner_ad",   "search_documents_bu",         "sample_refs_bu",
        "clip_similarity_features_bi", "clip_similarity_features_bu", "missing_samples_bu",
        "clip_labels_bi",              "clip_labels_bu",              "sample_labels_bu",
        "instrument_samples_bu",       "project_devices_bu"
    };
    return names;
}

// Finding a table by name says nothing about its columns, so the ones that later steps add by
// ALTER TABLE are checked one by one. Columns from a table's own CREATE TABLE are left out.
// schemaSanityCheck binds the names without copying them, which the literals here allow.
const std::vector<AddedColumn>& expectedAddedColumns()
{
    static const std::vector<AddedColumn> columns {
        { "clip_analysis", "used_notes" },         { "clip_analysis", "used_notes_reason" },
        { "clip_analysis", "used_expressions" },   { "clip_analysis", "used_expressions_reason" },
        { "contents", "expressions_pack" },        { "contents", "warp_time_unit" },
        { "contents", "warp_content_time_unit" },  { "user_project_data", "favorite" },
        { "user_project_data", "last_opened_at" }, { "user_project_data", "master_path" },
        { "project_analysis", "declared_key" },    { "project_analysis", "declared_key_reason" },
        { "clip_analysis", "key_fits" },           { "clip_analysis", "key_fits_reason" },
        { "samples", "sample_folder" },            { "samples", "folder_match" },
        { "missing_samples", "folder_matches" },   { "missing_samples", "lookup_path" },
        { "missing_samples", "lookup_size" },      { "missing_samples", "lookup_scope" },
        { "missing_samples", "choice_id" },        { "samples", "choice_id" },
        { "project_analysis", "date_in_file" },    { "project_analysis", "date_in_file_kind" },
        { "project_analysis", "date_in_file_reason" }, { "user_project_data", "user_year" },
        { "user_project_data", "dna_excluded" },   { "samples", "archive" },
        // Project writes fail without the track levels, so a file that lacks them is incomplete.
        { "tracks", "volume" },                    { "tracks", "pan" },
        { "tracks", "destination" },               { "project_analysis", "bar_offset" },
        { "project_analysis", "bar_offset_reason" }, { "project_devices", "container" }
    };
    return columns;
}

// Ties a stored result column to the name of the calculation that fills it and to a word for its
// origin: computed, filename or file. Only value columns stand here, not their reasons. A column
// has to be looked up together with its table, as key_fits appears in clip_analysis under
// tonart-passt and in sample_key_fits under tonart-klang-passt.
const std::vector<CalcColumn>& calcColumns()
{
    // One calculation may fill several columns, and these then carry the same name; the three
    // header columns under audio-header are also the ones the CHECK in sample_analysis sets or
    // leaves empty together. The names klingende-noten and klingende-ausdruecke occur in the
    // default reasons of version3Sql and expressionsSql as well, so renaming one here leaves the
    // old name in stored rows.
    static const std::vector<CalcColumn> columns {
        { "clip_analysis", "note_count", "notenzahl", "computed" },
        { "clip_analysis", "pitch_low", "tonumfang", "computed" },
        { "clip_analysis", "pitch_high", "tonumfang", "computed" },
        { "clip_analysis", "key", "tonart-c", "computed" },
        { "clip_analysis", "key_fits", "tonart-passt", "computed" },
        { "clip_analysis", "fingerprint", "fingerabdruck", "computed" },
        { "clip_analysis", "used_ticks", "wie-benutzt", "computed" },
        { "clip_analysis", "used_notes", "klingende-noten", "computed" },
        { "clip_analysis", "used_expressions", "klingende-ausdruecke", "computed" },
        { "sample_analysis", "tempo_from_name", "tempo-aus-dateiname", "filename" },
        { "sample_analysis", "key_from_name", "tonart-aus-dateiname", "filename" },
        { "sample_analysis", "header_duration_seconds", "audio-header", "file" },
        { "sample_analysis", "header_channels", "audio-header", "file" },
        { "sample_analysis", "header_sample_rate", "audio-header", "file" },
        { "project_analysis", "declared_key", "tonart-projekt", "file" },
        { "project_analysis", "date_in_file", "datum-in-datei", "file" },
        { "project_analysis", "date_in_file_kind", "datum-in-datei", "file" },
        { "project_analysis", "bar_offset", "taktversatz", "file" },
        { "clip_similarity_features", "melody", "aehnlichkeit-c", "computed" },
        { "clip_similarity_features", "rhythm", "aehnlichkeit-c", "computed" },
        { "clip_similarity_features", "chord", "aehnlichkeit-c", "computed" },
        { "sample_sound_features", "timbre", "klang-merkmale", "computed" },
        { "sample_sound_features", "image", "klang-merkmale", "computed" },
        { "sample_key_fits", "key_fits", "tonart-klang-passt", "computed" },
        { "clip_labels", "label", "clip-typ", "computed" },
        { "sample_labels", "label", "sample-typ", "filename" }
    };
    return columns;
}
} // namespace TonvikSchema
