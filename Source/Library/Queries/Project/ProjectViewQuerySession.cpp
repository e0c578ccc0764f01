/*
 * Loads the session grid in three steps: the scenes, the cells, then the stored notes of each
 * cell. The cells statement joins clip, track, analysis and sample data, and readCell picks the
 * columns by number, so the two have to change together. Notes come last because loadPatternNotes
 * decides by the usedNotes that readCell has filled in.
 */
#include "Library/Queries/Project/ProjectViewQuerySession.h"

#include "Library/Queries/Project/ProjectViewQueryClips.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Queries/Arrangement/UsedExpressionsRead.h"

#include <string>

namespace TonvikQueries
{
namespace
{
    SessionCellRow readCell (sqlite3_stmt* stmt)
    {
        SessionCellRow cell;
        cell.sceneId = QueryHelpers::int64 (stmt, 0);
        cell.trackId = QueryHelpers::int64 (stmt, 1);
        cell.trackName = TonvikRead::text (stmt, 2);
        cell.trackDawId = QueryHelpers::bytes (stmt, 3);
        cell.trackColor = TonvikRead::text (stmt, 4);
        cell.name = TonvikRead::text (stmt, 5);
        cell.color = TonvikRead::text (stmt, 6);
        cell.clipId = QueryHelpers::int64 (stmt, 7);
        cell.usedTicks = QueryHelpers::storedInt64 (stmt, 8, 9, "");
        cell.usedNotes = readUsedNotes (stmt, 10, 11);
        // Columns 12 and 13 come from oneSampleColumnsSql, which must keep yielding exactly two
        // columns or the indices after it shift.
        cell.sampleId = QueryHelpers::int64 (stmt, 12);
        cell.audioReason = QueryHelpers::bytes (stmt, 13);
        cell.sampleMissing = sqlite3_column_int (stmt, 14) != 0;
        // Takes the cell's usedNotes as input, so those must be read first.
        cell.usedExpressions = readUsedExpressions (stmt, 15, 16, cell.usedNotes);
        cell.trackPosition = QueryHelpers::int64 (stmt, 17);
        // A NULL reads as 0, so a track whose project did not say counts as not muted.
        cell.trackMuted = sqlite3_column_int (stmt, 18) != 0;
        cell.enable = TonvikRead::text (stmt, 19);
        return cell;
    }
} // namespace

const char* projectViewScenesSql()
{
    return "SELECT id, position, name FROM scenes WHERE project_id = ?1 ORDER BY position, id";
}

const char* projectViewSessionCellsSql()
{
    // Static, so the text is built once and the returned pointer stays valid. The inner join on
    // tracks leaves out scene clips without a track, while the left joins keep clips without an
    // analysis row or audio.
    static const std::string text = std::string (QueryHelpers::clipTreeAudioBelowSql) + R"sql(
SELECT c.scene_id, c.track_id, t.name, t.daw_id, t.color, c.name, c.color, c.id,
       ca.used_ticks, ca.used_reason, ca.used_notes, ca.used_notes_reason,
       )sql" + QueryHelpers::oneSampleColumnsSql + R"sql(,
       EXISTS (SELECT 1 FROM missing_sample_uses mu WHERE mu.clip_id = c.id),
       ca.used_expressions, ca.used_expressions_reason, t.position, t.muted, c.enable
FROM clips c
JOIN tracks t ON t.id = c.track_id
LEFT JOIN clip_analysis ca ON ca.clip_id = c.id
LEFT JOIN audio_below ab ON ab.root_id = c.id
WHERE c.project_id = ?1 AND c.placement = 'scene' AND c.scene_id IS NOT NULL
ORDER BY t.position, t.id, c.scene_id, c.id)sql";
    return text.c_str();
}

juce::String runSession (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit)
{
    auto error = QueryHelpers::eachRowOf (database, projectViewScenesSql(), projectId, [&] (sqlite3_stmt* stmt)
    { rows.scenes.push_back ({ QueryHelpers::int64 (stmt, 0), QueryHelpers::int64 (stmt, 1), TonvikRead::text (stmt, 2) }); });
    // Runs only when the scenes were read, so the first error is the one returned.
    if (error.isEmpty())
        error = QueryHelpers::eachRowOf (database, projectViewSessionCellsSql(), projectId,
                                         [&] (sqlite3_stmt* stmt) { rows.sessionCells.push_back (readCell (stmt)); });
    if (error.isNotEmpty())
        return error;

    // A stop partway leaves scenes and cells in place, and the cells not yet reached keep their
    // initial reason "nicht geladen".
    for (auto& cell : rows.sessionCells)
    {
        // Asked between patterns: their statements are short enough to end before the engine asks.
        if (database.stopAsked())
            return TonvikDatabase::stoppedText;
        cell.patternNotes = loadPatternNotes (database, cell.clipId, cell.usedNotes, noteLimit);
    }
    return {};
}
} // namespace TonvikQueries
