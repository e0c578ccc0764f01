/*
 * Builds the library's sample records in three passes over one connection. The first notes, for
 * each project, which calculations are stored at their current version. The second runs one
 * grouped statement that folds the uses of a sample key into a single row and turns it into a
 * record, using the first pass to decide between a stored value and a reason. The third attaches
 * labels by looking up the samples row chosen in the second, so the order of the passes is fixed.
 * An error ends the load at once, and records already built stay in the output without the later
 * passes' data.
 */
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Database/IndexHints.h"
#include "Library/Queries/QueriesOccurrenceSql.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Samples/SampleFeatureIndex.h"

#include <sqlite3.h>

#include <unordered_set>

namespace TonvikStudioQueries
{
namespace
{
    using QueryHelpers::bytes;
    using CalcNames = std::unordered_set<std::string>;

    // Uses of every key counted in SQL, once for the whole library; the walk starts from the
    // contents that have a sample, the only ones that count.
    const std::string groupedUsesSql = R"sql(,
used_samples (clip_id, use_id, sample_id, project_id, sample_key) AS (
    SELECT COALESCE (io.outer_id, c.id), NULL, s.id, s.project_id, s.sample_key
    FROM contents x INDEXED BY )sql" + std::string (IndexHints::contentsBySample) + R"sql(
    CROSS JOIN samples s ON s.id=x.sample_id
    CROSS JOIN clips c ON c.id=x.clip_id
    LEFT JOIN inner_outer io ON io.clip_id=c.id
    JOIN projects p ON p.id=s.project_id
    LEFT JOIN user_project_data u ON u.project_uid=p.uid
    WHERE x.sample_id IS NOT NULL AND (c.placement<>'inner' OR io.outer_id IS NOT NULL) AND u.removed_at IS NULL),
used_all (clip_id, use_id, sample_id, project_id, sample_key) AS (
    SELECT clip_id, use_id, sample_id, project_id, sample_key FROM used_samples
    UNION ALL
    SELECT NULL, i.id, s.id, s.project_id, s.sample_key
    FROM instrument_samples i
    JOIN samples s ON s.id=i.sample_id
    JOIN projects p ON p.id=i.project_id
    LEFT JOIN user_project_data u ON u.project_uid=p.uid
    WHERE u.removed_at IS NULL),
grouped AS (
    SELECT sample_key, MIN (sample_id) AS first_id, COUNT (use_id) AS instrument_count,
           COUNT (DISTINCT clip_id) AS clip_count, COUNT (DISTINCT project_id) AS project_count,
           GROUP_CONCAT (DISTINCT project_id) AS project_ids
    FROM used_all GROUP BY sample_key)
SELECT s.id, s.project_id, s.sample_key, p.uid, p.path, s.path, COALESCE (s.external, ''), s.file_name,
       sa.header_duration_seconds, sa.tempo_from_name, sa.key_from_name, COALESCE (sa.header_reason, ''),
       COALESCE (sa.tempo_from_name_reason, ''), COALESCE (sa.key_from_name_reason, ''), g.clip_count,
       g.project_count, g.project_ids, kf.key_fits, kf.reason, g.instrument_count, s.archive
FROM grouped g
JOIN samples s ON s.id=g.first_id
JOIN projects p ON p.id=s.project_id
LEFT JOIN sample_analysis sa ON sa.sample_id=s.id
LEFT JOIN sample_key_fits kf ON kf.sample_key=g.sample_key AND kf.calc_version=)sql";

