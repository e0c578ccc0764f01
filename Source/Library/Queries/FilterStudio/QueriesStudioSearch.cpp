/*
 * Answers typed searches over projects, clips, tracks and samples, and builds the list of items
 * that samples belong to. fillProjectSearch creates two tables in SQLite's temp schema and
 * searchProjects reads them, so a fill must come first on the same connection, and again once
 * names have changed. searchNames has no such step, as it reads the stored search tables. Both
 * searches send their text through matchFor, which picks the index and the string to bind, so they
 * treat a text alike. loadSearchClips takes no text: it lists clips and instrument uses, and maps
 * each sample row to their item ids.
 */
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"

#include "Library/Database/FoldedTrigramTokenizer.h"
#include "Library/Database/IndexHints.h"
#include "Library/Queries/Queries.h"
#include "Library/Queries/QueriesOccurrenceSql.h"
#include "Library/Queries/FilterStudio/ClipPositions.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/QueryRows.h"
#include "Library/Database/StatementBind.h"

#include <sqlite3.h>

#include <cstdint>


namespace TonvikStudioQueries
{
const tonvik::CalcRun audioHeaderCalc { "audio-header", 4 };

namespace
{
    // loadSearchClips reads these columns by position: row id, project, track, sample. The left
    // join keeps projects that have no user_project_data row, whose removed_at then reads as NULL.
    const char* const instrumentItemsSql = R"sql(SELECT i.id, i.project_id, COALESCE (i.track_id, 0), i.sample_id
FROM instrument_samples i
JOIN projects p ON p.id=i.project_id
LEFT JOIN user_project_data u ON u.project_uid=p.uid
WHERE u.removed_at IS NULL)sql";

    struct ProjectTable
    {
        const char* name;
        const char* tokenizer;
    };

    // Trigrams are cut from names folded like the words (case and accents), by our own
    // tokenizer, as the bundled trigram tokenizer folds no accents.
    const ProjectTable projectTables[] = {
        { "studio_projects", "unicode61 remove_diacritics 2" },
        { "studio_projects_inner", FoldedTrigramTokenizer::name },
    };

    /** The user's text as one phrase for the word-part index: in double quotes, each double
        quote inside doubled, no prefix star. */
    juce::String phraseOf (const juce::String& text)
    {
        // Inside the quotes FTS5 reads operators such as AND, * or - as plain text. For example
        // a"b c becomes "a""b c"; without the doubling the inner quote would end the phrase and
        // the rest would be parsed as query syntax.
        return "\"" + text.replace ("\"", "\"\"") + "\"";
    }

    enum class Index
    {
        /** The text holds nothing to look for. */
        none,
        /** The word index, for a short text with a letter or digit: words that begin with it. */
        words,
        /** The trigram index, for three characters or more of any kind. */
        wordParts,
        /** A short text of symbols only (an emoji), which neither index can split into a
            token: the stored texts are read for it as they are. */
        plainText
    };

    /** The index that answers the text and what it is given. */
    std::pair<juce::String, Index> matchFor (const juce::String& text)
    {
        if (text.isEmpty())
            return { {}, Index::none };
        // The length is tested before the content, so three symbols still go to the trigram index.
        // Spaces count, as the text is not trimmed here. A phrase below three characters holds no
        // trigram, so "kic" goes this way while "ki" goes on to the word index.
        if (text.length() >= 3)
            return { phraseOf (text), Index::wordParts };
        if (const auto words = TonvikQueries::matchExpression (text); words.isNotEmpty())
            return { words, Index::words };
        return { text, Index::plainText };
    }

