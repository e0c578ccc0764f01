/*
 * Lists the audio of a timeline in two query passes: first audio that a clip holds itself, then
 * audio held by its direct inner clips. Both passes deliver columns 0 to 27 in the same places, so
 * one set of readers serves both by fixed column numbers. Each row becomes a clip in which the
 * audio content stands first, with placeholders for whatever else is there. Warp points follow
 * only after both passes, fetched by the content ids collected in step with the rows and put into
 * that first audio content.
 */
#include "Library/Queries/Arrangement/ArrangementAudioQuery.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Music/Content.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/TonvikDatabase.h"

#include <sqlite3.h>

namespace TonvikQueries
{
namespace
{
    // Columns 0 to 27, shared by both passes; "src" is the clip that holds the audio.
    const char* const sharedColumns = R"sql(c.id, c.track_id, c.time, c.duration, c.play_start, c.play_stop, c.loop_start,
       c.loop_end, c.time_unit, c.content_time_unit, c.fade_time_unit, c.fade_in_time, c.fade_out_time, c.enable,
       c.name, c.unsupported,
       EXISTS (SELECT 1 FROM contents other WHERE other.clip_id = src.id AND other.id <> co.id
               AND other.daw_id IS NOT 'stereo_right_file'),
       EXISTS (SELECT 1 FROM clips child WHERE child.parent_clip_id = src.id),
       p.path, s.path, s.external, co.audio_duration, co.warp_time_unit, co.warp_content_time_unit, co.id, s.id,
       t.daw_id, co.audio_algorithm)sql";

    // Joins the clip to itself as "src" so that the shared columns work here too. IS NOT lets
    // contents without a daw_id through, where <> would give NULL and drop them. A clip with two
    // audio contents gives two rows.
    const char* const ownAudioSql = R"sql(
FROM clips c
JOIN clips src ON src.id = c.id
JOIN contents co ON co.clip_id = c.id AND co.kind = 'audio' AND co.daw_id IS NOT 'stereo_right_file'
LEFT JOIN samples s ON s.id = co.sample_id
JOIN projects p ON p.id = c.project_id
JOIN tracks t ON t.id = c.track_id
WHERE c.project_id = ?1)sql";

    // A file a clip keeps without playing it is neither played nor more of the clip.
    static_assert (tonvik::keptFileContentId == "stereo_right_file");

    // Columns 28 to 38, which exist in the second pass only: 28 counts the inner clips without
    // audio, 29 to 37 are the inner clip's own fields, and 38 counts the inner clips with audio.
    const char* const innerAudioColumns = R"sql(,
       (SELECT count (*) FROM clips child WHERE child.parent_clip_id = c.id
        AND NOT EXISTS (SELECT 1 FROM contents a WHERE a.clip_id = child.id AND a.kind = 'audio')),
       src.time, src.duration, src.play_start, src.play_stop, src.loop_start, src.loop_end, src.time_unit,
       src.content_time_unit, src.enable,
       (SELECT count (DISTINCT child.id) FROM clips child JOIN contents a ON a.clip_id = child.id AND a.kind = 'audio'
        WHERE child.parent_clip_id = c.id))sql";

    // One row for each direct inner clip with audio, taking its audio content of lowest id;
    // without audio min gives NULL and the join drops the inner clip. Outer clips with contents of
    // their own stay out.
    const char* const innerAudioSql = R"sql(
