/*
 * Loads project names, sample keys, clip pictures, playback data, clip rows and similarity
 * features from the SQLite database for the studio views. Each loader first empties its output and
 * returns an error text that is empty on success; what was read before a failure stays in the
 * output. loadClips joins its tables in memory by id instead of in SQL, and its list, in clip id
 * order, is what loadSimilarities takes as input. Projects with a removal mark are filtered out in
 * the name, clip and similarity loaders, while loadPictures and loadPlayback do not test for it.
 */
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include "Core/Analysis/Sound/SimilarityTexts.h"
#include "Core/Music/Bars.h"
#include "Library/Database/CurrentCalcVersion.h"
#include "Library/Database/IndexHints.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Queries/FilterStudio/ClipPositions.h"
#include "Library/Database/QueryRows.h"
#include "Library/Writing/UsedNotePackets.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace TonvikStudioQueries
{
namespace
{
    using QueryHelpers::bytes;

    // Ends before any WHERE, so that each caller can append its own condition. The left joins keep
    // projects without user data or analysis; for these removed_at is NULL, which counts as not
    // removed. readProjectName reads the columns by number and has to change with this list.
    const char* const projectNameColumns = R"sql(SELECT p.id, COALESCE (u.display_name, ''), COALESCE (p.title, ''), p.path,
       COALESCE (p.application_name, ''), COALESCE (p.artist, ''), COALESCE (p.genre, ''), COALESCE (p.comment, ''),
       COALESCE (p.source_format, ''), a.date_in_file, u.user_year, p.source_modified,
       COALESCE (p.application_version, '')
FROM projects p
LEFT JOIN user_project_data u ON u.project_uid=p.uid
LEFT JOIN project_analysis a ON a.project_id=p.id)sql";

    // The project facts every clip row repeats are read once per project, and only the clips
    // of projects read here are kept: far fewer column reads than one join per clip.
    const char* const clipProjectsSql = R"sql(SELECT p.id, COALESCE (p.application_name, ''), COALESCE (p.time_sig_num, ''),
       COALESCE (p.time_sig_den, ''), p.time_sig_automated, COALESCE (p.tempo, ''), p.tempo_automated
FROM projects p
LEFT JOIN user_project_data u ON u.project_uid=p.uid
WHERE u.removed_at IS NULL)sql";

    // The tracks are few and read once: a look-up of every clip's track in SQL costs more.
    // A clip whose track is not in the table is left out, as a join would leave it.
    const char* const clipTracksSql = "SELECT id, COALESCE (name, '') FROM tracks";

    // The order by id is a requirement: ClipPositions and loadSimilarities both depend on it.
    // Clips without an analysis row stay in with NULL columns, while the condition on placement
    // also drops a NULL placement, because a comparison with NULL is not true.
    const char* const clipsSql = R"sql(SELECT c.id, c.project_id, COALESCE (c.name, ''), c.track_id,
       a.used_ticks, a.pitch_low, a.pitch_high, a.key, a.fingerprint, COALESCE (a.key_reason, ''), a.key_fits, c.enable,
       a.note_count
FROM clips c
LEFT JOIN clip_analysis a ON a.clip_id=c.id
WHERE c.placement<>'inner'
ORDER BY c.id)sql";

    // Counted by kind, so that audio whose sample was never resolved is not taken for notes.
    // One pass over the table in its own order: walking it in clip order through the index
    // looks every row up again.
    const char* const contentKindsSql = "SELECT clip_id,kind='notes' FROM contents NOT INDEXED";

    const char* const labelsSql = "SELECT clip_id,label,source FROM clip_labels";

    // Read in table order, which needs no index walk; the records are put in project order after.
    const char* const calcsSql = "SELECT project_id,calc_name,calc_version FROM project_calcs";

    // Only projects that are not removed and record the similarity calculation at ?1
    // contribute rows; they are found once, not tested for every clip.
    const char* const similarProjectsSql = R"sql(SELECT p.id FROM projects p
