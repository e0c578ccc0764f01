/*
 * Rebuilds one clip from its stored rows: the clip itself, its points, curves, contents with notes
 * or audio, warps and, recursively, its inner clips. ClipLoader::load clears the target and hands
 * over to Statements::readClip, which runs six prepared statements one after another and returns
 * at the first error text. Those statements are kept between calls and shared by all levels of the
 * recursion, so each must be finished and reset before the next step uses it. loadClip wraps a
 * loader for a single use.
 */
#include "Library/Queries/QueriesClip.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Writing/StoredPlacement.h"

#include <vector>

namespace TonvikQueries
{
namespace
{
    // Read by position in readClipRow. The LEFT JOINs keep the clip's row when it has no track or
    // no scene.
    const char* const clipRowSql = R"sql(SELECT c.placement, c.slot_daw_id, c.name, c.color, c.comment, c.time, c.duration,
       c.play_start, c.play_stop, c.loop_start, c.loop_end, c.time_unit, c.content_time_unit, c.fade_time_unit,
       c.fade_in_time, c.fade_out_time, c.enable, c.unsupported, t.daw_id, s.daw_id
FROM clips c
LEFT JOIN tracks t ON t.id = c.track_id
LEFT JOIN scenes s ON s.id = c.scene_id
WHERE c.id = ?1)sql";

    const char* const pointsSql = "SELECT time, value, interpolation, unit FROM clip_points WHERE clip_id = ?1 ORDER BY position";

    const char* const curvesSql
        = "SELECT expression,channel,controller,key,unit,points_pack FROM clip_curves WHERE clip_id=?1 ORDER BY position";

    // One SELECT serves both kinds of content: the packs in columns 3 and 4 are read for notes,
    // columns 6 to 13 for audio. The path and external flag come from the linked sample and are
    // NULL without one.
    const char* const contentsSql = R"sql(SELECT id, daw_id, kind, notes_pack, expressions_pack, sample_id, audio_duration,
       audio_channels, audio_sample_rate, audio_algorithm,
       (SELECT path FROM samples WHERE id = contents.sample_id),
       (SELECT external FROM samples WHERE id = contents.sample_id),
       warp_time_unit, warp_content_time_unit
FROM contents WHERE clip_id = ?1 ORDER BY position)sql";

    const char* const warpsSql = "SELECT time, content_time FROM content_warps WHERE content_id = ?1 ORDER BY position";

    const char* const innerIdsSql = "SELECT id FROM clips WHERE parent_clip_id = ?1 ORDER BY id";

    void readClipRow (sqlite3_stmt* stmt, tonvik::Clip& clip)
    {
        using TonvikRead::text;
        clip.placement = storedPlacement (QueryHelpers::bytes (stmt, 0));
        clip.slotDawId = text (stmt, 1);
        // The order must match columns 2 to 16 of clipRowSql, since the loop below only counts
        // upwards: name is column 2, enable, the fifteenth entry, is column 16. A new column
        // between them needs its entry at the same place here.
        std::optional<std::string>* const fields[] = {
            &clip.name,      &clip.color,    &clip.comment,         &clip.time,         &clip.duration,
            &clip.playStart, &clip.playStop, &clip.loopStart,       &clip.loopEnd,      &clip.timeUnit,
            &clip.contentTimeUnit, &clip.fadeTimeUnit, &clip.fadeInTime, &clip.fadeOutTime, &clip.enable,
        };
        int column = 2;
        for (auto* field : fields)
            *field = text (stmt, column++);
        clip.unsupported = text (stmt, 17);
        clip.trackDawId = QueryHelpers::bytes (stmt, 18);
        clip.sceneDawId = text (stmt, 19);
    }

    /** The notes of a notes content and their expressions, or the error that ends the load. */
    juce::String readNotes (sqlite3_stmt* stmt, tonvik::Content& content)
    {
        std::size_t size = 0;
        const auto* notesPacket = QueryHelpers::blob (stmt, 3, size);
        if (auto error = tonvik::unpackNotes (notesPacket, size, content.notes); ! error.empty())
            return "Notenpaket nicht lesbar: " + QueryHelpers::utf8 (error);

        // A NULL expressions pack is no error; the notes just unpacked stand without further data.
        if (TonvikRead::isNull (stmt, 4))
            return {};

        const auto* expressionsPacket = QueryHelpers::blob (stmt, 4, size);
        std::vector<tonvik::NoteExpressionData> entries;
        // The unpacker is given the number of notes, so the notes have to be unpacked first.
        if (auto error = tonvik::unpackExpressions (expressionsPacket, size, content.notes.size(), entries); ! error.empty())
            return "Notenausdruecke nicht lesbar: " + QueryHelpers::utf8 (error);

        // Entries belong to notes by index: entry 0 completes note 0. The double bound keeps both
        // accesses in range if the two lengths differ.
        for (std::size_t i = 0; i < entries.size() && i < content.notes.size(); ++i)
        {
            content.notes[i].rel = std::move (entries[i].rel);
            content.notes[i].expressions = std::move (entries[i].expressions);
        }
        return {};
    }
} // namespace