    // The table name and tokenizer are joined into the SQL because SQLite binds only values; both
    // come from projectTables. An error leaves the table missing or partly filled. The project id
    // serves as rowid, so a search gives ids without a join, and a project listed twice in `names`
    // makes the insert fail.
    juce::String fillTable (TonvikDatabase& database, const ProjectTable& table, const std::vector<ProjectName>& names)
    {
        const auto name = juce::String ("temp.") + table.name;
        if (! database.execute ("DROP TABLE IF EXISTS " + name))
            return database.lastError;
        if (! database.execute ("CREATE VIRTUAL TABLE " + name + " USING fts5 (name, file, artist, genre, comment, folder, tokenize = '"
                                + table.tokenizer + "')"))
            return database.lastError;

        TonvikDatabase::Statement insert (database, "INSERT INTO " + name
                                                        + " (rowid,name,file,artist,genre,comment,folder) VALUES (?,?,?,?,?,?,?)");
        auto* stmt = insert.stmt;
        if (stmt == nullptr)
            return database.lastError;

        for (const auto& project : names)
        {
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            insert.reset();
            sqlite3_bind_int64 (stmt, 1, project.projectId);
            StatementBind::text (stmt, 2, project.name);
            StatementBind::text (stmt, 3, project.fileStem);
            StatementBind::text (stmt, 4, project.artist);
            StatementBind::text (stmt, 5, project.genre);
            StatementBind::text (stmt, 6, project.comment);
            StatementBind::text (stmt, 7, project.folderName);
            // An INSERT gives no rows, so SQLITE_DONE is its one successful result.
            if (sqlite3_step (stmt) != SQLITE_DONE)
                return TonvikRead::stepError (stmt);
        }
        return {};
    }
} // namespace

juce::String loadSearchClips (TonvikDatabase& database, const std::vector<ClipRow>& clips, std::vector<SearchClip>& items,
                              ItemsBySample& itemsBySample)
{
    items.clear();
    itemsBySample.clear();

    // The clips of projects that are not removed, as loadClips read them: the clips table is
    // the largest of the snapshot and is walked once.
    items.reserve (clips.size());
    for (const auto& clip : clips)
        items.push_back ({ clip.clipId, clip.projectId, clip.trackId });

    // Used only to test whether a clip is in the caller's list; the position itself does not
    // matter here.
    const ClipPositions listedClips (clips);

    // A clip inside another is replaced by its outer clip, any other keeps its own id through
    // COALESCE. If clip 7 lies in clip 3 and both use sample 9, the two rows become (9, 3) and
    // DISTINCT leaves one, so item 3 appears once under sample 9. INDEXED BY makes the preparation
    // fail when the named index is missing or cannot be used, instead of choosing another plan.
    const auto samplesSql = juce::String (TonvikQueries::innerAudioOuterSql())
                            + " SELECT DISTINCT x.sample_id, COALESCE (io.outer_id, x.clip_id) FROM contents x INDEXED BY "
                            + IndexHints::contentsBySample
                            + " LEFT JOIN inner_outer io ON io.clip_id=x.clip_id WHERE x.sample_id IS NOT NULL";
    const auto error = QueryRows::eachRowOfQuery (database, samplesSql, [&] (sqlite3_stmt* stmt)
    {
        const auto clipId = sqlite3_column_int64 (stmt, 1);
        // The query itself does not leave out removed projects. This test does it through the
        // list, so the map gets no clip id that is missing from `items`.
        if (listedClips.of (clipId) != ClipPositions::none)
            itemsBySample[sqlite3_column_int64 (stmt, 0)].push_back (clipId);
    });
    // `items` already holds the clips here, so an error leaves partial output behind.
    if (error.isNotEmpty())
        return error;

    return QueryRows::eachRowOfQuery (database, instrumentItemsSql, [&] (sqlite3_stmt* stmt)
    {
        // Clips and instrument uses are numbered by separate tables and share one id space here.
        // The base keeps instrument row 5 from being taken for clip 5; the row id comes back by
        // subtracting it.
        const auto itemId = sqlite3_column_int64 (stmt, 0) + instrumentItemBase;
        items.push_back ({ itemId, sqlite3_column_int64 (stmt, 1), sqlite3_column_int64 (stmt, 2) });
        itemsBySample[sqlite3_column_int64 (stmt, 3)].push_back (itemId);
    });
}