LEFT JOIN user_project_data u ON u.project_uid=p.uid
JOIN project_calcs pc ON pc.project_id=p.id AND pc.calc_name='aehnlichkeit-c' AND pc.calc_version=?1
WHERE u.removed_at IS NULL)sql";

    // Uses the same condition as clipsSql. Clips of removed projects are counted too, so the
    // number can be higher than that of the rows kept.
    const char* const outerClipCountSql = "SELECT count(*) FROM clips WHERE placement<>'inner'";

    // In clip id order, the table's own; the clips come from loadClips, which has walked the
    // clips table already.
    const char* const similaritiesSql
        = "SELECT clip_id, melody, rhythm, chord, COALESCE (similarity_reason, '') FROM clip_similarity_features ORDER BY clip_id";

    // ?1 is the clip id, ?2 and ?3 are the calculation versions that count as current. The two
    // EXISTS columns read 1 only if the project records exactly that version, so a clip computed
    // with an older one still loads but is marked as not current.
    const char* const playbackSql = R"sql(SELECT a.used_notes, a.used_ticks, COALESCE (a.used_notes_reason, ''), a.used_expressions,
       COALESCE (a.used_expressions_reason, ''), COALESCE (p.tempo, ''), p.tempo_automated,
       EXISTS (SELECT 1 FROM project_calcs pc WHERE pc.project_id=p.id AND pc.calc_name='klingende-noten' AND pc.calc_version=?2),
       EXISTS (SELECT 1 FROM project_calcs pc WHERE pc.project_id=p.id AND pc.calc_name='wie-benutzt' AND pc.calc_version=?3),
       COALESCE (c.name, ''), COALESCE (t.name, '')