FROM clips c
JOIN clips src ON src.parent_clip_id = c.id
JOIN contents co ON co.id = (SELECT min (a.id) FROM contents a WHERE a.clip_id = src.id AND a.kind = 'audio')
LEFT JOIN samples s ON s.id = co.sample_id
JOIN projects p ON p.id = c.project_id
JOIN tracks t ON t.id = c.track_id
WHERE c.project_id = ?1
  AND NOT EXISTS (SELECT 1 FROM contents own WHERE own.clip_id = c.id))sql";

    // Both filters continue the WHERE that ends either query, and they test the outer clip, since
    // inner clips have a placement of their own.
    const char* const arrangementFilter = " AND c.placement = 'arrangement'";

    // A scene plays only the first clip of each track.
    const char* const sceneFilter = R"sql( AND c.placement = 'scene' AND c.scene_id = ?2
  AND c.id = (SELECT min (first.id) FROM clips first WHERE first.project_id = c.project_id
              AND first.scene_id = c.scene_id AND first.track_id = c.track_id AND first.placement = 'scene'))sql";

    const char* const warpsSql = "SELECT time, content_time FROM content_warps WHERE content_id = ?1 ORDER BY position";

    // False for a missing, unreadable or infinite number, and `value` then keeps what it held.
    bool number (const std::optional<std::string>& text, double& value)
    {
        if (! text.has_value())
            return false;
        const auto read = tonvik::readFiniteDouble (*text);
        if (! read.has_value())
            return false;
        value = *read;
        return true;
    }

    // A missing value counts as switched on.
    bool isOff (const std::optional<std::string>& enable)
    {
        return enable.has_value() && (*enable == "false" || *enable == "0");
    }

    // A missing unit is not beats; a caller that accepts a missing unit has to test for that
    // first.
    bool isBeats (const std::optional<std::string>& unit)
    {
        return unit.has_value() && *unit == "beats";
    }

    /** Makes the outer clip play its one plain inner audio clip directly, when that clip lies
        wholly inside the outer clip's visible part; false, and nothing changed, otherwise. */
    bool flattenInside (tonvik::Clip& outer, const tonvik::Clip& inner)
    {
        // Tolerance in beats, so that rounding in the last digits does not push a clip over the
        // edge it touches.
        constexpr double slack = 0.000000001;

        // The times of both clips are added and compared below, which needs one common unit.
        if (! isBeats (outer.timeUnit) || ! isBeats (inner.timeUnit))
            return false;
        // Inner times count in the outer clip's content time, so that must be beats as well; a
        // missing unit is let through.
        if (outer.contentTimeUnit.has_value() && ! isBeats (outer.contentTimeUnit))
            return false;
        // A stop or loop would cut or repeat the audio, which one moved clip cannot express.
        // as_const gives both pointers the same type, as the braced list requires.
        for (const tonvik::Clip* clip : { &std::as_const (outer), &inner })
            if (clip->playStop || clip->loopStart || clip->loopEnd)
                return false;
        // The placeholders of addAudio make this fail for an inner clip that holds anything
        // besides its one audio content.
        if (! inner.innerClips.empty() || inner.contents.size() != 1 || inner.contents.front().kind != tonvik::ContentKind::audio)
            return false;

        double outerTime = 0, outerDuration = 0, innerTime = 0, innerDuration = 0, playStart = 0;
        if (! number (outer.time, outerTime) || ! number (outer.duration, outerDuration) || ! number (inner.time, innerTime)
            || ! number (inner.duration, innerDuration))
            return false;
        // A missing play start keeps the 0 set above.
        if (outer.playStart.has_value() && ! number (outer.playStart, playStart))
            return false;
        if (outerDuration <= 0 || innerDuration < 0.000001)
            return false;
        // The visible part runs from playStart to playStart + outerDuration. With play start 4 and
        // duration 8 it is 4 to 12: an inner clip at 6 lasting 2 fits, one at 3 begins too early.
        if (innerTime < playStart - slack || innerTime + innerDuration > playStart + outerDuration + slack)
            return false;

        // Moves the inner time onto the timeline: inner 6, outer 16 and play start 4 give 18. Both
        // texts are made before the outer clip is touched, so a failure here leaves it unchanged.
        auto time = tonvik::shortestNumberText (innerTime + outerTime - playStart, true);
        auto duration = tonvik::shortestNumberText (innerDuration, true);
        if (! time.has_value() || ! duration.has_value())
            return false;

        outer.time = std::move (time);
        outer.duration = std::move (duration);
        // The outer play start is already part of the new time; from here the clip needs the inner
        // clip's offset into the audio.
        outer.playStart = inner.playStart;
        outer.contentTimeUnit = inner.contentTimeUnit;
        outer.loopStart.reset();
        outer.loopEnd.reset();
        // A switched-off container keeps its clip silent.
        if (! isOff (outer.enable))
            outer.enable = inner.enable;
        outer.contents = inner.contents;
        outer.innerClips.clear();
        return true;
    }

    // Stands for something inside a clip whose details are not read; only its presence counts.
    tonvik::Clip innerPlaceholder()
    {
        tonvik::Clip clip;
        clip.placement = tonvik::Placement::inner;
        return clip;
    }

    // The list follows columns 2 to 15 of the shared columns one by one, so a change of order in
    // either must be made in both. The placement is provisional: loadArrangementAudio changes it
    // for a scene.
    void readOuter (sqlite3_stmt* stmt, tonvik::Clip& clip)
    {
        clip.placement = tonvik::Placement::arrangement;
        clip.trackDawId = QueryHelpers::bytes (stmt, 26);
        std::optional<std::string>* const fields[] = {
            &clip.time,           &clip.duration,     &clip.playStart,   &clip.playStop,     &clip.loopStart,
            &clip.loopEnd,        &clip.timeUnit,     &clip.contentTimeUnit, &clip.fadeTimeUnit,
            &clip.fadeInTime,     &clip.fadeOutTime,  &clip.enable,      &clip.name,         &clip.unsupported,
        };
        int column = 2;
        for (auto* field : fields)
            *field = TonvikRead::text (stmt, column++);
    }

    // Needs a row of the second pass. The list follows columns 29 to 37, in the order of
    // innerAudioColumns.
    void readInner (sqlite3_stmt* stmt, tonvik::Clip& clip)
    {
        clip.placement = tonvik::Placement::inner;
        std::optional<std::string>* const fields[] = {
            &clip.time,    &clip.duration, &clip.playStart,       &clip.playStop, &clip.loopStart,
            &clip.loopEnd, &clip.timeUnit, &clip.contentTimeUnit, &clip.enable,
        };
        int column = 29;
        for (auto* field : fields)
            *field = TonvikRead::text (stmt, column++);
    }

    /** The audio content of the row, and placeholders for what else its clip holds. */
    void addAudio (sqlite3_stmt* stmt, tonvik::Clip& holder)
    {
        tonvik::Content audio;
        audio.kind = tonvik::ContentKind::audio;
        audio.audioPath = QueryHelpers::bytes (stmt, 19);
        audio.audioExternal = QueryHelpers::bytes (stmt, 20) == "true" ? "true" : "false";
        audio.audioDuration = TonvikRead::text (stmt, 21);
        audio.audioAlgorithm = TonvikRead::text (stmt, 27);
        audio.warpTimeUnit = TonvikRead::text (stmt, 22);
        audio.warpContentTimeUnit = TonvikRead::text (stmt, 23);
        // The audio goes in before any placeholder, because warpHolder takes the first content.
        holder.contents.push_back (std::move (audio));

        // One empty content stands for any number of others, since the column says only whether
        // there are some.
        if (sqlite3_column_int64 (stmt, 16) != 0)
            holder.contents.push_back ({});
        if (sqlite3_column_int64 (stmt, 17) != 0)
            holder.innerClips.push_back (innerPlaceholder());
    }

    ArrangementAudioClip readRow (sqlite3_stmt* stmt, bool innerPass)
    {
        ArrangementAudioClip row;
        row.clipId = sqlite3_column_int64 (stmt, 0);
        row.trackId = sqlite3_column_int64 (stmt, 1);
        // SQLite reads NULL as 0 here, which gives the "no sample" value.
        row.sampleId = sqlite3_column_int64 (stmt, 25);
        row.algorithm = TonvikRead::text (stmt, 27);
        const auto projectPath = TonvikRead::string (stmt, 18);
        // A juce::File must be built from an absolute path; with any other text the field stays an
        // empty file.
        if (juce::File::isAbsolutePath (projectPath))
            row.projectFile = juce::File (projectPath);
        row.samplePath = TonvikRead::string (stmt, 19);
        row.external = QueryHelpers::bytes (stmt, 20) == "true";

        readOuter (stmt, row.clip);
        if (! innerPass)
        {
            addAudio (stmt, row.clip);
            return row;
        }

        tonvik::Clip inner;
        readInner (stmt, inner);
        addAudio (stmt, inner);

        const auto otherChildren = sqlite3_column_int64 (stmt, 28);
        const auto audioChildren = sqlite3_column_int64 (stmt, 38);
        row.severalInside = audioChildren >= 2;
        // Flattening is tried only with two or more audio inner clips and none without audio. A
        // single one stays nested, and so does one that flattenInside refuses.
        if (row.severalInside && otherChildren == 0 && flattenInside (row.clip, inner))
            return row;

        // The inner clip with the audio must come first, as warpHolder looks only there.
        row.clip.innerClips.push_back (std::move (inner));
        // All other audio inner clips share one placeholder, the rest get one each: with 3 audio
        // and 2 other inner clips, 2 + 1 = 3 placeholders follow the real one.
        const auto placeholders = otherChildren + (row.severalInside ? 1 : 0);
        for (std::int64_t i = 0; i < placeholders; ++i)
            row.clip.innerClips.push_back (innerPlaceholder());
        return row;
    }

    // Finds the audio content of a finished row: the clip's own first content after the first pass
    // or after flattening, else that of the first inner clip. The pointer holds until one of these
    // lists changes.
    tonvik::Content* warpHolder (tonvik::Clip& clip)
    {
        if (! clip.contents.empty())
            return &clip.contents.front();
        if (! clip.innerClips.empty() && ! clip.innerClips.front().contents.empty())
            return &clip.innerClips.front().contents.front();
        return nullptr;
    }

    juce::String readRows (TonvikDatabase& database, long long projectId, long long sceneId, std::vector<ArrangementAudioClip>& rows)
    {
        // Only the scene filter contains ?2, so the scene id is bound below under the same
        // condition.
        const juce::String filter = sceneId != 0 ? sceneFilter : arrangementFilter;
        // Times are compared as numbers, because as text "10" would sort before "9".
        const juce::String passes[] = {
            juce::String ("SELECT ") + sharedColumns + ownAudioSql + filter
                + " ORDER BY c.track_id, CAST(c.time AS REAL), c.id, co.position",
            juce::String ("SELECT ") + sharedColumns + innerAudioColumns + innerAudioSql + filter
                + " ORDER BY c.track_id, CAST(c.time AS REAL), c.id, src.id",
        };

        std::vector<std::int64_t> contentIds;
        for (int pass = 0; pass < 2; ++pass)
        {
            TonvikDatabase::Statement statement (database, passes[pass]);
            auto* stmt = statement.stmt;
            if (stmt == nullptr)
                return database.lastError;
            sqlite3_bind_int64 (stmt, 1, projectId);
            if (sceneId != 0)
                sqlite3_bind_int64 (stmt, 2, sceneId);

            auto error = QueryHelpers::eachRow (stmt, [&]
            {
                // Both lists grow together, so one index names a row and its content id.
                contentIds.push_back (sqlite3_column_int64 (stmt, 24));
                rows.push_back (readRow (stmt, pass == 1));
            });
            if (error.isNotEmpty())
                return error;
        }

        TonvikDatabase::Statement warps (database, warpsSql);
        if (warps.stmt == nullptr)
            return database.lastError;

        // No row is added any more, so pointers into the rows stay valid while their warp points
        // arrive.
        for (std::size_t i = 0; i < contentIds.size(); ++i)
        {
            // SQLite refuses to bind to a statement that has been stepped and not reset.
            warps.reset();
            sqlite3_bind_int64 (warps.stmt, 1, contentIds[i]);
            auto* holder = warpHolder (rows[i].clip);
            auto error = QueryHelpers::eachRow (warps.stmt, [&]
            {
                if (holder != nullptr)
                    holder->warps.push_back ({ QueryHelpers::bytes (warps.stmt, 0), QueryHelpers::bytes (warps.stmt, 1) });
            });
            if (error.isNotEmpty())
                return error;
        }
        return {};
    }
} // namespace

juce::String loadArrangementAudio (const juce::File& databaseFile, long long projectId, std::vector<ArrangementAudioClip>& rows,
                                   long long sceneId)
{
    // Cleared before opening, so a database that cannot be opened leaves no rows of an earlier
    // call.
    rows.clear();

    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
        return database.lastError;

    auto error = readRows (database, projectId, sceneId, rows);
    // Runs after an error too, so that the rows read until then also carry the scene placement.
    if (sceneId != 0)
        for (auto& row : rows)
            row.clip.placement = tonvik::Placement::scene;
    return error;
}
} // namespace TonvikQueries