    /** The calculations each project records at the version this program computes now. */
    juce::String loadCurrentCalcs (TonvikDatabase& database, std::unordered_map<std::int64_t, CalcNames>& current)
    {
        // A project's entry counts only when its stored version equals the one in this map. If the
        // code has version 3, a stored 2 and a stored 4 both leave the calculation out.
        std::unordered_map<std::string, std::int32_t> versions;
        for (const auto& calc : tonvik::calcsInCode())
            versions[calc.name] = calc.version;
        // Set after the loop, so this version wins should the list above hold the same name.
        versions[audioHeaderCalc.name] = audioHeaderCalc.version;

        // Only the calculations behind the record's values matter.
        TonvikDatabase::Statement statement (database, "SELECT project_id, calc_name, calc_version FROM project_calcs WHERE calc_name IN "
                                                       "('audio-header', 'tempo-aus-dateiname', 'tonart-aus-dateiname', 'sample-typ')");
        auto* stmt = statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        return QueryHelpers::eachRow (stmt, [&]
        {
            auto name = bytes (stmt, 1);
            const auto version = versions.find (name);
            // Names the code does not know are passed over. A project without any match gets no
            // map entry at all, which the caller has to handle.
            if (version != versions.end() && version->second == sqlite3_column_int (stmt, 2))
                current[sqlite3_column_int64 (stmt, 0)].insert (std::move (name));
        });
    }

    // Splits the comma text made by GROUP_CONCAT, so "3,17" becomes 3 and 17. The ids keep the
    // order of the text, which the SQL does not sort.
    std::vector<std::int64_t> idsOf (const std::string& list)
    {
        std::vector<std::int64_t> ids;
        juce::StringArray pieces;
        pieces.addTokens (QueryHelpers::utf8 (list), ",", {});
        for (const auto& piece : pieces)
            if (piece.isNotEmpty())
                ids.push_back (piece.getLargeIntValue());
        return ids;
    }

    /** A stored value counts only when its project records the calculation that made it. */
    std::string reasonFor (const CalcNames& calcs, const char* calc, sqlite3_stmt* stmt, int reasonColumn,
                           const char* notRecorded)
    {
        // When the calculation is not recorded, the stored reason is ignored too, since it would
        // come from another version or from none. A recorded calculation may still give an empty
        // reason, because the SQL turns NULL reasons into ''.
        return calcs.contains (calc) ? bytes (stmt, reasonColumn) : std::string (notRecorded);
    }

    // The column numbers follow the final SELECT of groupedUsesSql, from 0 (s.id) to 20
    // (s.archive). A column inserted in the middle there shifts every later number here.
    AudioReference readReference (sqlite3_stmt* stmt, const CalcNames& calcs)
    {
        AudioReference ref;
        ref.sampleId = sqlite3_column_int64 (stmt, 0);
        ref.projectId = sqlite3_column_int64 (stmt, 1);
        ref.sampleKey = bytes (stmt, 2);
        ref.projectUid = bytes (stmt, 3);
        ref.holderPath = bytes (stmt, 4);
        ref.samplePath = bytes (stmt, 5);
        ref.external = bytes (stmt, 6);
        ref.fileName = bytes (stmt, 7);

        // Three outcomes: recorded with a value gives the value and its origin; recorded with NULL
        // gives the stored reason; not recorded gives the fixed text, even if the column holds a
        // number. The tempo below works the same way.
        if (calcs.contains (audioHeaderCalc.name) && ! TonvikRead::isNull (stmt, 8))
        {
            ref.durationSeconds = sqlite3_column_double (stmt, 8);
            ref.durationOrigin = tonvik::Origin::file;
        }
        else
        {
            ref.durationReason = reasonFor (calcs, audioHeaderCalc.name.c_str(), stmt, 11, "Rechenweg audio-header@4 nicht vermerkt");
        }

        if (calcs.contains ("tempo-aus-dateiname") && ! TonvikRead::isNull (stmt, 9))
        {
            ref.tempoFromName = sqlite3_column_double (stmt, 9);
            ref.tempoOrigin = tonvik::Origin::filename;
        }
        else
        {
            ref.tempoReason = reasonFor (calcs, "tempo-aus-dateiname", stmt, 12, "Rechenweg tempo-aus-dateiname@2 nicht vermerkt");
        }

        // The optional is filled first, so the one test below covers both an unrecorded
        // calculation and a recorded one that found no key.
        if (calcs.contains ("tonart-aus-dateiname"))
            ref.keyFromName = TonvikRead::text (stmt, 10);
        if (ref.keyFromName.has_value())
            ref.keyOrigin = tonvik::Origin::filename;
        else
            ref.keyReason = reasonFor (calcs, "tonart-aus-dateiname", stmt, 13, "Rechenweg tonart-aus-dateiname@2 nicht vermerkt");

        ref.clipCount = sqlite3_column_int64 (stmt, 14);
        ref.projectCount = sqlite3_column_int64 (stmt, 15);
        ref.projectIds = idsOf (bytes (stmt, 16));
        ref.keyFits = KeyFitsIndex::read (stmt, 17);
        ref.instrumentCount = sqlite3_column_int64 (stmt, 19);
        ref.sampleTypeCurrent = calcs.contains ("sample-typ");

        // For archive "/a/pack.zip" (11 characters) and stored path "/a/pack.zip/kick.wav", substr
        // (12) leaves "kick.wav". The length check keeps substr within the text, where a start
        // past the end would throw; a path no longer than the archive's stays whole.
        if (const auto archive = bytes (stmt, 20); ! archive.empty())
        {
            ref.holderPath = archive;
            // The stored path is the archive's path, one separator and the path inside it.
            if (ref.samplePath.size() > archive.size())
                ref.samplePath = ref.samplePath.substr (archive.size() + 1);
            ref.external.clear();
        }
        return ref;
    }
} // namespace