FROM clips c
JOIN projects p ON p.id=c.project_id
LEFT JOIN tracks t ON t.id=c.track_id
LEFT JOIN clip_analysis a ON a.clip_id=c.id
WHERE c.id=?1)sql";

    std::string fileStemOf (const juce::File& file)
    {
        // Only the last extension goes: "Song.v2.mid" gives "Song.v2".
        return file.getFileNameWithoutExtension().toStdString();
    }

    /** The stored path as a file; a path that is not absolute is taken from the root, which
        keeps its file and folder names. */
    juce::File fileOf (const juce::String& path)
    {
        // "Music/Song.mid" becomes "/Music/Song.mid", from which the folder name "Music" can still
        // be taken.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File ("/" + path);
    }

    ProjectName readProjectName (sqlite3_stmt* stmt)
    {
        ProjectName name;
        name.projectId = sqlite3_column_int64 (stmt, 0);
        const auto displayName = TonvikRead::string (stmt, 1);
        const auto title = TonvikRead::string (stmt, 2);
        const auto path = TonvikRead::string (stmt, 3);
        // An empty path stays an empty file instead of becoming the root, and the folder name is
        // then left empty below.
        const auto file = path.isEmpty() ? juce::File() : fileOf (path);
        name.fileStem = fileStemOf (file);
        name.folderName = file == juce::File() ? std::string() : file.getParentDirectory().getFileName().toStdString();
        name.application = bytes (stmt, 4);
        name.artist = bytes (stmt, 5);
        name.genre = bytes (stmt, 6);
        name.comment = bytes (stmt, 7);
        name.sourceFormat = bytes (stmt, 8);
        name.dateInFile = QueryHelpers::optionalInt64 (stmt, 9);
        name.userYear = QueryHelpers::optionalInt64 (stmt, 10);
        name.sourceModified = QueryHelpers::optionalInt64 (stmt, 11);
        name.applicationVersion = bytes (stmt, 12);
        // The name shown is the first of these that is not empty: the user's display name, the
        // stored title, the file stem. An empty title therefore falls through to the stem just
        // like a NULL one, which the query has already turned into an empty text.
        name.name = displayName.isNotEmpty() ? displayName : title.isNotEmpty() ? title : QueryHelpers::utf8 (name.fileStem);
        return name;
    }

    // Copies the packet, because SQLite's column memory is valid only until the statement is
    // stepped or reset. A NULL column gives an empty vector, so a caller that must tell NULL from
    // empty has to test the column itself, as loadPlayback does.
    std::vector<std::uint8_t> packetOf (sqlite3_stmt* stmt, int column)
    {
        std::size_t size = 0;
        const auto* data = QueryHelpers::blob (stmt, column, size);
        return data != nullptr ? std::vector<std::uint8_t> (data, data + size) : std::vector<std::uint8_t>();
    }

    /** What the clip rows of one project share. */
    struct ClipProject
    {
        std::string application, timeSigNum, timeSigDen, tempo;
        bool timeSigAutomated = false;
        bool tempoAutomated = false;
    };

    using ClipProjects = std::unordered_map<std::int64_t, ClipProject>;

    /** Fills a fresh row in place: a row is large, and half a million of them moved in would
        cost more than their columns. */
    void readClipRow (sqlite3_stmt* stmt, const ClipProject& project, const std::string& trackName, ClipRow& clip)
    {
        clip.clipId = sqlite3_column_int64 (stmt, 0);
        clip.projectId = sqlite3_column_int64 (stmt, 1);
        clip.name = QueryHelpers::bytes (stmt, 2);
        clip.trackId = sqlite3_column_int64 (stmt, 3);
        clip.trackName = trackName;
        clip.usedTicks = QueryHelpers::optionalInt64 (stmt, 4);
        clip.pitchLow = QueryHelpers::optionalInt32 (stmt, 5);
        clip.pitchHigh = QueryHelpers::optionalInt32 (stmt, 6);
        clip.key = TonvikRead::text (stmt, 7);
        clip.fingerprint = TonvikRead::text (stmt, 8);
        clip.keyReason = QueryHelpers::bytes (stmt, 9);
        clip.keyFits = QueryHelpers::optionalInt64 (stmt, 10);
        // NULL reads as empty, which neither word is.
        const auto enable = QueryHelpers::bytesView (stmt, 11);
        // Just these two spellings disable a clip; any other text, such as "False", leaves it
        // enabled.
        clip.disabled = enable == "0" || enable == "false";
        clip.noteCount = QueryHelpers::optionalInt64 (stmt, 12);
        clip.application = project.application;
        clip.timeSigNum = project.timeSigNum;
        clip.timeSigDen = project.timeSigDen;
        clip.timeSigAutomated = project.timeSigAutomated;
        clip.tempo = project.tempo;
        clip.tempoAutomated = project.tempoAutomated;
    }

    // The contents of one clip: how many there are, and how many of them are notes.
    struct ContentCount
    {
        std::int64_t all = 0;
        std::int64_t notes = 0;
    };

    // A single notes entry decides the kind. Three contents with one of notes give "notes", two
    // without notes give "audio", and a clip without contents gets an empty kind.
    std::string kindOf (const ContentCount& count)
    {
        if (count.notes > 0)
            return "notes";
        return count.all > 0 ? "audio" : std::string();
    }
} // namespace

juce::String loadProjectNames (TonvikDatabase& database, std::vector<ProjectName>& names, bool includeRemoved)
{
    names.clear();
    // The line breaks also separate the pieces; without them the appended words would run into the
    // last line of the column text.
    const auto sql = juce::String (projectNameColumns) + (includeRemoved ? "" : "\nWHERE u.removed_at IS NULL") + "\nORDER BY p.id";
    return QueryRows::eachRowOfQuery (database, sql, [&] (sqlite3_stmt* stmt) { names.push_back (readProjectName (stmt)); });
}

juce::String loadProjectNamesOf (TonvikDatabase& database, const std::set<std::int64_t>& projectIds,
                                 std::vector<ProjectName>& names)
{
    names.clear();
    if (projectIds.empty())
        return {};

    // One statement is prepared and run once per id. Ids that are unknown or belong to a removed
    // project simply yield no row, so names can be shorter than projectIds. The result is in
    // ascending id order, as the set is.
    TonvikDatabase::Statement statement (database, juce::String (projectNameColumns) + "\nWHERE u.removed_at IS NULL AND p.id=?1");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    for (const auto id : projectIds)
    {
        // SQLite refuses to bind a statement that has been stepped and not reset, so the reset has
        // to come before the bind.
        statement.reset();
        sqlite3_bind_int64 (stmt, 1, id);
        auto error = QueryHelpers::eachRow (stmt, [&] { names.push_back (readProjectName (stmt)); });
        if (error.isNotEmpty())
            return error;
    }
    return {};
}

