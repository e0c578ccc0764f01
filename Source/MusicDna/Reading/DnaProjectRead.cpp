/*
 * Reads the stored projects with their user data and analysis, plus the first import and the
 * import folder paths. For the projects, a clip-to-project map is loaded first; note counts and
 * then used ticks are summed through it in memory, tracks are counted, and the final query creates
 * the records and looks these totals up by project id. Notes must precede ticks, since the clips
 * found to hold notes decide which ticks count. readInOneState supplies the transaction that lets
 * several statements see the same state of the library.
 */
#include "MusicDna/Reading/DnaProjectRead.h"

#include "Core/Bytes/NumberText.h"
#include "Library/Database/QueryHelpers.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace
{
/** The clip sums of one project while they are read. */
struct Sum
{
    std::int64_t total = 0;
    // A clip of the project has no stored value, so the total is unknown rather than smaller.
    bool incomplete = false;
};

using ClipOwners = std::unordered_map<std::int64_t, std::int64_t>;
using Sums = std::unordered_map<std::int64_t, Sum>;
using ClipSet = std::unordered_set<std::int64_t>;

template <typename OnRow>
juce::String eachRowOfSql (TonvikDatabase& database, const char* sql, OnRow&& onRow)
{
    TonvikDatabase::Statement statement (database, sql);
    auto* const stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&] { onRow (stmt); });
}

juce::String readClipOwners (TonvikDatabase& database, ClipOwners& owners)
{
    // INDEXED BY makes SQLite refuse the statement when the named index is missing, so renaming or
    // dropping idx_clips_project turns into a read error.
    return eachRowOfSql (database, "SELECT id,project_id FROM clips INDEXED BY idx_clips_project", [&] (sqlite3_stmt* stmt)
    {
        owners.emplace (sqlite3_column_int64 (stmt, 0), sqlite3_column_int64 (stmt, 1));
    });
}

/** Adds each clip's value to its owner's sum. The clip sums are formed here rather than joined
    per project in SQL, so that each statement only scans one index. */
juce::String readSums (TonvikDatabase& database, const char* sql, const ClipOwners& owners, Sums& sums,
                       const ClipSet* onlyClips, ClipSet* clipsWithValue)
{
    return eachRowOfSql (database, sql, [&] (sqlite3_stmt* stmt)
    {
        const auto clip = sqlite3_column_int64 (stmt, 0);
        const auto owner = owners.find (clip);
        // Rows of clips without a known owner are dropped, and with onlyClips those outside the
        // set too, before a NULL can mark the sum incomplete.
        if (owner == owners.end() || (onlyClips != nullptr && ! onlyClips->contains (clip)))
            return;
        auto& sum = sums[owner->second];
        if (sqlite3_column_type (stmt, 1) == SQLITE_NULL)
        {
            sum.incomplete = true;
            return;
        }
        const auto value = sqlite3_column_int64 (stmt, 1);
        sum.total += value;
        if (value > 0 && clipsWithValue != nullptr)
            clipsWithValue->insert (clip);
    });
}

std::optional<std::int64_t> sumOf (const Sums& sums, std::int64_t project)
{
    const auto found = sums.find (project);
    // No entry means that no clip contributed, which is a known 0; a total with a NULL in it is
    // none.
    if (found == sums.end())
        return 0;
    if (found->second.incomplete)
        return std::nullopt;
    return found->second.total;
}

std::string_view withoutLeadingZeros (std::string_view digits)
{
    const auto first = digits.find_first_not_of ('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr (first);
}
} // namespace

std::string dnaTimeSignature (std::string_view numerator, std::string_view denominator)
{
    // Compared as digit texts, so that no length of digits can overflow a number.
    if (! tonvik::allDigits (numerator) || ! tonvik::allDigits (denominator))
        return {};
    // "04" and "4" become the same text "4", while "0" or "00" becomes empty and is rejected as no
    // time signature.
    const auto top = withoutLeadingZeros (numerator);
    const auto bottom = withoutLeadingZeros (denominator);
    if (top.empty() || bottom.empty())
        return {};
    std::string text;
    text.reserve (top.size() + 1 + bottom.size());
    return text.append (top).append ("/").append (bottom);
}