juce::String loadAudioReferences (TonvikDatabase& database, std::vector<AudioReference>& references)
{
    references.clear();

    std::unordered_map<std::int64_t, CalcNames> currentCalcs;
    if (auto error = loadCurrentCalcs (database, currentCalcs); error.isNotEmpty())
        return error;

    {
        // The grouped SQL starts with a comma because it continues the WITH list opened by the
        // first part, which supplies inner_outer. It ends in "kf.calc_version=", so the number
        // must follow directly. That condition belongs to the LEFT JOIN: a key without fits at
        // this version keeps its row, with NULL in the fit columns.
        const auto sql = juce::String (TonvikQueries::innerAudioOuterSql()) + juce::String (groupedUsesSql)
                         + juce::String (KeyFitsIndex::calcVersion) + "\nORDER BY s.sample_key";
        // Clip rows carry a NULL use_id and instrument rows a NULL clip_id, and COUNT skips NULL,
        // so one grouping yields both counts. A key used in outer clip 5, again in an inner clip
        // below 5, and by two instruments gives clip_count 1 and instrument_count 2.
        TonvikDatabase::Statement statement (database, sql);
        auto* stmt = statement.stmt;
        if (stmt == nullptr)
            return database.lastError;

        // Used for projects without a current calculation, so that their records carry the "nicht
        // vermerkt" reasons instead of stored values.
        static const CalcNames none;
        auto error = QueryHelpers::eachRow (stmt, [&]
        {
            const auto calcs = currentCalcs.find (sqlite3_column_int64 (stmt, 1));
            references.push_back (readReference (stmt, calcs != currentCalcs.end() ? calcs->second : none));
        });
        if (error.isNotEmpty())
            return error;
    }

    // Built once the vector has its final size and order, because it stores indices into it.
    std::unordered_map<std::int64_t, std::size_t> positions;
    for (std::size_t i = 0; i < references.size(); ++i)
        positions.emplace (references[i].sampleId, i);

    // The whole table is read and filtered in memory. Labels on another samples row with the same
    // key are dropped, as only the representative row's id is in the map.
    TonvikDatabase::Statement labels (database, "SELECT sample_id,label,source FROM sample_labels");
    auto* stmt = labels.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&]
    {
        if (const auto found = positions.find (sqlite3_column_int64 (stmt, 0)); found != positions.end())
            references[found->second].labels.emplace_back (bytes (stmt, 1), bytes (stmt, 2));
    });
}
} // namespace TonvikStudioQueries
