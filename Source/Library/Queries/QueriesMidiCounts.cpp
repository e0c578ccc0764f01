/*
 * Counts MIDI clips per project in a single SQL statement. The statement starts from the clips
 * that hold notes, climbs from each inner clip to its parent until it reaches an outer clip, and
 * counts the outer clips by project. An outer clip with several note-holding clips inside it
 * therefore counts once. The public function runs the statement and turns each row into one map
 * entry.
 */
#include "Library/Queries/QueriesMidiCounts.h"

#include "Library/Database/IndexHints.h"
#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

namespace TonvikMidiCountQueries
{
namespace
{
    // UNION drops rows already reached, so a parent shared by several inner clips is climbed once.
    // Example: outer clips with fingerprints A, A, B and none give 2 + 1 = 3 in a project recorded
    // at version 1; without that record the first term is 0 and the same clips give 4.
    juce::String midiCountsSql()
    {
        // The kind test keeps audio whose sample was never resolved from counting as notes.
        return juce::String ("WITH RECURSIVE notes_clip (clip_id) AS (\n"
                             "    SELECT co.clip_id FROM contents co INDEXED BY ") + IndexHints::contentsByClipAndPosition
               + "\n    WHERE co.rowid IN (SELECT ci.rowid FROM contents ci INDEXED BY " + IndexHints::contentsBySample
               + " WHERE ci.sample_id IS NULL) AND co.kind = 'notes'),\n"
                 R"sql(up (project_id, id, placement, parent) AS (
    SELECT c.project_id, c.id, c.placement, c.parent_clip_id FROM notes_clip n JOIN clips c ON c.id = n.clip_id
    UNION
    SELECT c.project_id, c.id, c.placement, c.parent_clip_id FROM up JOIN clips c ON c.id = up.parent
    WHERE up.placement = 'inner'),
midi (project_id, outer_id) AS (
    SELECT DISTINCT project_id, id FROM up WHERE placement <> 'inner')
SELECT m.project_id,
       COUNT (DISTINCT CASE WHEN pc.project_id IS NOT NULL THEN ca.fingerprint END)
       + SUM (CASE WHEN pc.project_id IS NULL OR ca.fingerprint IS NULL THEN 1 ELSE 0 END)
FROM midi m
LEFT JOIN clip_analysis ca ON ca.clip_id = m.outer_id
LEFT JOIN project_calcs pc ON pc.project_id = m.project_id AND pc.calc_name = 'fingerabdruck' AND pc.calc_version = 1
WHERE ca.note_count IS NULL OR ca.note_count > 0
GROUP BY m.project_id)sql";
    }
} // namespace

juce::String loadMidiClipCounts (TonvikDatabase& database, std::map<std::int64_t, std::int32_t>& counts)
{
    counts.clear();

    TonvikDatabase::Statement statement (database, midiCountsSql());
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    // Entries stored before a failing row stay in counts, since nothing clears them afterwards.
    return QueryHelpers::eachRow (stmt, [&] { counts[sqlite3_column_int64 (stmt, 0)] = sqlite3_column_int (stmt, 1); });
}
} // namespace TonvikMidiCountQueries