// Walks all samples that have a key once and hands each key to the items registered for that
// sample. An item with several samples collects several keys, repeated ones included, and an item
// without any key gets no entry in the map.
juce::String loadSampleKeys (TonvikDatabase& database, const ItemsBySample& itemsBySample, KeysByItem& keysByItem)
{
    keysByItem.clear();
    return QueryRows::eachRowOfQuery (database, "SELECT id,sample_key FROM samples WHERE sample_key IS NOT NULL", [&] (sqlite3_stmt* stmt)
    {
        const auto items = itemsBySample.find (sqlite3_column_int64 (stmt, 0));
        if (items == itemsBySample.end())
            return;
        const auto key = QueryHelpers::bytes (stmt, 1);
        for (const auto item : items->second)
            keysByItem[item].push_back (key);
    });
}

// Fetches the pictures of all given clips with one statement. The rows come back in no promised
// order, a repeated id gives one row and an unknown id none, so results have to be matched by
// clipId and not by position.
juce::String loadPictures (TonvikDatabase& database, const std::vector<std::int64_t>& clipIds, std::vector<PictureRow>& rows)
{
    rows.clear();
    if (clipIds.empty())
        return {};

    // One parameter per clip: three ids give "?,?,?".
    juce::String placeholders;
    for (std::size_t i = 0; i < clipIds.size(); ++i)
        placeholders << (i == 0 ? "?" : ",?");

    // The versions are written into the text as numbers, which leaves the clip ids as the only
    // parameters, numbered from 1.
    const auto sql = juce::String (R"sql(SELECT c.id, a.used_notes, a.used_ticks, COALESCE (a.used_notes_reason, ''),
       p.time_sig_num, p.time_sig_den, p.time_sig_automated,
       EXISTS (SELECT 1 FROM project_calcs pc WHERE pc.project_id=c.project_id AND pc.calc_name='klingende-noten'
               AND pc.calc_version=)sql")
        + juce::String (currentCalcVersion ("klingende-noten")) + R"sql(),
       EXISTS (SELECT 1 FROM project_calcs pc WHERE pc.project_id=c.project_id AND pc.calc_name='wie-benutzt'
               AND pc.calc_version=)sql"
        + juce::String (currentCalcVersion ("wie-benutzt")) + R"sql()
FROM clips c
JOIN projects p ON p.id=c.project_id
LEFT JOIN clip_analysis a ON a.clip_id=c.id
WHERE c.id IN ()sql" + placeholders + ")";

    TonvikDatabase::Statement statement (database, sql);
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    for (std::size_t i = 0; i < clipIds.size(); ++i)
        sqlite3_bind_int64 (stmt, (int) i + 1, clipIds[i]);

    return QueryHelpers::eachRow (stmt, [&]
    {
        PictureRow row;
        row.clipId = sqlite3_column_int64 (stmt, 0);
        row.usedNotes = packetOf (stmt, 1);
        row.usedTicks = QueryHelpers::optionalInt64 (stmt, 2);
        row.usedNotesReason = TonvikRead::string (stmt, 3);
        // A bar length is set only if the time signature is not automated, as no single length
        // would fit the whole clip otherwise. It also stays unset when barLength cannot derive one
        // from the two stored texts.
        if (sqlite3_column_int64 (stmt, 6) == 0)
            if (const auto bar = tonvik::barLength (bytes (stmt, 4), bytes (stmt, 5)); bar.known)
                row.barTicks = bar.value;
        row.notesCurrent = sqlite3_column_int64 (stmt, 7) != 0;
        row.usesCurrent = sqlite3_column_int64 (stmt, 8) != 0;
        rows.push_back (std::move (row));
    });
}

