/*
 * Buffers the rows of the project tree tables, hands out their ids before they are stored, and
 * later writes them as multi-row inserts. One static description of the tables supplies the column
 * lists, the insert statements and the query for the largest id. add reads that largest id once
 * per table and then counts on in memory, so later rows can refer to rows still waiting.
 * writeAndClear empties the buffers but keeps the counters, which clear and forgetIds reset.
 */
#include "Library/Writing/TreeRows.h"

#include "Library/Database/RowBinding.h"

#include <sqlite3.h>

#include <limits>
#include <memory>

using RowBinding::RowsInsert;

namespace
{
struct TreeTable
{
    const char* name;
    std::vector<const char*> columns;
};

const TreeTable& tableOf (TreeRows::Table table)
{
    // Indexed by TreeRows::Table, so the entries must stand in the order of the enum. The order of
    // the columns matters too: values are bound by position, and a column moved here must move in
    // the code that binds the row.
    static const TreeTable tables[TreeRows::tableCount] = {
        { "projects",
          { "uid", "path", "available", "source_format", "source_checksum", "source_modified", "source_size", "creator", "schema_build",
            "converter_version", "application_name", "application_version", "title", "artist", "genre", "comment", "tempo",
            "tempo_automated", "time_sig_num", "time_sig_den", "time_sig_automated", "imported_at", "import_findings" } },
        { "tracks",
          { "project_id", "parent_track_id", "daw_id", "position", "name", "color", "comment", "content_type", "loaded", "muted", "volume",
            "pan", "destination" } },
        { "scenes", { "project_id", "daw_id", "position", "name", "color", "comment" } },
        { "clips",
          { "project_id", "parent_clip_id", "track_id", "scene_id", "placement", "arrangement_index", "slot_daw_id", "use_key_raw",
            "use_ordinal", "content_hash", "name", "color", "comment", "time", "duration", "play_start", "play_stop", "loop_start",
            "loop_end", "time_unit", "content_time_unit", "fade_time_unit", "fade_in_time", "fade_out_time", "enable", "unsupported" } },
        { "samples",
          { "project_id", "path", "external", "file_name", "sample_key", "sample_folder", "folder_match", "choice_id", "archive" } },
        { "contents",
          { "project_id", "clip_id", "position", "daw_id", "kind", "notes_pack", "note_count_raw", "expressions_pack", "sample_id",
            "audio_duration", "audio_channels", "audio_sample_rate", "audio_algorithm", "warp_time_unit", "warp_content_time_unit" } },
        { "missing_samples",
          { "project_id", "file_name", "expected_path", "folder_matches", "lookup_path", "lookup_size", "lookup_scope", "choice_id" } },
    };
    return tables[table];
}

/** The multi-row inserts of each table, the id first. */
const RowsInsert& insertOf (TreeRows::Table table)
{
    static const auto inserts = []
    {
        std::array<std::unique_ptr<RowsInsert>, TreeRows::tableCount> made;
        for (int t = 0; t < TreeRows::tableCount; ++t)
        {
            const auto& tree = tableOf ((TreeRows::Table) t);
            // The id leads because add binds it before handing the buffer to the caller for the
            // other columns.
            std::vector<const char*> names { "id" };
            names.insert (names.end(), tree.columns.begin(), tree.columns.end());
            made[(std::size_t) t] = std::make_unique<RowsInsert> (tree.name, std::move (names));
        }
        return made;
    }();
    return *inserts[table];
}

/** The largest row id of the table, 0 when it is empty. */
bool largestId (TonvikDatabase& database, TreeRows::Table table, std::int64_t& id, juce::String& error)
{
    // Built on first use and kept for the life of the program, so the c_str() handed to the
    // statement stays valid.
    static const auto texts = []
    {
        std::array<std::string, TreeRows::tableCount> made;
        for (int t = 0; t < TreeRows::tableCount; ++t)
            made[(std::size_t) t] = std::string ("SELECT max (rowid) FROM ") + tableOf ((TreeRows::Table) t).name;
        return made;
    }();
    TonvikDatabase::Statement largest (database, texts[table].c_str());
    if (largest.stmt == nullptr)
    {
        error = database.lastError;
        return false;
    }
    const int rc = sqlite3_step (largest.stmt);
    if (rc != SQLITE_ROW)
    {
        error = juce::String ("Zeilennummer nicht lesbar: ") + sqlite3_errstr (rc);
        return false;
    }
    // max() without grouping yields one row even for an empty table. Its value is then NULL, which
    // SQLite reads as 0, so the first id handed out is 1.
    id = sqlite3_column_int64 (largest.stmt, 0);
    return true;
}
} // namespace

const std::vector<const char*>& TreeRows::columns (Table table)
{
    return tableOf (table).columns;
}

RowBuffer* TreeRows::add (TonvikDatabase& database, Table table, std::int64_t& id, juce::String& error)
{
    // With 41 as the largest stored id, the next calls give 42 and 43 without asking the database
    // again. The flag is set only after a successful read, so a failed one is tried again at the
    // next call.
    if (! idsKnown[table])
    {
        if (! largestId (database, table, lastIds[table], error))
            return nullptr;
        idsKnown[table] = true;
    }
    // At the largest id SQLite would pick one at random; the group then fails and each project
    // is written alone, where SQLite picks it.
    if (lastIds[table] == std::numeric_limits<std::int64_t>::max())
    {
        error = "Zeilennummern erschoepft";
        return nullptr;
    }
    // Counting up uses the id whether or not the row is ever written.
    id = ++lastIds[table];
    return &rows[table].integer (id);
}

bool TreeRows::empty() const noexcept
{
    for (const auto& table : rows)
        if (! table.empty())
            return false;
    return true;
}

void TreeRows::clear() noexcept
{
    paths.clear();
    checksums.clear();
    for (auto& table : rows)
        table.clear();
    // Ids learned in one transaction must not carry over, since the tables may have changed by the
    // next; the next add of each table reads its largest id anew.
    forgetIds();
    lastIds.fill (0);
}

std::size_t TreeRows::heldBytes() const noexcept
{
    std::size_t held = 0;
    for (const auto& table : rows)
        held += table.heldBytes();
    return held;
}

juce::String TreeRows::writeAndClear (TonvikDatabase& database)
{
    // The lookup sets go first, whatever the outcome: after this call no row is kept, so no lookup
    // needs to trigger a write.
    paths.clear();
    checksums.clear();
    juce::String error;
    // Enum order puts referenced tables first: projects before tracks, clips and samples before
    // the contents that name them.
    for (int t = 0; t < tableCount; ++t)
    {
        auto& kept = rows[(std::size_t) t];
        // The first error stops further writing but not the loop. The remaining buffers are still
        // cleared, so rows of a failed group cannot slip into the next one.
        if (error.isEmpty() && ! kept.empty())
            error = kept.writeAndClear (database, insertOf ((Table) t));
        kept.clear();
    }
    return error;
}
