#include "Plugins/ExportSounds/ExportSoundClipNotes.h"

#include "Core/Bytes/NumberText.h"
#include "Library/Queries/QueriesClip.h"
#include "Library/Database/StatementBind.h"

#include <sqlite3.h>

namespace tonvik
{
// This runs on the message thread at a drag's start, so it stays inside the one project: the
// seed keeps to it (a clip's parents are in its own project), and the outer pick asks "IN"
// rather than joining, where SQLite would build a Bloom filter over every clip of the library.
const char* const exportSoundNoteClipSql
    = "WITH RECURSIVE note_clips(id) AS ( SELECT c.id FROM clips c JOIN contents n ON n.clip_id=c.id AND n.kind='notes'"
      " WHERE c.project_id=?2"
      " UNION SELECT parent.id FROM note_clips found JOIN clips child ON child.id=found.id JOIN clips parent ON parent.id=child.parent_clip_id)"
      " SELECT c.id FROM clips c WHERE c.id IN (SELECT id FROM note_clips) AND c.project_id=?2 AND c.track_id=?1 AND c.placement<>'inner'"
      " AND (?3 = 0 OR c.id = ?3) ORDER BY CAST(c.time AS REAL), c.arrangement_index, c.id LIMIT 1";

namespace
{
std::optional<double> numberOf (const std::optional<std::string>& text)
{
    return text ? readFiniteDouble (*text) : std::nullopt;
}

void appendNotes (const Clip& clip, std::vector<Note>& notes)
{
    for (const auto& content : clip.contents)
        if (content.kind == ContentKind::notes)
            notes.insert (notes.end(), content.notes.begin(), content.notes.end());
    for (const auto& inner : clip.innerClips)
        appendNotes (inner, notes);
}
} // namespace

bool readExportSoundClipNotes (TonvikDatabase& database, const SoundSourceProject& project, const SoundSourceTrack& track,
                               std::vector<Note>& notes, std::optional<double>* loopLength, std::string* loopUnit)
{
    long long clipId = 0;
    {
        TonvikDatabase::Statement query (database, exportSoundNoteClipSql);
        if (query.stmt == nullptr || ! StatementBind::integer (query.stmt, 1, track.id) || ! StatementBind::integer (query.stmt, 2, project.id)
            || ! StatementBind::integer (query.stmt, 3, track.clipId))
            return false;
        const int step = sqlite3_step (query.stmt);
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW)
            return false;
        clipId = sqlite3_column_int64 (query.stmt, 0);
    }

    Clip clip;
    if (TonvikQueries::loadClip (database, clipId, clip).isNotEmpty())
        return false;

    if (loopLength != nullptr)
    {
        loopLength->reset();
        const auto start = numberOf (clip.loopStart), end = numberOf (clip.loopEnd);
        if (start && end && *end > *start)
            *loopLength = *end - *start;
        else if (const auto duration = numberOf (clip.duration))
            *loopLength = *duration;
    }
    if (loopUnit != nullptr)
        *loopUnit = clip.timeUnit.value_or ("beats");
    appendNotes (clip, notes);
    return true;
}
} // namespace tonvik