// Loads what is needed to play one clip. The fields are filled step by step, so after an error
// text the row may already hold notes and reasons while tempo, flags and names still have their
// defaults; callers have to check the error first.
juce::String loadPlayback (TonvikDatabase& database, std::int64_t clipId, PlaybackRow& row)
{
    row = PlaybackRow();

    TonvikDatabase::Statement statement (database, playbackSql);
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    sqlite3_bind_int64 (stmt, 1, clipId);
    sqlite3_bind_int (stmt, 2, currentCalcVersion ("klingende-noten"));
    sqlite3_bind_int (stmt, 3, currentCalcVersion ("wie-benutzt"));

    // One step is enough, since the condition names a single clip id. A finished statement without
    // a row means that there is no such clip, which is kept apart from a failed step.
    const int rc = sqlite3_step (stmt);
    if (rc == SQLITE_DONE)
        return "Clip not found";
    if (rc != SQLITE_ROW)
        return TonvikRead::stepError (stmt);

    // Tested on the column, because a copied packet is empty for NULL as well and could not tell
    // the two apart.
    const bool hasNotes = ! TonvikRead::isNull (stmt, 0);
    if (hasNotes)
        row.usedNotes = packetOf (stmt, 0);
    row.usedTicks = QueryHelpers::optionalInt64 (stmt, 1);
    row.usedNotesReason = bytes (stmt, 2);
    row.usedExpressionsReason = bytes (stmt, 4);

    // A NULL packet with the reason "keine" means the analysis found no expressions: the notes
    // then play as they are.
    const bool hasExpressions = ! TonvikRead::isNull (stmt, 3);
    // Two cases give expressions: a stored packet, or known notes with the reason "keine". In all
    // others, such as a NULL packet with another reason, row.expressions stays unset and only the
    // reason tells why.
    if (hasExpressions || (hasNotes && row.usedExpressionsReason == "keine"))
    {
        std::vector<tonvik::UsedNote> notes;
        // The notes are unpacked first in both cases: the expressions packet is decoded against
        // their number, and without a packet they become the expressions' notes themselves.
        if (auto error = tonvik::unpackUsedNotes (row.usedNotes.data(), row.usedNotes.size(), notes); ! error.empty())
            return "Used notes packet is unreadable: " + QueryHelpers::utf8 (error);

        tonvik::UsedExpressions expressions;
        if (hasExpressions)
        {
            std::size_t size = 0;
            const auto* packet = QueryHelpers::blob (stmt, 3, size);
            if (auto error = tonvik::unpackUsedExpressions (packet, size, notes.size(), expressions); ! error.empty())
                return "Used expressions packet is unreadable: " + QueryHelpers::utf8 (error);
            // Runs after decoding, since it completes the expressions just read with the notes of
            // the same clip.
            tonvik::completeUsedExpressionNotes (expressions, notes);
        }
        else
        {
            expressions.notes = std::move (notes);
        }
        row.expressions = std::move (expressions);
    }

    row.tempo = bytes (stmt, 5);
    row.tempoAutomated = sqlite3_column_int64 (stmt, 6) != 0;
    row.notesCurrent = sqlite3_column_int64 (stmt, 7) != 0;
    row.usesCurrent = sqlite3_column_int64 (stmt, 8) != 0;
    row.clipName = bytes (stmt, 9);
    row.trackName = bytes (stmt, 10);
    return {};
}

