/*
 * Loads one stored project into a ProjectViewRows record, for the project page or for an export.
 * Both public loads hand their steps to loadInto, which runs them in one read transaction on a
 * private record and passes it on after success. A step fills its part of the record and returns
 * an error text, where empty means success. Order matters: the samples step needs the source
 * format from the head step, and the clip library step needs the recorded calculations. The
 * readers here fetch columns by number, so a changed statement text needs its reader changed too.
 */
#include "Library/Queries/Project/ProjectViewQuery.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Model/SampleTempo.h"
#include "Library/Queries/ListedProjectId.h"
#include "Library/Queries/Project/ProjectViewQueryChoices.h"
#include "Library/Queries/Project/ProjectViewQueryClips.h"
#include "Library/Queries/Project/ProjectViewQueryDevices.h"
#include "Library/Queries/Project/ProjectViewQueryFileShares.h"
#include "Library/Queries/Project/ProjectViewQueryInstruments.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Queries/Project/ProjectViewQuerySession.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Samples/SampleFeatureIndex.h"
#include "Library/Database/StatementBind.h"
#include "Library/Queries/Arrangement/UsedExpressionsRead.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace TonvikQueries
{
namespace
{
    using QueryHelpers::noAnalysisRow;
    using Step = std::function<juce::String()>;

    /** Runs the steps in order; the first non-empty text ends the run. */
    juce::String runSteps (std::initializer_list<Step> steps)
    {
        // Only the returned text counts: a step that fails with an empty text would let the run go
        // on as if it had succeeded.
        for (const auto& step : steps)
            if (auto error = step(); error.isNotEmpty())
                return error;
        return {};
    }

    /** The frame of both loads: a fresh record, one read transaction, and the record handed
        over only when every step succeeded. */
    juce::String loadInto (TonvikDatabase& database, ProjectViewRows& rows,
                           const std::function<juce::String (ProjectViewRows&)>& steps)
    {
        // Cleared before any reading, so a failed load leaves defaults and not the rows of a
        // project loaded earlier.
        rows = ProjectViewRows();
        // The steps write here, so a failure half way, say after the tracks but before the
        // samples, leaves nothing partial in the caller's record.
        ProjectViewRows local;
        // An empty result means that the steps and the transaction both went through; the move
        // below waits for that.
        auto result = QueryHelpers::inReadTransaction (database, [&] { return steps (local); });
        if (result.isEmpty())
            rows = std::move (local);
        return result;
    }

    // Reads the project's head and, where there is one, its analysis row. It has to run before the
    // samples step, which picks the origin of the lengths from rows.meta.sourceFormat.
    juce::String runMeta (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        TonvikDatabase::Statement query (database, projectViewMetaSql());
        auto* stmt = query.stmt;
        if (stmt == nullptr)
            return database.lastError;
        sqlite3_bind_int64 (stmt, 1, projectId);

        const int rc = sqlite3_step (stmt);
        // The project is the left side of the join, so no row means that the project itself is
        // gone. A project without an analysis row still gives a row, with columns 9, 10 and 13
        // NULL.
        if (rc == SQLITE_DONE)
            return "Projekt nicht gefunden: " + juce::String (projectId);
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (stmt);

        auto& meta = rows.meta;
        meta.path = QueryHelpers::bytes (stmt, 0);
        meta.title = TonvikRead::text (stmt, 1);
        meta.tempo = TonvikRead::text (stmt, 2);
        meta.tempoAutomated = sqlite3_column_int (stmt, 3) != 0;
        meta.timeSigNum = TonvikRead::text (stmt, 4);
        meta.timeSigDen = TonvikRead::text (stmt, 5);
        meta.timeSigAutomated = sqlite3_column_int (stmt, 6) != 0;
        meta.sourceFormat = QueryHelpers::bytes (stmt, 7);
        meta.importFindings = QueryHelpers::bytes (stmt, 8);
        meta.applicationName = QueryHelpers::bytes (stmt, 11);
        meta.applicationVersion = QueryHelpers::bytes (stmt, 12);

        // Column 9 is the key and column 10 the reason for having none. When both are NULL,
        // songKey keeps its default.
        if (! TonvikRead::isNull (stmt, 9))
            meta.songKey = QueryHelpers::computed (QueryHelpers::bytes (stmt, 9));
        else if (! TonvikRead::isNull (stmt, 10))
            meta.songKey = tonvik::Value<std::string>::none (QueryHelpers::bytes (stmt, 10));

        // Comes from the analysis row, and stays optional so that a project without one differs
        // from an offset of 0.
        meta.barOffset = QueryHelpers::optionalInt32 (stmt, 13);

        // One more step shows that the statement ended without an error, which the first row alone
        // does not prove.
        const int end = sqlite3_step (stmt);
        return end == SQLITE_DONE ? juce::String() : TonvikRead::stepError (stmt);
    }

    // Stores the name and version of each calculation recorded for the project. The clip library
    // step searches this list before it merges copies, so both loads run this step ahead of it.
    juce::String runCalcs (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        return QueryHelpers::eachRowOf (database, projectViewCalcsSql(), projectId, [&] (sqlite3_stmt* stmt)
        { rows.calcs.push_back ({ QueryHelpers::bytes (stmt, 0), sqlite3_column_int (stmt, 1) }); });
    }

    // Lists the markers by their stored position. Name, color and comment keep NULL apart from an
    // empty text, and the time is passed on as stored, without parsing.
    juce::String runMarkers (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        return QueryHelpers::eachRowOf (database, projectViewMarkersSql(), projectId, [&] (sqlite3_stmt* stmt)
        {
            rows.markers.push_back ({ QueryHelpers::int64 (stmt, 0), QueryHelpers::bytes (stmt, 1), TonvikRead::text (stmt, 2),
                                      TonvikRead::text (stmt, 3), TonvikRead::text (stmt, 4) });
        });
    }

    // Lists the tracks by position as a flat list. Nesting is carried only by parentTrackId, which
    // refers to the id of another track row.
    juce::String runTracks (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        return QueryHelpers::eachRowOf (database, projectViewTracksSql(), projectId, [&] (sqlite3_stmt* stmt)
        {
            TrackRow track;
            track.id = QueryHelpers::int64 (stmt, 0);
            track.parentTrackId = QueryHelpers::optionalInt64 (stmt, 1);
            track.position = QueryHelpers::int64 (stmt, 2);
            track.dawId = QueryHelpers::bytes (stmt, 3);
            track.name = TonvikRead::text (stmt, 4);
            track.color = TonvikRead::text (stmt, 5);
            // A NULL leaves the field at its default. Read directly it would come back as 0, which
            // would claim that the track is stored as not muted.
            if (! TonvikRead::isNull (stmt, 6))
                track.muted = sqlite3_column_int (stmt, 6) != 0;
            rows.tracks.push_back (std::move (track));
        });
    }

    // Only the exact texts "0" and "false" mean disabled. NULL, an empty text and any other
    // spelling leave the clip enabled.
    bool isDisabledText (const std::optional<std::string>& enable)
    {
        return enable.has_value() && (*enable == "0" || *enable == "false");
    }

    // Reads one row of projectViewClipsSql. Columns 19 and 20 come from the shared
    // oneSampleColumnsSql fragment, so a change in its number of columns shifts enable (21), the
    // missing flag (22) and the expressions (23 and 24).
    ArrClipRow readArrangementClip (sqlite3_stmt* stmt)
    {
        ArrClipRow clip;
        clip.id = QueryHelpers::int64 (stmt, 0);
        clip.trackId = QueryHelpers::int64 (stmt, 1);
        clip.arrangementIndex = QueryHelpers::int64 (stmt, 2);
        clip.name = TonvikRead::text (stmt, 3);
        clip.color = TonvikRead::text (stmt, 4);
        clip.time = TonvikRead::text (stmt, 5);
        clip.timeUnit = TonvikRead::text (stmt, 6);

        // Column 7 tells whether the clip has an analysis row. Without one the block is skipped
        // and the analysed fields keep their defaults, so that case stays apart from an analysis
        // that stored a reason.
        if (sqlite3_column_int (stmt, 7) != 0)
        {
            clip.usedTicks = QueryHelpers::storedInt64 (stmt, 8, 9, "");
            clip.noteCount = QueryHelpers::storedInt64 (stmt, 10, 11, "");
            // Low and high pitch have a column each but share the reason in column 14.
            clip.pitchLow = QueryHelpers::storedInt32 (stmt, 12, 14, "");
            clip.pitchHigh = QueryHelpers::storedInt32 (stmt, 13, 14, "");
            clip.key = QueryHelpers::storedText (stmt, 15, 16, "");
            clip.usedNotes = readUsedNotes (stmt, 17, 18);
            // Takes the used notes as input, so it must stay after the line that reads them.
            clip.usedExpressions = readUsedExpressions (stmt, 23, 24, clip.usedNotes);
        }

        clip.sampleId = QueryHelpers::int64 (stmt, 19);
        clip.audioReason = QueryHelpers::bytes (stmt, 20);
        clip.disabled = isDisabledText (TonvikRead::text (stmt, 21));
        clip.missingSample = sqlite3_column_int (stmt, 22) != 0;
        return clip;
    }

    // Collects the clips placed in the arrangement, by track and then by arrangement index. Clips
    // with another placement, such as those in scenes, are filtered out by the statement.
    juce::String runArrangementClips (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        return QueryHelpers::eachRowOf (database, projectViewClipsSql(), projectId,
                                        [&] (sqlite3_stmt* stmt) { rows.arrClips.push_back (readArrangementClip (stmt)); });
    }

    // Fetches all totals as one row of subqueries, so they come from a single statement. The
    // reader's column order is the order of the subqueries.
    juce::String runCounts (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        TonvikDatabase::Statement query (database, projectViewCountsSql());
        auto* stmt = query.stmt;
        if (stmt == nullptr)
            return database.lastError;
        // Six subqueries share four parameters: ?1 serves the arrangement clips and both missing
        // sample counts, ?2 to ?4 the scenes, samples and scene clips. A parameter left unbound
        // would be NULL, match no row and turn its count into 0.
        for (int parameter = 1; parameter <= 4; ++parameter)
            sqlite3_bind_int64 (stmt, parameter, projectId);

        const int rc = sqlite3_step (stmt);
        // A SELECT of subqueries alone gives one row even for a project without content, so no row
        // is an error and not a set of zeros.
        if (rc == SQLITE_DONE)
            return "Reiterzahlen fehlen";
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (stmt);

        rows.arrangementClipCount = QueryHelpers::int64 (stmt, 0);
        rows.sceneCount = QueryHelpers::int64 (stmt, 1);
        rows.sampleCount = QueryHelpers::int64 (stmt, 2);
        rows.sceneClipCount = QueryHelpers::int64 (stmt, 3);
        rows.missingSampleCount = QueryHelpers::int64 (stmt, 4);
        rows.stillMissingCount = QueryHelpers::int64 (stmt, 5);

        return sqlite3_step (stmt) == SQLITE_DONE ? juce::String() : TonvikRead::stepError (stmt);
    }

    //==============================================================================
    // The samples step.

    /** A sample row being read, with what its length is decided from. */
    struct SampleRead
    {
        // Filled from the first joined row of the sample. Its length stays open until
        // finishedSample has seen the durations of all uses.
        SampleViewRow row;
        /** The stored duration of each use; none for NULL. */
        std::vector<std::optional<std::string>> durations;
        // Decides the length only for a sample without uses; none when the analysis holds no
        // header duration.
        std::optional<double> headerDuration;
    };

    /** The warp markers of one sample's audio uses. */
    struct SampleWarps
    {
        // One entry per audio content, in the order of the content ids, each with its markers in
        // position order.
        std::vector<tonvik::WarpTempoUse> uses;
    };

    /** Readers whose stored audio durations are trusted as lengths, and the origin those
        lengths get; none for every other format. */
    std::optional<tonvik::Origin> durationOrigin (std::string_view sourceFormat)
    {
        // For this format the stored duration counts as a value of the project file itself; the
        // formats listed below get theirs marked as computed.
        if (sourceFormat == "dawproject")
            return tonvik::Origin::file;

        // Names are compared exactly with the stored source format. A format that is not listed
        // causes no load error: a used sample whose durations agree then gets the reason "unknown
        // project format" in place of a length.
        static constexpr std::string_view computedFormats[] = {
            "logic", "garageband", "cubase", "nuendo", "ableton", "reaper", "protools", "studioone", "acid",
            "sonar", "mixcraft", "tracktion", "audition", "renoise", "tracker", "maschine", "reason", "mpc",
        };
        for (auto format : computedFormats)
            if (format == sourceFormat)
                return tonvik::Origin::computed;
        return std::nullopt;
    }

    /** Why the durations of a sample's uses give it no length; nullptr when they agree on
        `common`. */
    const char* durationsRefusal (const std::vector<std::optional<std::string>>& durations, double& common)
    {
        // Each check goes over all uses before the next one starts, so the reason does not depend
        // on the order of the uses. With "abc" and a NULL, the NULL is reported.
        for (const auto& duration : durations)
            if (! duration.has_value())
                return "one use has no duration";

        std::vector<double> values;
        for (const auto& duration : durations)
        {
            // Comparing numbers and not texts lets "2.5" and "2.50" agree. Only finite values get
            // through, so the comparisons below never meet a NaN, which would differ even from
            // itself.
            const auto value = tonvik::readFiniteDouble (*duration);
            if (! value.has_value())
                return "a duration is not a finite number";
            values.push_back (*value);
        }

        for (const auto value : values)
            if (value < 0.0)
                return "a duration is negative";
        // There is no tolerance: 2.0 and 2.0 agree, while 2.0 and 2.001 are refused.
        for (const auto value : values)
            if (value != values.front())
                return "the uses have different durations";

        // Set on success only. There has to be at least one value here, which finishedSample
        // ensures by handling samples without uses first.
        common = values.front();
        return nullptr;
    }

    // Completes a sample by deciding its length, once all of its joined rows are read. The row is
    // moved out of the read, so the caller must not use that read again before giving it a new
    // value.
    SampleViewRow finishedSample (SampleRead&& read, std::optional<tonvik::Origin> origin)
    {
        auto row = std::move (read.row);

        // A sample with uses never falls back to its header: the uses say how long it sounds.
        if (read.durations.empty())
        {
            // Without a header duration either, the length keeps its default.
            if (read.headerDuration.has_value())
                row.length = tonvik::Value<double>::of (*read.headerDuration, tonvik::Origin::file);
            return row;
        }

        double common = 0.0;
        // The durations are judged before the format, so conflicting durations in an unlisted
        // format report the conflict and not the format.
        if (const auto* refusal = durationsRefusal (read.durations, common))
            row.length = tonvik::Value<double>::none (refusal);
        else if (! origin.has_value())
            row.length = tonvik::Value<double>::none ("unknown project format");
        else
            row.length = tonvik::Value<double>::of (common, *origin);
        return row;
    }

    // Fills what is the same in each joined row of a sample, so it is needed only for the first of
    // them. Columns 7 and 8 describe a single use and are left to the caller.
    SampleRead startSample (sqlite3_stmt* stmt)
    {
        SampleRead read;
        auto& row = read.row;
        row.id = QueryHelpers::int64 (stmt, 0);
        row.fileName = QueryHelpers::bytes (stmt, 1);
        row.path = QueryHelpers::bytes (stmt, 2);
        row.external = QueryHelpers::bytes (stmt, 9);
        row.sampleKey = QueryHelpers::bytes (stmt, 10);
        row.sampleFolder = QueryHelpers::bytes (stmt, 13);
        row.folderMatch = QueryHelpers::bytes (stmt, 14);
        row.archive = QueryHelpers::bytes (stmt, 15);
        // SQLite returns 0.0 for a NULL double, so without this test a missing header duration
        // would look like a sample of length zero.
        if (! TonvikRead::isNull (stmt, 16))
            read.headerDuration = sqlite3_column_double (stmt, 16);

        // This is only the tempo found in the file name. readSampleTempos replaces it later with
        // the result of weighing it together with the warp markers.
        if (! TonvikRead::isNull (stmt, 3))
            row.tempo = tonvik::Value<double>::of (sqlite3_column_double (stmt, 3), tonvik::Origin::filename);
        else
            row.tempo = tonvik::Value<double>::none (QueryHelpers::reasonOr (stmt, 4, noAnalysisRow));

        if (! TonvikRead::isNull (stmt, 5))
            row.key = tonvik::Value<std::string>::of (QueryHelpers::bytes (stmt, 5), tonvik::Origin::filename);
        else
            row.key = tonvik::Value<std::string>::none (QueryHelpers::reasonOr (stmt, 6, noAnalysisRow));

        // Reads from column 11 on, where the statement puts key_fits followed by its reason.
        row.keyFits = KeyFitsIndex::read (stmt, 11);
        return read;
    }

    // Folds the joined rows, one per use, into one entry per sample. Sample 7 with contents 21 and
    // 22 arrives as two rows and becomes one entry with a use count of 2 and two durations.
    juce::String readSampleRows (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        const auto origin = durationOrigin (rows.meta.sourceFormat);
        std::optional<SampleRead> current;
        auto error = QueryHelpers::eachRowOf (database, projectViewSamplesSql(), projectId, [&] (sqlite3_stmt* stmt)
        {
            const auto id = QueryHelpers::int64 (stmt, 0);
            // A new id closes the sample before it. This needs the statement's order by s.id: if
            // the rows of two samples were mixed, a sample would be listed several times with
            // split uses.
            if (! current.has_value() || current->row.id != id)
            {
                if (current.has_value())
                    rows.samples.push_back (finishedSample (std::move (*current), origin));
                current = startSample (stmt);
            }

            // Column 7 is the content id, NULL when the left join found no audio use. Such a
            // sample has a single row, keeps a use count of 0 and has no durations, so its header
            // decides the length.
            if (TonvikRead::isNull (stmt, 7))
                return;
            ++current->row.useCount;
            // A NULL duration is added too, so the list has one entry per use and durationsRefusal
            // can see the gap.
            current->durations.push_back (TonvikRead::text (stmt, 8));
        });

        // No new id follows the last sample, so it is closed here. After an error it is dropped,
        // because its uses may be incomplete.
        if (error.isEmpty() && current.has_value())
            rows.samples.push_back (finishedSample (std::move (*current), origin));
        return error;
    }

    // Gathers the warp markers per sample, then settles the tempo of each sample in the list. It
    // overwrites the tempo that readSampleRows set, so it must run after it, and only once.
    juce::String readSampleTempos (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        std::unordered_map<std::int64_t, SampleWarps> warps;
        // The sample and content id of the row before. It is empty at the start, so the first row
        // opens a use.
        std::optional<std::pair<std::int64_t, std::int64_t>> previous;
        auto error = QueryHelpers::eachRowOf (database, projectViewSampleWarpsSql(), projectId, [&] (sqlite3_stmt* stmt)
        {
            const std::pair<std::int64_t, std::int64_t> use { QueryHelpers::int64 (stmt, 0), QueryHelpers::int64 (stmt, 1) };
            auto& uses = warps[use.first].uses;
            // The first row of a content opens a use and later rows only add markers. Rows for (5,
            // 10), (5, 10) and (5, 11) give sample 5 two uses, the first with up to two markers.
            if (previous != use)
            {
                uses.push_back ({ QueryHelpers::bytes (stmt, 2), QueryHelpers::bytes (stmt, 3), {} });
                previous = use;
            }
            // A content without warp markers arrives as one row with a NULL time. Its use stays in
            // the list without markers.
            if (! TonvikRead::isNull (stmt, 4))
                uses.back().markers.push_back ({ QueryHelpers::bytes (stmt, 4), QueryHelpers::bytes (stmt, 5) });
        });
        if (error.isNotEmpty())
            return error;

        // A sample without warp uses passes through the same functions with an empty list, so one
        // rule settles the tempo of them all.
        for (auto& sample : rows.samples)
        {
            const auto found = warps.find (sample.id);
            const auto warpTempo = tonvik::tempoFromWarps (found != warps.end() ? found->second.uses
                                                                                 : std::vector<tonvik::WarpTempoUse>());
            sample.tempo = tonvik::sampleTempo (sample.tempo, warpTempo);
        }
        return {};
    }

    // Adds to each sample the tracks that use it, each track once. The look-up leads to the
    // entries of rows.samples themselves, so that list must not grow or be reordered while byId is
    // in use.
    juce::String readSampleTracks (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        auto byId = samplesById (rows.samples);
        return QueryHelpers::eachRowOf (database, projectViewSampleTracksSql(), projectId, [&] (sqlite3_stmt* stmt)
        {
            const auto found = byId.find (QueryHelpers::int64 (stmt, 0));
            // A row whose sample is not in the list is skipped without an error.
            if (found != byId.end())
                found->second->trackRefs.push_back ({ QueryHelpers::int64 (stmt, 1), TonvikRead::text (stmt, 2) });
        });
    }

    // Runs the parts of the samples step in dependency order. The rows come first, since the
    // tempos and tracks are written into them. The choices come after runMissingSamples, because
    // they look for entries already flagged as missing.
    juce::String runSamples (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        return runSteps ({
            [&] { return readSampleRows (database, projectId, rows); },
            [&] { return readSampleTempos (database, projectId, rows); },
            [&] { return readSampleTracks (database, projectId, rows); },
            [&] { return runInstrumentUses (database, projectId, rows); },
            [&] { return runMissingSamples (database, projectId, rows); },
            [&] { return runSampleChoices (database, projectId, rows); },
        });
    }
} // namespace

//==============================================================================
const char* projectViewMetaSql()
{
    // runMeta relies on this column order, so a new column belongs at the end.
    return R"sql(SELECT p.path, p.title, p.tempo, p.tempo_automated, p.time_sig_num, p.time_sig_den,
       p.time_sig_automated, p.source_format, p.import_findings, pa.song_key, pa.song_key_reason,
       p.application_name, p.application_version, pa.bar_offset
FROM projects p LEFT JOIN project_analysis pa ON pa.project_id = p.id
WHERE p.id = ?1)sql";
}