// The names are read in full before any table is dropped, so a failed read leaves the earlier
// tables searchable.
juce::String loadProjectSearch (TonvikDatabase& database)
{
    std::vector<ProjectName> names;
    if (auto error = loadProjectNames (database, names, true); error.isNotEmpty())
        return error;
    return fillProjectSearch (database, names);
}

juce::String fillProjectSearch (TonvikDatabase& database, const std::vector<ProjectName>& names)
{
    // Both tables get the same names and rowids, so searchProjects may ask either one. The first
    // error ends the loop and leaves a later table as it was.
    for (const auto& table : projectTables)
        if (auto error = fillTable (database, table, names); error.isNotEmpty())
            return error;
    return {};
}

juce::String searchProjects (TonvikDatabase& database, const juce::String& text, std::vector<std::int64_t>& projectIds)
{
    projectIds.clear();
    const auto [match, index] = matchFor (text);
    if (index == Index::none)
        return {};

    juce::String sql;
    // instr compares the characters exactly, with no folding of case or accents, and walks every
    // row. The word table serves as the source because it stores the texts unchanged. ?1 stands
    // six times but is one parameter, bound once.
    if (index == Index::plainText)
        sql = "SELECT rowid FROM temp.studio_projects WHERE instr (name, ?1) > 0 OR instr (file, ?1) > 0 OR instr (artist, ?1) > 0"
              " OR instr (genre, ?1) > 0 OR instr (comment, ?1) > 0 OR instr (folder, ?1) > 0";
    else
    {
        // MATCH against the table's own name searches all six columns, so a hit in the comment or
        // folder counts like one in the name.
        const juce::String table = index == Index::wordParts ? "studio_projects_inner" : "studio_projects";
        sql = "SELECT rowid FROM temp." + table + " WHERE " + table + " MATCH ?1";
    }
    TonvikDatabase::Statement statement (database, sql);
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    StatementBind::text (stmt, 1, match);
    return QueryHelpers::eachRow (stmt, [&] { projectIds.push_back (sqlite3_column_int64 (stmt, 0)); });
}

juce::String searchNames (TonvikDatabase& database, const juce::String& text, NameHits& hits)
{
    hits = NameHits();
    const auto [match, index] = matchFor (text);
    if (index == Index::none)
        return {};

    const juce::String fts = index == Index::wordParts ? "search_fts_inner" : "search_fts";
    // A full-text rowid is the id of its search_documents row, which tells the kind and the
    // project. Without an index the documents are scanned directly and the join falls away.
    const juce::String from = index == Index::plainText ? " FROM search_documents d" : " FROM " + fts + " f JOIN search_documents d ON d.id=f.rowid";
    // The left side is FTS5's hidden column named after the table, so it stays valid although the
    // table has the alias f.
    const juce::String matching = index == Index::plainText ? "instr (d.name, ?1) > 0" : fts + " MATCH ?1";
    TonvikDatabase::Statement statement (database, "SELECT d.kind, d.ref_id" + from
                                                       + " JOIN projects p ON p.id=d.project_id"
                                                         " LEFT JOIN user_project_data u ON u.project_uid=p.uid"
                                                         " WHERE "
                                                       + matching + " AND u.removed_at IS NULL");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    StatementBind::text (stmt, 1, match);
    return QueryHelpers::eachRow (stmt, [&]
    {
        // ref_id is a row id whose meaning depends on the kind, hence the separate lists. Rows of
        // a kind not named here are passed over.
        const auto kind = QueryHelpers::bytes (stmt, 0);
        const auto id = sqlite3_column_int64 (stmt, 1);
        if (kind == "clip")
            hits.clipIds.push_back (id);
        else if (kind == "track")
            hits.trackIds.push_back (id);
        else if (kind == "sample")
            hits.sampleIds.push_back (id);
    });
}
} // namespace TonvikStudioQueries