juce::String readDnaProjectRows (TonvikDatabase& database, std::vector<DnaProject>& projects,
                                 const std::function<bool()>& cancel)
{
    projects.clear();

    ClipOwners owners;
    if (auto error = readClipOwners (database, owners); error.isNotEmpty())
        return error;
    if (cancel())
        return {};

    Sums notes, ticks;
    ClipSet clipsWithNotes;
    if (auto error = readSums (database, "SELECT clip_id,note_count FROM clip_analysis INDEXED BY idx_clip_analysis_note_count",
                               owners, notes, nullptr, &clipsWithNotes);
        error.isNotEmpty())
        return error;
    if (cancel())
        return {};

    // Restricting the ticks to clips with notes keeps an empty clip from spoiling the sum: clips
    // with 12 and 0 notes and ticks of 960 and NULL give 960, not an unknown total.
    if (auto error = readSums (database, "SELECT clip_id,used_ticks FROM clip_analysis INDEXED BY idx_clip_analysis_used_ticks",
                               owners, ticks, &clipsWithNotes, nullptr);
        error.isNotEmpty())
        return error;
    // Neither container is needed any more; emptying them frees their entries before the project
    // records are built.
    owners = {};
    clipsWithNotes = {};
    if (cancel())
        return {};

    std::unordered_map<std::int64_t, std::int64_t> trackCounts;
    // A track with both notes and audio counts once here. Projects without a match have no row and
    // keep the default track count of the record.
    if (auto error = eachRowOfSql (database,
                                   "SELECT project_id,COUNT(*) FROM tracks WHERE content_type LIKE '%notes%' "
                                   "OR content_type LIKE '%audio%' GROUP BY project_id",
                                   [&] (sqlite3_stmt* stmt)
                                   { trackCounts[sqlite3_column_int64 (stmt, 0)] = sqlite3_column_int64 (stmt, 1); });
        error.isNotEmpty())
        return error;
    if (cancel())
        return {};

    using QueryHelpers::bytes;
    // Projects without a user data row stay in, because the missing removed_at reads as NULL.
    // Excluded projects stay in as well, only marked, so that readDnaLibrary can count them before
    // removing them. The callback reads columns by position, so the SELECT list and the numbers
    // below must change together.
    return eachRowOfSql (
        database,
        "SELECT p.id,p.path,p.source_format,p.source_modified,p.tempo,a.song_key, a.date_in_file,u.user_year,u.dna_excluded,"
        "p.uid,u.favorite, p.time_sig_num,p.time_sig_den,p.time_sig_automated FROM projects p "
        "LEFT JOIN user_project_data u ON u.project_uid=p.uid LEFT JOIN project_analysis a ON a.project_id=p.id "
        "WHERE u.removed_at IS NULL ORDER BY p.id",
        [&] (sqlite3_stmt* stmt)
        {
            auto& project = projects.emplace_back();
            project.id = sqlite3_column_int64 (stmt, 0);
            project.path = bytes (stmt, 1);
            project.sourceFormat = bytes (stmt, 2);
            project.sourceModified = sqlite3_column_int64 (stmt, 3);
            if (const auto found = trackCounts.find (project.id); found != trackCounts.end())
                project.trackCount = found->second;
            project.noteCount = sumOf (notes, project.id);
            project.usedTicks = sumOf (ticks, project.id);
            project.tempo = tonvik::readFiniteDouble (bytes (stmt, 4));
            if (! TonvikRead::isNull (stmt, 5))
                project.songKey = bytes (stmt, 5);
            if (! TonvikRead::isNull (stmt, 6))
                project.dateInFile = sqlite3_column_int64 (stmt, 6);
            if (! TonvikRead::isNull (stmt, 7))
                project.userYear = sqlite3_column_int (stmt, 7);
            project.dnaExcluded = sqlite3_column_int64 (stmt, 8) == 1;
            project.uid = bytes (stmt, 9);
            project.favorite = sqlite3_column_int64 (stmt, 10) == 1;
            project.timeSignature = dnaTimeSignature (bytes (stmt, 11), bytes (stmt, 12));
            project.timeSignatureAutomated = sqlite3_column_int64 (stmt, 13) == 1;
        });
}

juce::String readDnaProjects (TonvikDatabase& database, std::vector<DnaProject>& projects,
                              const std::function<bool()>& cancel)
{
    // readDnaLibrary calls readDnaProjectRows directly instead, since it already holds a
    // transaction and SQLite does not nest BEGIN.
    return readInOneState (database, [&] { return readDnaProjectRows (database, projects, cancel); });
}

juce::String readInOneState (TonvikDatabase& database, const std::function<juce::String()>& work)
{
    if (! database.execute ("BEGIN"))
        return database.lastError;

    const auto result = work();
    // The commit is tried even when work failed or was cancelled, and its own error is reported
    // only when both attempts fail and work had none.
    if (database.execute ("COMMIT"))
        return result;
    // A read transaction that is not closed would pin the write-ahead log.
    if (database.execute ("COMMIT") || result.isNotEmpty())
        return result;
    return database.lastError;
}

juce::String readFirstImport (TonvikDatabase& database, std::optional<std::int64_t>& firstImport)
{
    firstImport.reset();
    return eachRowOfSql (database, "SELECT MIN(added_at) FROM import_folders", [&] (sqlite3_stmt* stmt)
    {
        // MIN over an empty table still gives one row, holding NULL, so firstImport then stays
        // empty.
        if (! TonvikRead::isNull (stmt, 0))
            firstImport = sqlite3_column_int64 (stmt, 0);
    });
}

juce::String readImportFolderPaths (TonvikDatabase& database, std::vector<std::string>& paths)
{
    paths.clear();
    return eachRowOfSql (database, "SELECT path FROM import_folders ORDER BY path",
                         [&] (sqlite3_stmt* stmt) { paths.push_back (QueryHelpers::bytes (stmt, 0)); });
}