const char* projectViewCalcsSql()
{
    return "SELECT calc_name, calc_version FROM project_calcs WHERE project_id = ?1 ORDER BY calc_name";
}

const char* projectViewMarkersSql()
{
    return "SELECT position, time, name, color, comment FROM markers WHERE project_id = ?1 ORDER BY position";
}

const char* projectViewTracksSql()
{
    return "SELECT id, parent_track_id, position, daw_id, name, color, muted FROM tracks WHERE project_id = ?1 "
           "ORDER BY position";
}

// The shared fragment in front supplies audio_below, which is joined on the clip id. The analysis
// is a left join, so a clip without one is still listed, and column 7 reports its absence.
const char* projectViewClipsSql()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid. A plain local string would be destroyed on return.
    static const std::string text = std::string (QueryHelpers::clipTreeAudioBelowSql) + R"sql(
SELECT c.id, c.track_id, c.arrangement_index, c.name, c.color, c.time, c.time_unit,
       ca.clip_id IS NOT NULL, ca.used_ticks, ca.used_reason, ca.note_count, ca.note_count_reason,
       ca.pitch_low, ca.pitch_high, ca.pitch_reason, ca.key, ca.key_reason, ca.used_notes, ca.used_notes_reason,
       )sql" + QueryHelpers::oneSampleColumnsSql + R"sql(,
       c.enable,
       EXISTS (SELECT 1 FROM missing_sample_uses mu WHERE mu.clip_id = c.id),
       ca.used_expressions, ca.used_expressions_reason
FROM clips c
LEFT JOIN clip_analysis ca ON ca.clip_id = c.id
LEFT JOIN audio_below ab ON ab.root_id = c.id
WHERE c.project_id = ?1 AND c.placement = 'arrangement'
ORDER BY c.track_id, c.arrangement_index)sql";
    return text.c_str();
}