// Holds the prepared statements of a loader, so that loading many clips prepares each text once.
// It keeps a reference to the database, which therefore has to outlive it.
struct ClipLoader::Statements
{
    explicit Statements (TonvikDatabase& db) : database (db) {}

    /** The statement of the text, prepared on first use, reset and bound to `id`; nullptr
        when it cannot be prepared. */
    sqlite3_stmt* bound (std::unique_ptr<TonvikDatabase::Statement>& slot, const char* sql, long long id)
    {
        if (slot == nullptr)
            slot = std::make_unique<TonvikDatabase::Statement> (database, sql);
        auto* stmt = slot->stmt;
        if (stmt == nullptr)
        {
            // Try again next time: the failure may have been passing (a busy schema).
            slot.reset();
            return nullptr;
        }
        // The arrow matters: this rewinds the statement and keeps it, while slot.reset() above
        // destroys it. SQLite refuses to bind a statement that has been stepped and not reset.
        slot->reset();
        sqlite3_bind_int64 (stmt, 1, id);
        return stmt;
    }

    juce::String readClip (long long clipId, tonvik::Clip& clip, bool& found);

    TonvikDatabase& database;
    std::unique_ptr<TonvikDatabase::Statement> clipRow, points, curves, contents, warps, innerIds;
};

