/*
 * Rebuilds a stored project in memory for export, within one read transaction. The project row
 * comes first, then devices, tracks, channels and instrument samples, then the arrangement's clips
 * and behind them those of the scenes. A clip pass notes for each clip the path of list indexes
 * that leads to it, and the contents pass follows these paths to fill nested clips. Sounding notes
 * are unpacked on the spot or, when the caller wants them in separate lists, given to a decoder
 * and settled after the last row. A database error ends the load with its text, whereas a damaged
 * note packet only leaves a reason in the clip's analysis.
 */
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"

#include "Core/MusicDna/CalcList.h"
#include "Core/Encoders/Plan/SceneLayout.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Writing/StoredPlacement.h"
#include "Library/Writing/StoredSamplePath.h"
#include "Library/Queries/Arrangement/SoundingNotesDecoder.h"
#include "Library/Queries/Arrangement/TempoChangesQuery.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/UsedNotePackets.h"

#include <sqlite3.h>

#include <span>
#include <unordered_map>

namespace TonvikQueries
{
namespace
{
    using Address = std::vector<std::size_t>;
    using AddressMap = std::unordered_map<std::int64_t, Address>;

    // The reason left on analysis values that this reading does not fill.
    constexpr const char* notComputed = "nicht gerechnet";

    // Subqueries instead of joins keep this at one row for a project; the declared key is NULL
    // when there is no analysis row. readHead reads the columns by number, so their order matters.
    const char* const projectSql = R"sql(SELECT p.path, p.title, p.tempo, p.tempo_automated, p.time_sig_num, p.time_sig_den,
       p.time_sig_automated, p.source_format, p.source_checksum, p.application_version, p.source_size,
       p.source_modified, (SELECT count (*) FROM project_devices d WHERE d.project_id = p.id),
       (SELECT a.declared_key FROM project_analysis a WHERE a.project_id = p.id)
FROM projects p WHERE p.id = ?1)sql";

    // The LEFT JOIN keeps devices that belong to no track; their track id is NULL.
    const char* const devicesSql = R"sql(SELECT t.daw_id, d.format, d.name, d.plugin_id
FROM project_devices d LEFT JOIN tracks t ON t.id = d.track_id
WHERE d.project_id = ?1 ORDER BY d.position)sql";

    // "p" is the parent track, not the project. Tracks without a parent stay in the result with
    // NULL in column 1.
    const char* const tracksSql = R"sql(SELECT t.daw_id, p.daw_id, t.name, t.muted, t.content_type, t.volume, t.pan,
       t.destination
FROM tracks t LEFT JOIN tracks p ON p.id = t.parent_track_id
WHERE t.project_id = ?1 ORDER BY t.position)sql";

    const char* const channelsSql = R"sql(SELECT daw_id, name, role, color, muted, volume, pan, destination
FROM channels WHERE project_id = ?1 ORDER BY position)sql";

    // A row needs its sample but not its track: the plain JOIN drops entries without a sample, the
    // LEFT JOIN keeps those without a track.
    const char* const instrumentSamplesSql = R"sql(SELECT s.path, s.external, p.path, t.daw_id, i.device, i.part, i.key_low,
       i.key_high
FROM instrument_samples i
JOIN samples s ON s.id = i.sample_id
LEFT JOIN tracks t ON t.id = i.track_id
JOIN projects p ON p.id = i.project_id
WHERE i.project_id = ?1 ORDER BY i.position)sql";

    // An inner clip's placement does not say whether it belongs to the arrangement or to a scene,
    // so every pass reads all inner clips and readClips sorts them out by their parents. Columns 4
    // to 17 feed readClip, 18 to 21 readAnalysis, and 22 and 23 the scene references.
    const char* const clipsSql = R"sql(SELECT c.id, c.parent_clip_id, t.daw_id, c.placement, c.name, c.time, c.duration,
       c.play_start, c.play_stop, c.loop_start, c.loop_end, c.time_unit, c.content_time_unit, c.fade_time_unit,
       c.fade_in_time, c.fade_out_time, c.enable, c.unsupported, ca.used_notes, ca.used_notes_reason,
       ca.used_expressions, ca.used_expressions_reason, sc.position, sc.name