// Gives one row per sample and audio use, or a single row for an unused sample. The use count
// relies on the analysis and key fit joins matching at most one row per sample; a second match
// would repeat each use.
const char* projectViewSamplesSql()
{
    // The key fits are joined only in the current calcVersion, so results of another version show
    // up as NULL, just like missing ones.
    static const std::string text = R"sql(SELECT s.id, s.file_name, s.path, sa.tempo_from_name, sa.tempo_from_name_reason,
       sa.key_from_name, sa.key_from_name_reason, c.id, c.audio_duration, s.external, s.sample_key,
       kf.key_fits, kf.reason, s.sample_folder, s.folder_match, s.archive, sa.header_duration_seconds
FROM samples s
LEFT JOIN contents c ON c.sample_id = s.id AND c.kind = 'audio'
LEFT JOIN sample_analysis sa ON sa.sample_id = s.id
LEFT JOIN sample_key_fits kf ON kf.sample_key = s.sample_key AND kf.calc_version = )sql"
                                   + std::to_string (KeyFitsIndex::calcVersion) + R"sql(
WHERE s.project_id = ?1
ORDER BY s.id, c.id)sql";
    return text.c_str();
}

// The order by sample, content and marker position is what readSampleTempos groups on. In SQLite,
// CROSS JOIN keeps the tables in the written order, so the search starts from the project's clips.
const char* projectViewSampleWarpsSql()
{
    return R"sql(SELECT c.sample_id, c.id, c.warp_time_unit, c.warp_content_time_unit, w.time, w.content_time
FROM clips cl
CROSS JOIN contents c ON c.clip_id = cl.id
LEFT JOIN content_warps w ON w.content_id = c.id
WHERE cl.project_id = ?1 AND c.kind = 'audio'
ORDER BY c.sample_id, c.id, w.position)sql";
}

