#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"

#include "Core/Analysis/Sound/SoundFeatureText.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Samples/SampleFeatureIndex.h"

#include <sqlite3.h>

namespace TonvikStudioQueries
{
juce::String loadSoundFeatures (TonvikDatabase& database, std::vector<SoundFeatureRow>& rows)
{
    rows.clear();

    // One row per key: the table holds one per key, and a key counts once however many
    // projects use it.
    TonvikDatabase::Statement statement (database, R"sql(SELECT sf.sample_key, sf.timbre, sf.image
FROM sample_sound_features sf
WHERE sf.timbre IS NOT NULL AND sf.calc_version = ?1
  AND EXISTS (SELECT 1 FROM samples s
              JOIN projects p ON p.id = s.project_id
              LEFT JOIN user_project_data u ON u.project_uid = p.uid
              WHERE s.sample_key = sf.sample_key AND u.removed_at IS NULL))sql");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    sqlite3_bind_int (stmt, 1, SoundFeatureIndex::calcVersion);

    return QueryHelpers::eachRow (stmt, [&]
    {
        SoundFeatureRow row;
        row.sampleKey = QueryHelpers::bytes (stmt, 0);
        if (! tonvik::decodeTimbre (QueryHelpers::bytes (stmt, 1), row.features))
            return;
        // A damaged image only costs the picture comparison, not the row.
        tonvik::decodeImage (QueryHelpers::bytes (stmt, 2), row.features);
        rows.push_back (std::move (row));
    });
}
} // namespace TonvikStudioQueries