// Builds the clip list in passes: projects and tracks first, then the clips, then contents,
// samples and labels attached by clip id, and last the calculations per project. The order
// matters, because each pass looks up ids that an earlier one collected. An error in between
// returns at once, with clips that may still lack samples, labels or kind.
juce::String loadClips (TonvikDatabase& database, std::vector<ClipRow>& clips, std::vector<ProjectCalcs>& projectCalcs)
{
    clips.clear();
    projectCalcs.clear();

    ClipProjects projects;
    auto error = QueryRows::eachRowOfQuery (database, clipProjectsSql, [&] (sqlite3_stmt* stmt)
    {
        // The values follow the member order of ClipProject, four texts and then two flags, which
        // is why column 5 is read before column 4.
        projects[sqlite3_column_int64 (stmt, 0)] = { bytes (stmt, 1), bytes (stmt, 2), bytes (stmt, 3), bytes (stmt, 5),
                                                     sqlite3_column_int64 (stmt, 4) != 0, sqlite3_column_int64 (stmt, 6) != 0 };
    });
    if (error.isNotEmpty())
        return error;

    // Half a million rows: room for them at once spares moving them along as the list grows.
    clips.reserve (QueryHelpers::countOf (database, outerClipCountSql));
    std::unordered_map<std::int64_t, std::string> trackNames;
    error = QueryRows::eachRowOfQuery (database, clipTracksSql, [&] (sqlite3_stmt* stmt)
    {
        trackNames.emplace (sqlite3_column_int64 (stmt, 0), QueryHelpers::bytes (stmt, 1));
    });
    if (error.isNotEmpty())
        return error;

    error = QueryRows::eachRowOfQuery (database, clipsSql, [&] (sqlite3_stmt* stmt)
    {
        // The map holds no removed projects, so this look-up is what keeps their clips out of the
        // list.
        const auto project = projects.find (sqlite3_column_int64 (stmt, 1));
        if (project == projects.end())
            return;
        // Only a whole number can equal a track's id; anything else met no track in the join.
        if (sqlite3_column_type (stmt, 3) != SQLITE_INTEGER)
            return;
        // The row is appended only once project and track are both found, so the list never holds
        // a half-filled clip. Skipping rows does not disturb the id order of the query.
        if (const auto track = trackNames.find (sqlite3_column_int64 (stmt, 3)); track != trackNames.end())
            readClipRow (stmt, project->second, track->second, clips.emplace_back());
    });
    if (error.isNotEmpty())
        return error;

    // Keeps a reference to clips and positions within it. From here on the list may have its rows
    // changed, but must not grow, shrink or be reordered.
    const ClipPositions positions (clips);
    const auto clipOf = [&] (sqlite3_stmt* stmt) -> ClipRow*
    {
        const auto found = positions.of (sqlite3_column_int64 (stmt, 0));
        return found != ClipPositions::none ? &clips[found] : nullptr;
    };

    // Runs parallel to clips, with the same position for the same clip.
    std::vector<ContentCount> counts (clips.size());
    error = QueryRows::eachRowOfQuery (database, contentKindsSql, [&] (sqlite3_stmt* stmt)
    {
        if (const auto found = positions.of (sqlite3_column_int64 (stmt, 0)); found != ClipPositions::none)
        {
            ++counts[found].all;
            // The column is the result of a comparison, 1 for notes and 0 for another kind, so
            // adding it up counts the notes.
            counts[found].notes += sqlite3_column_int64 (stmt, 1);
        }
    });
    if (error.isNotEmpty())
        return error;

    // INDEXED BY makes SQLite reject the statement if that index cannot be used, so index and
    // query have to change together. A clip that uses one sample in two contents gets its id
    // twice.
    error = QueryRows::eachRowOfQuery (database,
                          juce::String ("SELECT clip_id,sample_id FROM contents INDEXED BY ") + IndexHints::contentsBySample
                              + " WHERE sample_id IS NOT NULL",
                          [&] (sqlite3_stmt* stmt)
                          {
                              if (auto* clip = clipOf (stmt))
                                  clip->sampleIds.push_back (sqlite3_column_int64 (stmt, 1));
                          });
    if (error.isNotEmpty())
        return error;

    // Labels are appended in the order the rows arrive; the query promises none.
    error = QueryRows::eachRowOfQuery (database, labelsSql, [&] (sqlite3_stmt* stmt)
    {
        if (auto* clip = clipOf (stmt))
            clip->labels.emplace_back (QueryHelpers::bytes (stmt, 1), QueryHelpers::bytes (stmt, 2));
    });
    if (error.isNotEmpty())
        return error;

    for (std::size_t i = 0; i < clips.size(); ++i)
        clips[i].kind = kindOf (counts[i]);

    // A project's calculations are written together and mostly come in a run, so the run's
    // project is looked up once.
    std::unordered_map<std::int64_t, std::size_t> calcPositions;
    // The project id means something only while run is set. A null run forces a look-up, so 0 is
    // never mistaken for a project already found.
    std::int64_t runProject = 0;
    ProjectCalcs* run = nullptr;
    error = QueryRows::eachRowOfQuery (database, calcsSql, [&] (sqlite3_stmt* stmt)
    {
        const auto projectId = sqlite3_column_int64 (stmt, 0);
        // For a project that is not listed, run stays null and each of its rows comes through here
        // again and is skipped.
        if (run == nullptr || projectId != runProject)
        {
            run = nullptr;
            runProject = projectId;
            if (! projects.contains (projectId))
                return;
            // The current size is the index the new entry is about to get: with two projects
            // listed, a third is stored under 2. If the project turns up again in a later run, its
            // first entry is found and extended.
            auto [position, isNew] = calcPositions.try_emplace (projectId, projectCalcs.size());
            if (isNew)
                projectCalcs.push_back ({ projectId, {} });
            // Growing projectCalcs can move its entries and leave this pointer dangling. That is
            // harmless only because the list grows nowhere but in this block, where run is set
            // anew right after.
            run = &projectCalcs[position->second];
        }
        run->calcs.push_back ({ QueryHelpers::bytes (stmt, 1), sqlite3_column_int (stmt, 2) });
    });
    // Sorting makes the positions in calcPositions stale, so it has to come after the last
    // look-up. It also runs if the last query failed, whose error is then returned.
    std::sort (projectCalcs.begin(), projectCalcs.end(), [] (const auto& a, const auto& b) { return a.projectId < b.projectId; });
    return error;
}