// Grouping by sample and track leaves one row for a track that uses a sample many times. The
// smallest content id sets the order, so the track with the earliest stored use comes first.
const char* projectViewSampleTracksSql()
{
    return R"sql(SELECT c.sample_id, t.id, t.name
FROM clips cl
CROSS JOIN contents c ON c.clip_id = cl.id
JOIN tracks t ON t.id = cl.track_id
WHERE cl.project_id = ?1 AND c.kind = 'audio'
GROUP BY c.sample_id, t.id
ORDER BY MIN(c.id))sql";
}

// The last count leaves out missing samples whose expected path equals the path of a stored
// sample. With three missing samples, one of them matched that way, the last two columns are 3 and
// 2.
const char* projectViewCountsSql()
{
    return R"sql(SELECT
    (SELECT count(*) FROM clips WHERE project_id = ?1 AND placement = 'arrangement'),
    (SELECT count(*) FROM scenes WHERE project_id = ?2),
    (SELECT count(*) FROM samples WHERE project_id = ?3),
    (SELECT count(*) FROM clips WHERE project_id = ?4 AND placement = 'scene'),
    (SELECT count(*) FROM missing_samples WHERE project_id = ?1),
    (SELECT count(*) FROM missing_samples x WHERE x.project_id = ?1
         AND NOT EXISTS (SELECT 1 FROM samples m WHERE m.project_id = ?1 AND m.path = x.expected_path)))sql";
}