// Fills `clip` and sets `found` once its row exists; an unknown id returns no error and leaves
// `found` false, which load turns into a message. After an error `clip` may be partly filled.
juce::String ClipLoader::Statements::readClip (long long clipId, tonvik::Clip& clip, bool& found)
{
    // Every statement is reset as soon as it is done, so that only one is ever active.
    struct Done
    {
        // Runs on every way out of the enclosing block, early error returns included.
        ~Done() { if (stmt != nullptr) sqlite3_reset (stmt); }
        sqlite3_stmt* stmt;
    };

    {
        auto* stmt = bound (clipRow, clipRowSql, clipId);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        const int rc = sqlite3_step (stmt);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (stmt);
        found = true;
        // The column values have to be copied here, as SQLite invalidates them once `done` resets
        // the statement.
        readClipRow (stmt, clip);
    }

    {
        auto* stmt = bound (points, pointsSql, clipId);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        auto error = QueryHelpers::eachRow (stmt, [&]
        {
            clip.points.push_back ({ QueryHelpers::bytes (stmt, 0), QueryHelpers::bytes (stmt, 1),
                                     TonvikRead::text (stmt, 2), TonvikRead::text (stmt, 3) });
        });
        if (error.isNotEmpty())
            return error;
    }

    {
        auto* stmt = bound (curves, curvesSql, clipId);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        auto error = QueryHelpers::eachRowUntil (stmt, [&]() -> juce::String
        {
            tonvik::ClipCurve curve;
            curve.expression = QueryHelpers::bytes (stmt, 0);
            curve.channel = TonvikRead::text (stmt, 1);
            curve.controller = TonvikRead::text (stmt, 2);
            curve.key = TonvikRead::text (stmt, 3);
            curve.unit = TonvikRead::text (stmt, 4);
            std::size_t size = 0;
            const auto* packet = QueryHelpers::blob (stmt, 5, size);
            // A pack that cannot be read ends the whole load with a message; the curve is appended
            // only after its points are complete.
            if (auto unpackError = tonvik::unpackCurvePoints (packet, size, curve.points); ! unpackError.empty())
                return "Clip-Kurve nicht lesbar: " + QueryHelpers::utf8 (unpackError);
            clip.curves.push_back (std::move (curve));
            return {};
        });
        if (error.isNotEmpty())
            return error;
    }

    // Runs parallel to clip.contents: each row adds one entry to both, so contentIds[i] is the row
    // id of clip.contents[i]. The warp query needs that id, and Content is not given it.
    std::vector<std::int64_t> contentIds;
    {
        auto* stmt = bound (contents, contentsSql, clipId);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        auto error = QueryHelpers::eachRowUntil (stmt, [&]() -> juce::String
        {
            contentIds.push_back (QueryHelpers::int64 (stmt, 0));
            tonvik::Content content;
            content.dawId = TonvikRead::text (stmt, 1);
            // Any kind other than "audio" is treated as notes, so its packs are then unpacked.
            content.kind = QueryHelpers::bytes (stmt, 2) == "audio" ? tonvik::ContentKind::audio : tonvik::ContentKind::notes;

            if (content.kind == tonvik::ContentKind::audio)
            {
                content.audioPath = QueryHelpers::bytes (stmt, 10);
                content.audioExternal = TonvikRead::text (stmt, 11);
                content.audioDuration = TonvikRead::text (stmt, 6);
                content.audioChannels = TonvikRead::text (stmt, 7);
                content.audioSampleRate = TonvikRead::text (stmt, 8);
                content.audioAlgorithm = TonvikRead::text (stmt, 9);
                content.warpTimeUnit = TonvikRead::text (stmt, 12);
                content.warpContentTimeUnit = TonvikRead::text (stmt, 13);
            }
            else if (auto notesError = readNotes (stmt, content); notesError.isNotEmpty())
            {
                return notesError;
            }
            clip.contents.push_back (std::move (content));
            return {};
        });
        if (error.isNotEmpty())
            return error;
    }

    // Warps wait until the contents statement is finished. Notes contents are skipped by index,
    // not removed, so the positions still match contentIds.
    for (std::size_t i = 0; i < clip.contents.size(); ++i)
    {
        auto& content = clip.contents[i];
        if (content.kind != tonvik::ContentKind::audio)
            continue;
        auto* stmt = bound (warps, warpsSql, contentIds[i]);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        auto error = QueryHelpers::eachRow (stmt, [&]
        { content.warps.push_back ({ QueryHelpers::bytes (stmt, 0), QueryHelpers::bytes (stmt, 1) }); });
        if (error.isNotEmpty())
            return error;
    }

    // The ids are gathered before the recursion because each nested readClip rebinds this same
    // statement. If clip 10 holds 11 and 12, and 11 holds 13, the list {11, 12} survives while 13
    // is read, and 12 follows.
    std::vector<std::int64_t> innerIdList;
    {
        auto* stmt = bound (innerIds, innerIdsSql, clipId);
        if (stmt == nullptr)
            return database.lastError;
        Done done { stmt };
        auto error = QueryHelpers::eachRow (stmt, [&] { innerIdList.push_back (QueryHelpers::int64 (stmt, 0)); });
        if (error.isNotEmpty())
            return error;
    }

    // The store keeps every parent id below its clip's id, so this ends.
    for (const auto innerId : innerIdList)
    {
        tonvik::Clip inner;
        bool innerFound = false;
        if (auto error = readClip (innerId, inner, innerFound); error.isNotEmpty())
            return error;
        // Appended in id order, each inner clip already carrying its own inner clips.
        clip.innerClips.push_back (std::move (inner));
    }
    return {};
}

ClipLoader::ClipLoader (TonvikDatabase& database) : statements (std::make_unique<Statements> (database)) {}

// Defined here because destroying the Statements object needs its complete type.
ClipLoader::~ClipLoader() = default;

juce::String ClipLoader::load (long long clipId, tonvik::Clip& clip)
{
    // Drops what an earlier load left, since readClip appends to the lists and would otherwise mix
    // two clips.
    clip = tonvik::Clip();
    bool found = false;
    if (auto error = statements->readClip (clipId, clip, found); error.isNotEmpty())
        return error;
    if (! found)
        return "Kein Clip mit der Kennung " + juce::String (clipId);
    return {};
}

// Prepares its statements anew on each call; for many clips a single ClipLoader reuses them.
juce::String loadClip (TonvikDatabase& database, long long clipId, tonvik::Clip& clip)
{
    ClipLoader loader (database);
    return loader.load (clipId, clip);
}
} // namespace TonvikQueries
