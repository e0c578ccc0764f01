/*
 * Searches the library database for tracks that play a given instrument and groups them by
 * project. One SQL statement does the matching, the note counts and the counts of equal devices;
 * querySoundSources binds its six parameters and turns each row into a track. The format tests
 * then drop projects whose source can't give the sound. Result columns are read by number, so the
 * SELECT list and the reading code must change together.
 */
#include "Plugins/ExportSounds/SoundSourceQuery.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <sqlite3.h>

namespace tonvik
{
namespace
{
// The instrument's devices: by plugin id, or by name and vendor where none was stored.
#define TONVIK_MATCHES(d) \
    d ".format = ?1 AND " d ".role = 'instrument' AND ((?2 <> '' AND " d ".plugin_id = ?2) OR (" d ".plugin_id = '' AND " d \
    ".name = ?3 AND " d ".vendor = ?4))"

// Yields one row for each matching device, so a track holding the instrument twice appears twice.
// note_clips starts at clips with notes and climbs from inner clips to their parents; UNION drops
// repeats, which also ends the recursion. outer_notes then sums only notes stored in the outer
// clips themselves, so a track whose notes all lie in inner clips counts 0. `s.slot IS d.slot`
// treats two NULL slots as equal, where `=` would match neither. A project without a
// user_project_data row passes the removed_at test because the join leaves NULL there.
const char* const soundSourcesSql =
    "WITH RECURSIVE plugin_projects(project_id) AS ("
    " SELECT DISTINCT d.project_id FROM project_devices d WHERE " TONVIK_MATCHES ("d") " AND (?6 = 0 OR d.project_id = ?6)),"
    // An outer clip counts when only its inner clips hold notes.
    " note_clips(id) AS ("
    " SELECT c.id FROM clips c JOIN contents n ON n.clip_id = c.id AND n.kind = 'notes'"
    " WHERE c.project_id IN (SELECT project_id FROM plugin_projects)"
    " UNION SELECT child.parent_clip_id FROM note_clips found JOIN clips child ON child.id = found.id"
    " WHERE child.placement = 'inner' AND child.parent_clip_id IS NOT NULL),"
    " own_notes(clip_id, notes) AS ("
    " SELECT n.clip_id, SUM(n.note_count_raw) FROM contents n WHERE n.kind = 'notes' AND n.clip_id IN (SELECT id FROM note_clips)"
    " GROUP BY n.clip_id),"
    " outer_notes(project_id, track_id, note_count, arrangement_note_count) AS ("
    " SELECT c.project_id, c.track_id, SUM(COALESCE(o.notes, 0)),"
    " SUM(CASE WHEN c.placement = 'arrangement' THEN COALESCE(o.notes, 0) ELSE 0 END)"
    " FROM note_clips nc JOIN clips c ON c.id = nc.id LEFT JOIN own_notes o ON o.clip_id = c.id"
    " WHERE c.placement <> 'inner' GROUP BY c.project_id, c.track_id)"
    " SELECT p.id, p.title, p.path, p.source_format, p.source_checksum,"
    " (SELECT COUNT(*) FROM project_devices a WHERE a.project_id = p.id),"
    " t.id, t.daw_id, d.slot, t.name, t.position, COALESCE(o.note_count, 0),"
    " (SELECT COUNT(*) FROM project_devices s WHERE s.project_id = d.project_id AND s.track_id = d.track_id AND s.slot IS d.slot"
    " AND " TONVIK_MATCHES ("s") "),"
    " u.display_name,"
    " (SELECT COUNT(*) FROM project_devices s WHERE s.project_id = d.project_id AND s.track_id = d.track_id"
    " AND " TONVIK_MATCHES ("s") "),"
    " COALESCE(o.arrangement_note_count, 0),"
    " CASE WHEN (p.tempo_automated = 1 OR p.time_sig_automated = 1)"
    " AND (NOT EXISTS (SELECT 1 FROM project_calcs k WHERE k.project_id = p.id AND k.calc_name = 'tempo-verlauf'"
    " AND k.calc_version = ?5)"
    " OR NOT EXISTS (SELECT 1 FROM project_tempo_changes x WHERE x.project_id = p.id)) THEN 1 ELSE 0 END"
    " FROM project_devices d JOIN projects p ON p.id = d.project_id JOIN tracks t ON t.id = d.track_id"
    " LEFT JOIN user_project_data u ON u.project_uid = p.uid"
    " LEFT JOIN outer_notes o ON o.project_id = d.project_id AND o.track_id = d.track_id"
    " WHERE p.available = 1 AND u.removed_at IS NULL AND d.format IN ('vst3', 'clap', 'au') AND " TONVIK_MATCHES ("d")
    " AND (?6 = 0 OR d.project_id = ?6)"
    " ORDER BY p.id, t.position, d.position";

#undef TONVIK_MATCHES

std::string textOf (sqlite3_stmt* stmt, int column)
{
    return TonvikRead::text (stmt, column).value_or (std::string());
}

std::string projectName (sqlite3_stmt* stmt)
{
    // Column 13 is the user's display name, 1 the title and 2 the path.
    if (auto shown = textOf (stmt, 13); ! shown.empty())
        return shown;
    if (auto title = textOf (stmt, 1); ! title.empty())
        return title;
    return juce::File (TonvikRead::string (stmt, 2)).getFileNameWithoutExtension().toStdString();
}
} // namespace

bool isSoundSourceFormat (std::string_view format)
{
    return isPluginExportSource (format) && format != "logic" && format != "garageband";
}

bool isSoundSourceFormat (std::string_view format, std::string_view pluginFormat)
{
    // For example, a "logic" project is always refused for "vst3", while for "au"
    // isPluginExportSource alone decides.
    return pluginFormat == "au" ? isPluginExportSource (format) : isSoundSourceFormat (format);
}

bool isHostedInstrumentFormat (std::string_view pluginFormat)
{
    return pluginFormat == "vst3" || pluginFormat == "clap" || pluginFormat == "au";
}

juce::String querySoundSources (TonvikDatabase& database, const ExportInstrumentChoice& instrument,
                                std::vector<SoundSourceProject>& projects, std::int64_t projectId)
{
    // Cleared before the format test, so an instrument that can't be hosted doesn't leave an
    // earlier result in place.
    projects.clear();
    if (! isHostedInstrumentFormat (instrument.format))
        return {};

    TonvikDatabase::Statement query (database, soundSourcesSql);
    if (query.stmt == nullptr)
        return database.lastError;
    auto* stmt = query.stmt;
    // The order follows ?1 to ?6. ?5 is the calculation version a stored tempo course must have to
    // count, and ?6 = 0 switches the project filter off.
    if (! StatementBind::text (stmt, 1, instrument.format) || ! StatementBind::text (stmt, 2, instrument.pluginId)
        || ! StatementBind::text (stmt, 3, instrument.name) || ! StatementBind::text (stmt, 4, instrument.vendor)
        || ! StatementBind::integer (stmt, 5, tempoCourseCalcVersion) || ! StatementBind::integer (stmt, 6, projectId))
        return juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));

    for (;;)
    {
        const int step = sqlite3_step (stmt);
        if (step == SQLITE_DONE)
            return {};
        if (step != SQLITE_ROW)
            return TonvikRead::stepError (stmt);

        const auto format = textOf (stmt, 3);
        // Skipped before a project is added, so the list holds no project without tracks.
        if (! isSoundSourceFormat (format, instrument.format))
            continue;
        const auto id = static_cast<std::int64_t> (sqlite3_column_int64 (stmt, 0));
        // The rows are ordered by project id, so comparing with the last project is enough to
        // start each one once. Without that order a project could appear several times.
        if (projects.empty() || projects.back().id != id)
        {
            SoundSourceProject project;
            project.id = id;
            project.name = projectName (stmt);
            project.path = textOf (stmt, 2);
            project.format = format;
            project.checksum = textOf (stmt, 4);
            project.deviceCount = sqlite3_column_int (stmt, 5);
            project.tempoApproximate = sqlite3_column_int (stmt, 16) != 0;
            projects.push_back (std::move (project));
        }

        SoundSourceTrack track;
        track.id = static_cast<std::int64_t> (sqlite3_column_int64 (stmt, 6));
        track.dawId = textOf (stmt, 7);
        // SQLite reads NULL as the integer 0, which would pass for a real first slot; the optional
        // stays empty instead.
        if (! TonvikRead::isNull (stmt, 8))
            track.slot = sqlite3_column_int (stmt, 8);
        track.name = textOf (stmt, 9);
        // A stored position of 0 gives "Track 1".
        if (track.name.empty())
            track.name = TRANS ("Track NUMBER").replace ("NUMBER", juce::String (sqlite3_column_int64 (stmt, 10) + 1)).toStdString();
        track.noteCount = sqlite3_column_int (stmt, 11);
        // Column 15 counts the notes in arrangement clips only. A track with 0 in column 11 isn't
        // marked, as it has no counted notes anywhere.
        track.outsideArrangementOnly = track.noteCount >= 1 && sqlite3_column_int64 (stmt, 15) == 0;
        // Column 14 counts the instrument's devices on the whole track, column 12 those in the
        // same slot. Two copies in slots 0 and 1 give 2 and 1, so both rows match by slot. Two
        // copies without slots give 2 and 2, and neither matches; readExportSound refuses that
        // case as well.
        track.matched = sqlite3_column_int64 (stmt, 14) == 1 || (track.slot && sqlite3_column_int64 (stmt, 12) == 1);
        if (! track.matched)
            track.matchReason = TRANS ("Cannot be matched to the file").toStdString();
        track.instrument = instrument;
        // The last project is this row's own: it was either added above or by an earlier row with
        // the same id.
        projects.back().tracks.push_back (std::move (track));
    }
}
} // namespace tonvik