//==============================================================================
juce::String loadProjectView (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit)
{
    return loadInto (database, rows, [&] (ProjectViewRows& local)
    {
        // The head and calculations stand ahead of the steps that read them, and the pattern notes
        // follow the clip library because they loop over its rows.
        return runSteps ({
            [&] { return runMeta (database, projectId, local); },
            [&] { return runCalcs (database, projectId, local); },
            [&] { return runMarkers (database, projectId, local); },
            [&] { return runTracks (database, projectId, local); },
            [&] { return runArrangementClips (database, projectId, local); },
            [&] { return runSamples (database, projectId, local); },
            [&] { return runClipLibrary (database, projectId, local, noteLimit); },
            [&]
            {
                // Only the rows that runClipLibrary kept are visited, so merged copies cost no
                // further statement.
                for (auto& row : local.clipLibrary)
                {
                    // Asked between patterns: their statements are short enough to end before the engine asks.
                    if (database.stopAsked())
                        return juce::String (TonvikDatabase::stoppedText);
                    // A pattern that cannot be read gives this row a reason in place of notes; it
                    // does not end the load.
                    row.patternNotes = loadPatternNotes (database, row.clipId, row.usedNotes, noteLimit);
                }
                return juce::String();
            },
            [&] { return runSession (database, projectId, local, noteLimit); },
            [&] { return runCounts (database, projectId, local); },
            [&] { return runProjectDevices (database, projectId, local); },
            [&] { return runFileShares (database, local); },
        });
    });
}

juce::String loadProjectExport (TonvikDatabase& database, const juce::String& uid, ProjectViewRows& rows)
{
    return loadInto (database, rows, [&] (ProjectViewRows& local)
    {
        long long projectId = 0;
        // The uid is resolved inside the transaction, so the id and the rows read with it belong
        // to the same state of the database.
        if (auto error = findListedProjectId (database, uid, projectId); error.isNotEmpty())
            return error;

        // With the largest possible limit no note count is ever above it, so no clip is refused
        // for its size. The calculations are still needed, since copies are merged here too.
        return runSteps ({
            [&] { return runMeta (database, projectId, local); },
            [&] { return runCalcs (database, projectId, local); },
            [&] { return runSamples (database, projectId, local); },
            [&] { return runClipLibrary (database, projectId, local, std::numeric_limits<long long>::max()); },
        });
    });
}
} // namespace TonvikQueries