FROM clips c
JOIN tracks t ON t.id = c.track_id
LEFT JOIN clip_analysis ca ON ca.clip_id = c.id
LEFT JOIN scenes sc ON sc.id = c.scene_id
WHERE c.project_id = ?1 AND c.placement IN (?2, 'inner')
ORDER BY c.id)sql";

    // Uses the same placement condition as clipsSql, so it also returns contents of inner clips
    // that belong to the other pass; readContents skips them for want of an address.
    const char* const contentsSql = R"sql(SELECT co.id, co.clip_id, co.kind, co.notes_pack, co.audio_duration,
       co.audio_channels, co.audio_sample_rate, co.audio_algorithm, s.path, s.external, p.path,
       co.warp_time_unit, co.warp_content_time_unit, co.daw_id
FROM contents co
LEFT JOIN samples s ON s.id = co.sample_id
JOIN clips c ON c.id = co.clip_id
JOIN projects p ON p.id = c.project_id
WHERE c.project_id = ?1 AND c.placement IN (?2, 'inner')
ORDER BY c.id, co.position)sql";

    const char* const warpsSql = "SELECT time, content_time FROM content_warps WHERE content_id = ?1 ORDER BY position";

    // A course calculated by another version gives no row and so counts as not read.
    const char* const tempoCourseSql
        = "SELECT 1 FROM project_calcs WHERE project_id = ?1 AND calc_name = 'tempo-verlauf' AND calc_version = ?2";

    const char* const markersSql = "SELECT time, name FROM markers WHERE project_id = ?1 ORDER BY position";

    // Only existence matters, so one top-level scene clip is enough.
    const char* const sceneClipSql
        = "SELECT 1 FROM clips WHERE project_id = ?1 AND placement = 'scene' AND parent_clip_id IS NULL LIMIT 1";

    /** The text of a column that is not NULL, as SQLite writes it (an integer 1 gives "1"). */
    std::optional<std::string> ifNotNull (sqlite3_stmt* stmt, int column)
    {
        // Asked first, so that a missing value stays distinct from an empty text.
        if (TonvikRead::isNull (stmt, column))
            return std::nullopt;
        return QueryHelpers::bytes (stmt, column);
    }

    /** A statement bound to the project id, or the connection's error. */
    struct Bound
    {
        // Binds only when the statement could be prepared. Users of this type must test
        // statement.stmt before they step, and return the database's lastError when it is null.
        Bound (TonvikDatabase& database, const char* sql, long long projectId) : statement (database, sql)
        {
            if (statement.stmt != nullptr)
                sqlite3_bind_int64 (statement.stmt, 1, projectId);
        }

        TonvikDatabase::Statement statement;
    };

    // Gives each value a reason up front, so whatever the reading leaves unfilled still explains
    // why it is absent.
    tonvik::ClipAnalysis uncomputedAnalysis()
    {
        tonvik::ClipAnalysis analysis;
        for (auto* reason : { &analysis.noteCount.reason, &analysis.pitchLow.reason, &analysis.pitchHigh.reason,
                              &analysis.key.reason, &analysis.keyFits.reason, &analysis.fingerprint.reason,
                              &analysis.usedTicks.reason, &analysis.usedNotes.reason, &analysis.usedExpressions.reason,
                              &analysis.similarity.reason, &analysis.labels.reason })
            *reason = notComputed;
        return analysis;
    }

    // An empty stored reason counts as none and gives the fallback.
    std::string reasonOrFallback (sqlite3_stmt* stmt, int column, const char* fallback)
    {
        auto reason = QueryHelpers::bytes (stmt, column);
        return reason.empty() ? std::string (fallback) : reason;
    }

    /** The sounding notes kept apart from the analyses: decoded beside the reading, and
        settled into the analyses and lists once every row is read. */
    struct NotesApart
    {
        // Keeps a reference to the caller's lists, which must outlive this object.
        explicit NotesApart (tonvikExport::SoundingNoteLists& lists) : lists (lists) {}

        /** A clip whose packets are being decoded. */
        struct Pending
        {
            // Index of the top-level clip, the same in project.clips, project.clipAnalyses and
            // lists.
            std::size_t clipIndex = 0;
            // The number the decoder gave out, used as the index into its results.
            std::size_t job = 0;

            /** The reason of its expressions when it has no expressions packet. */
            std::string expressionsReason;
        };

        /** A notes content of a pending clip: its texts are read only if the clip's sounding
            notes turn out unreadable. */
        struct WaitingTexts
        {
            // Indexes instead of pointers, because the clip and content lists still grow while
            // rows are read and may move their elements.
            std::size_t clipIndex = 0;
            std::size_t contentIndex = 0;
            std::int64_t contentId = 0;
        };

        tonvikExport::SoundingNoteLists& lists;
        SoundingNotesDecoder decoder;
        // Holds only clips with a stored notes packet, so its own index is not a clip index.
        std::vector<Pending> pending;
        // One flag for each top-level clip, parallel to lists; true when the clip's packets went
        // to the decoder.
        std::vector<bool> clipPending;
        std::vector<WaitingTexts> waitingTexts;
    };

    // The packet is column 0 here but column 3 in contentsSql, which is why readNoteTexts takes
    // the column as a parameter.
    const char* const noteTextsSql = "SELECT notes_pack FROM contents WHERE id = ?1";

    /** The texts of a notes content; a damaged packet leaves the content silent rather than
        failing the export. */
    void readNoteTexts (sqlite3_stmt* stmt, int column, tonvik::Content& content)
    {
        std::size_t size = 0;
        const auto* packet = QueryHelpers::blob (stmt, column, size);
        // Clearing drops whatever a failed unpacking may have left behind, so no partial notes are
        // exported.
        if (! tonvik::unpackNotes (packet, size, content.notes).empty())
            content.notes.clear();
    }

    /** The stored sounding notes (columns 18, 19) and expressions (20, 21) of top-level clip
        `clipIndex`; with `apart`, its packets go to the decoder and the analysis waits. */
    tonvik::ClipAnalysis readAnalysis (sqlite3_stmt* stmt, std::size_t clipIndex, NotesApart* apart)
    {
        auto analysis = uncomputedAnalysis();
        // Both entries are added before any return, also for clips without stored notes; otherwise
        // the clip index would no longer fit these lists.
        if (apart != nullptr)
        {
            apart->lists.emplace_back();
            apart->clipPending.push_back (false);
        }
        // Without sounding notes there is nothing to attach expressions to, so columns 20 and 21
        // are not looked at.
        if (TonvikRead::isNull (stmt, 18))
        {
            analysis.usedNotes.reason = reasonOrFallback (stmt, 19, "keine Analyse");
            return analysis;
        }

        std::size_t size = 0;
        const auto* notesPacket = QueryHelpers::blob (stmt, 18, size);
        if (apart != nullptr)
        {
            NotesApart::Pending pending;
            pending.clipIndex = clipIndex;
            // Stays empty when no expressions are stored, which is different from a stored packet
            // of zero bytes.
            std::optional<std::span<const std::uint8_t>> expressions;
            if (TonvikRead::isNull (stmt, 20))
            {
                pending.expressionsReason = reasonOrFallback (stmt, 21, "not calculated");
            }
            else
            {
                std::size_t expressionsSize = 0;
                const auto* expressionsPacket = QueryHelpers::blob (stmt, 20, expressionsSize);
                expressions.emplace (expressionsPacket, expressionsSize);
            }
            // SQLite's packet memory is valid only until the statement steps on, so the decoder
            // cannot rely on it beyond this row. The job number later leads from the clip to its
            // result.
            pending.job = apart->decoder.add ({ notesPacket, size }, expressions);
            apart->pending.push_back (std::move (pending));
            // The analysis goes back with its notes still unknown; this flag tells readContents
            // that the answer is yet to come.
            apart->clipPending.back() = true;
            return analysis;
        }

        std::vector<tonvik::UsedNote> notes;
        // Damaged notes also end the reading of the expressions, since unpacking those needs the
        // number of notes.
        if (auto error = tonvik::unpackUsedNotes (notesPacket, size, notes); ! error.empty())
        {
            analysis.usedNotes.reason = "sounding notes damaged: " + error;
            return analysis;
        }

        if (TonvikRead::isNull (stmt, 20))
        {
            analysis.usedExpressions.reason = reasonOrFallback (stmt, 21, "not calculated");
        }
        else
        {
            const auto* expressionsPacket = QueryHelpers::blob (stmt, 20, size);
            tonvik::UsedExpressions expressions;
            if (auto error = tonvik::unpackUsedExpressions (expressionsPacket, size, notes.size(), expressions); ! error.empty())
            {
                analysis.usedExpressions.reason = "MIDI curves damaged: " + error;
            }
            else
            {
                // Completes the expressions from the notes, so it has to run before the notes are
                // moved into the analysis below.
                tonvik::completeUsedExpressionNotes (expressions, notes);
                analysis.usedExpressions = QueryHelpers::computed (std::move (expressions));
            }
        }
        analysis.usedNotes = QueryHelpers::computed (std::move (notes));
        return analysis;
    }

    /** Takes the decoded packets into the analyses and lists, then reads the note texts that
        the clips with unreadable sounding notes turned out to need. */
    juce::String settleNotesApart (TonvikDatabase& database, tonvik::Project& project, NotesApart& apart)
    {
        // Called once both clip passes are over, because no clip may be added to the decoder after
        // its results are collected.
        auto& decoded = apart.decoder.finish();
        for (auto& pending : apart.pending)
        {
            auto& analysis = project.clipAnalyses[pending.clipIndex];
            auto& result = decoded[pending.job];
            // The notes stay unknown here, which is what makes the second loop read this clip's
            // note texts.
            if (! result.notesError.empty())
            {
                analysis.usedNotes.reason = "sounding notes damaged: " + result.notesError;
                continue;
            }
            // Three outcomes: nothing stored gives the stored or fallback reason, a damaged packet
            // gives its error, and a good one gives the expressions. The notes are kept in all
            // three.
            if (! result.expressionsStored)
                analysis.usedExpressions.reason = std::move (pending.expressionsReason);
            else if (! result.expressionsError.empty())
                analysis.usedExpressions.reason = "MIDI curves damaged: " + result.expressionsError;
            else
                analysis.usedExpressions = QueryHelpers::computed (std::move (result.expressions));
            // The analysis is marked as known but holds an empty list, because the notes
            // themselves go into the separate list. A reader that takes the analysis alone would
            // see a clip without notes.
            analysis.usedNotes = QueryHelpers::computed (std::vector<tonvik::UsedNote>());
            apart.lists[pending.clipIndex] = std::move (result.notes);
        }

        // Prepared only when the first clip needs it, so a project with readable notes never pays
        // for it.
        std::unique_ptr<TonvikDatabase::Statement> texts;
        for (const auto& waiting : apart.waitingTexts)
        {
            // The clip's sounding notes were decoded, so its contents can stay without texts.
            if (project.clipAnalyses[waiting.clipIndex].usedNotes.known)
                continue;
            if (texts == nullptr)
            {
                texts = std::make_unique<TonvikDatabase::Statement> (database, noteTextsSql);
                if (texts->stmt == nullptr)
                    return database.lastError;
            }
            // A statement that has been stepped must be reset before SQLite accepts a new binding.
            texts->reset();
            sqlite3_bind_int64 (texts->stmt, 1, waiting.contentId);
            // The indexes noted during reading still fit, since clips and contents were only ever
            // added at the end.
            auto& content = project.clips[waiting.clipIndex].contents[waiting.contentIndex];
            if (auto error = QueryHelpers::eachRow (texts->stmt, [&] { readNoteTexts (texts->stmt, 0, content); });
                error.isNotEmpty())
                return error;
        }
        return {};
    }

    // Reads the fields of a top-level or an inner clip; contents and inner clips are added later
    // by the callers.
    tonvik::Clip readClip (sqlite3_stmt* stmt)
    {
        tonvik::Clip clip;
        clip.trackDawId = QueryHelpers::bytes (stmt, 2);
        clip.placement = storedPlacement (QueryHelpers::bytes (stmt, 3));
        // Follows columns 4 to 17 of clipsSql one by one, so a column inserted there shifts every
        // field after it.
        std::optional<std::string>* const fields[] = {
            &clip.name,         &clip.time,            &clip.duration,     &clip.playStart,  &clip.playStop,
            &clip.loopStart,    &clip.loopEnd,         &clip.timeUnit,     &clip.contentTimeUnit,
            &clip.fadeTimeUnit, &clip.fadeInTime,      &clip.fadeOutTime,  &clip.enable,     &clip.unsupported,
        };
        int column = 4;
        for (auto* field : fields)
            *field = TonvikRead::text (stmt, column++);
        return clip;
    }

    // Walks from the project's clip list down through the inner clips: {3, 0, 2} is the third
    // inner clip of the first inner clip of clip 3. The address must not be empty, and the
    // reference holds only until a list on the way grows.
    tonvik::Clip& clipAt (tonvik::Project& project, const Address& address)
    {
        auto* clip = &project.clips[address.front()];
        for (std::size_t level = 1; level < address.size(); ++level)
            clip = &clip->innerClips[address[level]];
        return *clip;
    }

    /** Whether a notes content of the clip at `address` needs its note texts: the plan reads the
        stored sounding notes instead, and falls back on the texts only for a top-level clip
        that has none. */
    bool needsNoteTexts (const tonvik::Project& project, const Address& address, NoteTexts noteTexts)
    {
        if (noteTexts == NoteTexts::all)
            return true;
        // Address {4} gives true when clip 4 has no known sounding notes; {4, 0}, an inner clip,
        // gives false whatever its analysis holds.
        return address.size() == 1 && address.front() < project.clipAnalyses.size()
               && ! project.clipAnalyses[address.front()].usedNotes.known;
    }

    /** Whether the clip at `address` still waits for its sounding notes to be decoded. */
    bool waitsForNotes (const Address& address, const NotesApart* apart)
    {
        // Inner clips never wait, because only top-level clips have an analysis and with it a
        // flag.
        return apart != nullptr && address.size() == 1 && address.front() < apart->clipPending.size()
               && apart->clipPending[address.front()];
    }

    // Needs the finished addresses and analyses of the same clip pass. Contents arrive by clip and
    // position, so adding each at the end keeps their stored order.
    juce::String readContents (TonvikDatabase& database, long long projectId, const char* placement, tonvik::Project& project,
                               const AddressMap& addresses, NoteTexts noteTexts, NotesApart* apart)
    {
        Bound contents (database, contentsSql, projectId);
        auto* stmt = contents.statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive
        // the statement; the callers pass string literals.
        sqlite3_bind_text (stmt, 2, placement, -1, SQLITE_STATIC);

        // Prepared at the first audio content and then reused for the rest.
        std::unique_ptr<TonvikDatabase::Statement> warps;
        return QueryHelpers::eachRowUntil (stmt, [&]
        {
            const auto address = addresses.find (sqlite3_column_int64 (stmt, 1));
            // Belongs to an inner clip that this pass left out; the empty text means no error, and
            // reading goes on.
            if (address == addresses.end())
                return juce::String();

            tonvik::Content content;
            // Any kind other than "audio" is treated as notes.
            content.kind = QueryHelpers::bytes (stmt, 2) == "audio" ? tonvik::ContentKind::audio : tonvik::ContentKind::notes;
            content.dawId = TonvikRead::text (stmt, 13);
            if (content.kind == tonvik::ContentKind::notes)
            {
                // Must be tested before needsNoteTexts: the notes of a waiting clip are not known
                // yet, so that test would answer yes and read texts that are probably never used.
                if (noteTexts != NoteTexts::all && waitsForNotes (address->second, apart))
                {
                    auto& contents = clipAt (project, address->second).contents;
                    // The size before adding is the index the content is about to get, where
                    // settleNotesApart will find it.
                    apart->waitingTexts.push_back ({ address->second.front(), contents.size(), sqlite3_column_int64 (stmt, 0) });
                    contents.push_back (std::move (content));
                    return juce::String();
                }
                // The content is added even without its notes, so that the clip keeps the number
                // and order of its contents.
                if (! needsNoteTexts (project, address->second, noteTexts))
                {
                    clipAt (project, address->second).contents.push_back (std::move (content));
                    return juce::String();
                }
                readNoteTexts (stmt, 3, content);
            }
            else
            {
                content.audioDuration = TonvikRead::text (stmt, 4);
                content.audioChannels = TonvikRead::text (stmt, 5);
                content.audioSampleRate = TonvikRead::text (stmt, 6);
                content.audioAlgorithm = TonvikRead::text (stmt, 7);
                content.warpTimeUnit = TonvikRead::text (stmt, 11);
                content.warpContentTimeUnit = TonvikRead::text (stmt, 12);

                const auto samplePath = QueryHelpers::bytes (stmt, 8);
                const bool external = QueryHelpers::bytes (stmt, 9) == "true";
                // An external path is completed with the help of the project's path; a sample that
                // is not external keeps its stored path.
                content.audioPath = external ? StoredSamplePath::fullPath (QueryHelpers::bytes (stmt, 10), samplePath)
                                             : samplePath;
                content.audioExternal = external ? "true" : "false";

                if (warps == nullptr)
                {
                    warps = std::make_unique<TonvikDatabase::Statement> (database, warpsSql);
                    if (warps->stmt == nullptr)
                        return database.lastError;
                }
                // The statement was stepped for the previous audio content and takes a new id only
                // after a reset.
                warps->reset();
                sqlite3_bind_int64 (warps->stmt, 1, sqlite3_column_int64 (stmt, 0));
                auto error = QueryHelpers::eachRow (warps->stmt, [&]
                {
                    content.warps.push_back ({ QueryHelpers::bytes (warps->stmt, 0), QueryHelpers::bytes (warps->stmt, 1) });
                });
                if (error.isNotEmpty())
                    return error;
            }
            // Added last, once the notes or warp points are in; the clip is looked up through its
            // address each time because no reference to it is kept.
            clipAt (project, address->second).contents.push_back (std::move (content));
            return juce::String();
        });
    }

    /** One clip pass: the top-level clips of the placement with their inner clips, then their
        contents. Inner clips of the other placement find no parent here and are left out. */
    juce::String readClips (TonvikDatabase& database, long long projectId, tonvik::Project& project, const char* placement,
                            std::vector<tonvikExport::SceneClipRef>* sceneRefs, NoteTexts noteTexts, NotesApart* apart)
    {
        // Local to this pass, so an inner clip can only find a parent that the same pass has read.
        AddressMap addresses;
        {
            // The inner scope ends this statement before readContents opens its own.
            Bound clips (database, clipsSql, projectId);
            auto* stmt = clips.statement.stmt;
            if (stmt == nullptr)
                return database.lastError;
            sqlite3_bind_text (stmt, 2, placement, -1, SQLITE_STATIC);

            // Parents come before their inner clips: the store keeps every parent id lower.
            auto error = QueryHelpers::eachRow (stmt, [&]
            {
                const auto clipId = sqlite3_column_int64 (stmt, 0);
                Address address;
                // No parent means a clip on the timeline; only such clips get an analysis and, in
                // the scene pass, a scene reference.
                if (TonvikRead::isNull (stmt, 1))
                {
                    // Taken before the clip is added, so the size is the clip's coming index. With
                    // 5 clips present the address is {5}.
                    address.push_back (project.clips.size());
                    if (sceneRefs != nullptr)
                        sceneRefs->push_back ({ project.clips.size(), sqlite3_column_int64 (stmt, 22), TonvikRead::text (stmt, 23) });
                    project.clips.push_back (readClip (stmt));
                    // Clips and analyses are added in pairs over both passes, so one index fits
                    // both lists. The index is passed on because readAnalysis notes it for the
                    // decoded notes.
                    project.clipAnalyses.push_back (readAnalysis (stmt, project.clipAnalyses.size(), apart));
                }
                else
                {
                    const auto parent = addresses.find (sqlite3_column_int64 (stmt, 1));
                    // Without a parent the clip gets no address either, so its own inner clips are
                    // left out in turn.
                    if (parent == addresses.end())
                        return;
                    address = parent->second;
                    auto& holder = clipAt (project, address);
                    // Extends a copy of the parent's address by the coming index: parent {5} with
                    // two inner clips already read gives {5, 2}.
                    address.push_back (holder.innerClips.size());
                    holder.innerClips.push_back (readClip (stmt));
                }
                addresses.emplace (clipId, std::move (address));
            });
            if (error.isNotEmpty())
                return error;
        }
        // Runs after all clips and analyses are in place, since the choice between note texts and
        // sounding notes depends on them.
        return readContents (database, projectId, placement, project, addresses, noteTexts, apart);
    }

    // Reads the one project row and tells a missing project from a failed step, so the caller can
    // report them differently.
    juce::String readHead (TonvikDatabase& database, long long projectId, tonvik::Project& project)
    {
        Bound head (database, projectSql, projectId);
        auto* stmt = head.statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        // A row that cannot be read is no project that is gone.
        if (const int rc = sqlite3_step (stmt); rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? juce::String (projectNotFound) : TonvikRead::stepError (stmt);

        project.path = QueryHelpers::bytes (stmt, 0);
        project.title = TonvikRead::text (stmt, 1);
        project.tempo = TonvikRead::text (stmt, 2);
        // A NULL flag reads as 0 and so means not automated.
        project.tempoAutomated = sqlite3_column_int64 (stmt, 3) != 0;
        project.timeSigNum = TonvikRead::text (stmt, 4);
        project.timeSigDen = TonvikRead::text (stmt, 5);
        project.timeSigAutomated = sqlite3_column_int64 (stmt, 6) != 0;
        project.sourceFormat = QueryHelpers::bytes (stmt, 7);
        project.sourceChecksum = QueryHelpers::bytes (stmt, 8);
        project.applicationVersion = TonvikRead::text (stmt, 9);
        project.sourceSize = sqlite3_column_int64 (stmt, 10);
        project.sourceModified = sqlite3_column_int64 (stmt, 11);
        project.storedDeviceCount = sqlite3_column_int (stmt, 12);
        // Without a stored key the field keeps its initial state.
        if (auto key = TonvikRead::text (stmt, 13))
            project.declaredKey = tonvik::Value<std::string>::of (std::move (*key));
        return {};
    }

    /** Whether a statement bound to the project id (and `second`, when given) gives a row. */
    juce::String yieldsRow (TonvikDatabase& database, const char* sql, long long projectId, std::optional<int> second, bool& found)
    {
        Bound bound (database, sql, projectId);
        auto* stmt = bound.statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        if (second.has_value())
            sqlite3_bind_int (stmt, 2, *second);
        const int rc = sqlite3_step (stmt);
        // A step that ends in neither a row nor the end has failed; passing it off as "no row"
        // would hide the error. `found` is written only on success.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return TonvikRead::stepError (stmt);
        found = rc == SQLITE_ROW;
        return {};
    }

    // Three independent lists, each in stored position order; the first error stops before the
    // next list.
    juce::String readDevicesTracksAndChannels (TonvikDatabase& database, long long projectId, tonvik::Project& project)
    {
        auto error = QueryHelpers::eachRowOf (database, devicesSql, projectId, [&] (sqlite3_stmt* stmt)
        {
            tonvik::ProjectDevice device;
            device.trackDawId = ifNotNull (stmt, 0);
            device.format = QueryHelpers::bytes (stmt, 1);
            device.name = QueryHelpers::bytes (stmt, 2);
            device.pluginId = QueryHelpers::bytes (stmt, 3);
            project.devices.push_back (std::move (device));
        });
        if (error.isNotEmpty())
            return error;

        error = QueryHelpers::eachRowOf (database, tracksSql, projectId, [&] (sqlite3_stmt* stmt)
        {
            tonvik::Track track;
            track.dawId = QueryHelpers::bytes (stmt, 0);
            track.parentDawId = ifNotNull (stmt, 1);
            track.name = TonvikRead::text (stmt, 2);
            track.muted = ifNotNull (stmt, 3);
            track.contentType = TonvikRead::text (stmt, 4);
            track.volume = ifNotNull (stmt, 5);
            track.pan = ifNotNull (stmt, 6);
            track.destination = ifNotNull (stmt, 7);
            project.tracks.push_back (std::move (track));
        });
        if (error.isNotEmpty())
            return error;

        return QueryHelpers::eachRowOf (database, channelsSql, projectId, [&] (sqlite3_stmt* stmt)
        {
            tonvik::Channel channel;
            channel.dawId = QueryHelpers::bytes (stmt, 0);
            channel.name = TonvikRead::text (stmt, 1);
            channel.role = TonvikRead::text (stmt, 2);
            channel.color = TonvikRead::text (stmt, 3);
            // A channel's flag becomes "true" or "false", any number but 0 being "true", and NULL
            // leaves it absent. A track's flag keeps its stored text instead.
            if (! TonvikRead::isNull (stmt, 4))
                channel.muted = sqlite3_column_int64 (stmt, 4) != 0 ? "true" : "false";
            channel.volume = ifNotNull (stmt, 5);
            channel.pan = ifNotNull (stmt, 6);
            channel.destination = TonvikRead::text (stmt, 7);
            project.channels.push_back (std::move (channel));
        });
    }

    juce::String readInstrumentSamples (TonvikDatabase& database, long long projectId, tonvik::Project& project)
    {
        return QueryHelpers::eachRowOf (database, instrumentSamplesSql, projectId, [&] (sqlite3_stmt* stmt)
        {
            auto path = QueryHelpers::bytes (stmt, 0);
            // Without a path there is nothing to refer to, so the entry is skipped without an
            // error.
            if (path.empty())
                return;

            const auto projectPath = QueryHelpers::bytes (stmt, 2);
            const bool external = QueryHelpers::bytes (stmt, 1) == "true";

            tonvik::InstrumentSample sample;
            // An external sample's path is resolved with the project's path. Any other sample
            // keeps its stored path, and the project file is named as its archive below.
            sample.path = external ? StoredSamplePath::insideProjectFolder (projectPath, path) : std::move (path);
            // Set for both kinds; what tells a sample inside the project file apart is its archive
            // field.
            sample.external = "true";
            if (! external)
                sample.archive = projectPath;
            sample.trackDawId = ifNotNull (stmt, 3);
            sample.device = QueryHelpers::bytes (stmt, 4);
            sample.part = QueryHelpers::bytes (stmt, 5);
            sample.keyLow = QueryHelpers::optionalInt32 (stmt, 6);
            sample.keyHigh = QueryHelpers::optionalInt32 (stmt, 7);
            project.instrumentSamples.push_back (std::move (sample));
        });
    }

    // Fixes the order of the reading. The arrangement must be complete before its end can be
    // measured, all clips must be read before the notes are settled, and the scenes are laid out
    // last.
    juce::String readProject (TonvikDatabase& database, long long projectId, tonvik::Project& project, NoteTexts noteTexts,
                              NotesApart* apart)
    {
        if (auto error = readHead (database, projectId, project); error.isNotEmpty())
            return error;
        if (auto error = readDevicesTracksAndChannels (database, projectId, project); error.isNotEmpty())
            return error;
        if (auto error = readInstrumentSamples (database, projectId, project); error.isNotEmpty())
            return error;
        if (auto error = readClips (database, projectId, project, "arrangement", nullptr, noteTexts, apart); error.isNotEmpty())
            return error;

        // Noted now, because the scene pass adds to the same clip list and would hide that the
        // arrangement had no clips.
        const bool arrangementWasEmpty = project.clips.empty();
        // With an empty arrangement the scenes begin at beat 0. Otherwise they begin at its end,
        // and no value means that this end could not be determined.
        std::optional<double> sceneStart = 0.0;
        if (! arrangementWasEmpty)
            sceneStart = tonvikExport::arrangementEndInBeats (project);

        // Asked even when the scenes have no place, because scenesNotExported below needs the
        // answer.
        bool hasScenes = false;
        if (auto error = yieldsRow (database, sceneClipSql, projectId, std::nullopt, hasScenes); error.isNotEmpty())
            return error;

        // Scenes go behind the arrangement; with no known end there is no place for them. A
        // project without scene clips skips the pass: it would read every clip again for nothing.
        std::vector<tonvikExport::SceneClipRef> sceneRefs;
        if (sceneStart.has_value() && hasScenes)
            if (auto error = readClips (database, projectId, project, "scene", &sceneRefs, noteTexts, apart); error.isNotEmpty())
                return error;

        if (auto error = readTempoChanges (database, projectId, project.tempoChanges); error.isNotEmpty())
            return error;

        // Tells a project whose tempo course was examined and holds no changes from one that was
        // never examined in this version.
        if (auto error = yieldsRow (database, tempoCourseSql, projectId, tonvik::tempoCourseCalcVersion, project.tempoCourseRead);
            error.isNotEmpty())
            return error;

        auto error = QueryHelpers::eachRowOf (database, markersSql, projectId, [&] (sqlite3_stmt* stmt)
        {
            tonvik::Marker marker;
            marker.time = QueryHelpers::bytes (stmt, 0);
            marker.name = TonvikRead::text (stmt, 1);
            project.markers.push_back (std::move (marker));
        });
        if (error.isNotEmpty())
            return error;

        // Both clip passes have handed over their packets by now, and the texts needed as a
        // fallback can still be read within the transaction.
        if (apart != nullptr)
            if (auto settleError = settleNotesApart (database, project, *apart); settleError.isNotEmpty())
                return settleError;

        if (sceneStart.has_value())
        {
            // Moves the scene clips one scene after another from the start found above; the
            // references say which clip belongs to which scene.
            tonvikExport::layoutScenesInSequence (project, sceneRefs, *sceneStart);
            // Exactly one of the two flags is written, depending on whether the arrangement had
            // clips, and it becomes true only when scene clips were read.
            auto& flag = arrangementWasEmpty ? project.scenesPlacedIntoEmptyArrangement : project.scenesPlacedAfterArrangement;
            flag = ! sceneRefs.empty();
            return {};
        }
        // No start for the scenes was found, so their clips were not read; the flag reports this
        // only when there are some.
        project.scenesNotExported = hasScenes;
        return {};
    }
} // namespace

juce::String loadArrangementExportProject (TonvikDatabase& database, long long projectId, tonvik::Project& project,
                                           NoteTexts noteTexts, tonvikExport::SoundingNoteLists* soundingNotes)
{
    // Starts from an empty project, so a failed load leaves no data of an earlier one mixed in.
    project = tonvik::Project();
    // Created only when the caller wants separate lists; its absence makes readAnalysis unpack
    // notes at once. It lives outside the transaction's callback, which gets a plain pointer to
    // it.
    std::optional<NotesApart> apart;
    if (soundingNotes != nullptr)
    {
        // The lists are indexed like the clips, so they must start empty as the clips do.
        soundingNotes->clear();
        apart.emplace (*soundingNotes);
    }
    // One transaction around all statements gives them the same state of the database; a write in
    // between could otherwise leave contents that do not fit the clips already read.
    return QueryHelpers::inReadTransaction (
        database, [&] { return readProject (database, projectId, project, noteTexts, apart ? &*apart : nullptr); });
}
} // namespace TonvikQueries