// Gives one row per clip whose project records the current similarity calculation, whether or not
// features are stored for it. The clips must be in ascending id order, as loadClips leaves them;
// otherwise the walk below would pass over matches.
juce::String loadSimilarities (TonvikDatabase& database, const std::vector<ClipRow>& clips, std::vector<SimilarityRow>& rows)
{
    rows.clear();

    std::unordered_set<std::int64_t> projects;
    {
        TonvikDatabase::Statement statement (database, similarProjectsSql);
        auto* stmt = statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        // The version must match exactly, so projects computed with another one contribute no rows
        // at all.
        sqlite3_bind_int (stmt, 1, currentCalcVersion ("aehnlichkeit-c"));
        if (auto error = QueryHelpers::eachRow (stmt, [&] { projects.insert (sqlite3_column_int64 (stmt, 0)); }); error.isNotEmpty())
            return error;
    }

    rows.reserve (clips.size());
    for (const auto& clip : clips)
        if (projects.contains (clip.projectId))
            rows.push_back ({ clip.clipId, {}, false });

    // Both lists come in clip id order, so the features are matched to the rows in one walk.
    std::size_t next = 0;
    return QueryRows::eachRowOfQuery (database, similaritiesSql, [&] (sqlite3_stmt* stmt)
    {
        const auto clipId = sqlite3_column_int64 (stmt, 0);
        // With rows for clips 3, 7 and 9 and features for 2 and 7, clip 2 is dropped while next
        // stays at 3; then 7 moves it one row on and matches. Since next only moves forward, both
        // lists are passed once.
        while (next < rows.size() && rows[next].clipId < clipId)
            ++next;
        if (next == rows.size() || rows[next].clipId != clipId)
            return;

        auto& row = rows[next];
        // The melody column decides whether features count as stored. If it is NULL, the row keeps
        // its unknown features and receives just the reason.
        if (! TonvikRead::isNull (stmt, 1))
        {
            tonvik::SimilarityFeatures features;
            features.melody = tonvik::decodeIntervals (QueryHelpers::bytesView (stmt, 1));
            features.rhythm = tonvik::decodeRhythm (QueryHelpers::bytesView (stmt, 2));
            features.chords = tonvik::decodeIntervals (QueryHelpers::bytesView (stmt, 3));
            row.features = QueryHelpers::computed (std::move (features));
        }
        // Set last, because assigning the computed value above replaces the whole object together
        // with its reason.
        row.features.reason = QueryHelpers::bytes (stmt, 4);
    });
}
} // namespace TonvikStudioQueries
