/*
 * Reads a LUNA session out of its SQLite database and the JSON descriptors in the package's
 * "audio" folder. The database is copied to a private folder, opened read-only there, and its
 * tables are read in an order that lets later rows be tied to earlier ones. Rows refer to each
 * other by rowid, and maps from rowid to uid translate those links for the session. A failed
 * required table ends the read with an error, while a failed optional table, a bad number or a bad
 * descriptor mostly leaves a finding and the rest is kept.
 */
#include "Scan/Luna/LunaDatabase.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Core/Bytes/NumberText.h"
#include "Scan/Road/RegularFile.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace ProjectScan
{
namespace
{
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

constexpr const char* cutOff = "LUNA database is cut off";
constexpr const char* olderLuna = "LUNA cannot be converted: the session was saved by an older LUNA. Open it once in LUNA 3, close it, then import it again.";
constexpr const char* notReadable = "LUNA database not readable";
// The finding codes are kept as constants because finding() picks its text by comparing against
// this one.
constexpr const char* numberInvalid = tonvik::finding ("luna_number_invalid");
constexpr const char* tableUnreadable = tonvik::finding ("luna_table_unreadable");
constexpr const char* descriptorUnreadable = tonvik::finding ("luna_audio_descriptor_unreadable");

/** A copy of the database and its "-wal" in a folder only this process can read, removed with
    the object: opening the user's files, even read-only, lets SQLite add "-shm" and "-wal"
    beside them, which would change the package and its checksum. */
class PrivateCopy
{
public:
    // Leaves file empty unless every step succeeds, which is how callers see a failure. folder is
    // set first, so the destructor also removes a copy that was left half done.
    explicit PrivateCopy (const juce::File& database)
    {
        // mkdtemp writes the chosen name over the X's, so it needs a text it may change. The
        // folder it makes is open to its owner only.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tonvik-luna-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) == nullptr)
            return;
        folder = juce::File (pattern);
        const auto copy = folder.getChildFile ("session.db");
        const juce::File log (database.getFullPathName() + "-wal");
        // The log must be named after the copy, not the original, because SQLite looks for it at
        // the database's name plus "-wal". If anything exists at the log's path but cannot be
        // copied, the whole copy fails, since recent changes may stand in the log alone.
        if (! copied (database, copy) || (log.exists() && ! copied (log, juce::File (copy.getFullPathName() + "-wal"))))
            return;
        file = copy;
    }

    ~PrivateCopy()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    PrivateCopy (const PrivateCopy&) = delete;
    PrivateCopy& operator= (const PrivateCopy&) = delete;

    /** Empty when the copy could not be made. */
    juce::File file;

private:
    static bool copied (const juce::File& from, const juce::File& to)
    {
        auto source = tonvik::openRegularFile (from).stream;
        juce::FileOutputStream target (to);
        if (source == nullptr || ! target.openedOk())
            return false;
        const auto length = source->getTotalLength();
        // A length of -1 copies until the source ends, and the count must equal the size seen at
        // the start. The target is flushed when it goes out of scope, before SQLite opens the
        // copy.
        return target.writeFromInputStream (*source, -1) == length && target.getStatus().wasOk();
    }

    juce::File folder;
};

// Owns a read-only SQLite handle. db is null when opening or locking down failed, so callers test
// it before use.
class Connection
{
public:
    explicit Connection (const juce::File& file)
    {
        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            // SQLite usually hands out a handle even when opening fails, and that handle has to be
            // closed too.
            sqlite3_close (db);
            db = nullptr;
            return;
        }
        // The file's views and triggers are outside input: they may call nothing unsafe.
        sqlite3_db_config (db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // Keeps functions and virtual tables not marked as harmless from being run by the file's
        // own schema.
        sqlite3_db_config (db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config (db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        // Asks for the same setting again by SQL, and here a failure counts as a failed open.
        if (sqlite3_exec (db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            sqlite3_close (db);
            db = nullptr;
        }
    }

    // Closing a null handle does nothing, so the failed cases need no test.
    ~Connection() { sqlite3_close (db); }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    sqlite3* db = nullptr;
};

// Owns one prepared statement. stmt is null when the SQL does not compile, for example because a
// table or column is absent. It must be destroyed before the connection closes, which holds here
// as statements are locals of the reading functions.
class Statement
{
public:
    Statement (sqlite3* db, const std::string& sql) { sqlite3_prepare_v2 (db, sql.c_str(), -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize (stmt); }

    Statement (const Statement&) = delete;
    Statement& operator= (const Statement&) = delete;

    sqlite3_stmt* stmt = nullptr;
};

// Gives a column as text whatever its stored type; NULL becomes an empty string. The text is
// fetched before its byte count, so the count belongs to the converted text, and using it keeps
// embedded zero bytes.
std::string columnText (sqlite3_stmt* stmt, int column)
{
    const auto* text = sqlite3_column_text (stmt, column);
    return text != nullptr ? std::string (reinterpret_cast<const char*> (text), static_cast<std::size_t> (sqlite3_column_bytes (stmt, column)))
                           : std::string();
}

// Tells whether a table marks deleted rows. ok reports whether the query itself ran through: an
// absent table yields no rows and still sets ok, and is then caught by the SELECT in readRows.
bool hasDeletedColumn (sqlite3* db, const std::string& table, bool& ok)
{
    Statement info (db, "PRAGMA table_info(" + table + ")");
    ok = false;
    if (info.stmt == nullptr)
        return false;
    bool found = false;
    int step = SQLITE_ROW;
    // Runs on after a match, because only the last step shows whether the listing ended properly
    // or with an error. Column 1 of table_info is the column's name.
    while ((step = sqlite3_step (info.stmt)) == SQLITE_ROW)
        if (! found && columnText (info.stmt, 1) == "deleted")
            found = true;
    ok = step == SQLITE_DONE;
    return found;
}

/** Table and column names are this reader's own texts; nothing of the file goes into SQL. */
bool readRows (sqlite3* db, const std::string& table, const std::string& columns, Rows& rows)
{
    rows.clear();
    bool ok = false;
    const bool deleted = hasDeletedColumn (db, table, ok);
    if (! ok)
        return false;
    // With a "deleted" column, reading "name" from "markers" becomes "SELECT name FROM markers
    // WHERE deleted = 0". A row whose mark is NULL is left out as well, since NULL = 0 is not
    // true.
    Statement select (db, "SELECT " + columns + " FROM " + table + (deleted ? " WHERE deleted = 0" : ""));
    if (select.stmt == nullptr)
        return false;
    const auto count = sqlite3_column_count (select.stmt);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step (select.stmt)) == SQLITE_ROW)
    {
        auto& row = rows.emplace_back();
        for (int i = 0; i < count; ++i)
            row.push_back (columnText (select.stmt, i));
    }
    if (step != SQLITE_DONE)
    {
        // An error midway drops the rows already read, so callers get a whole table or none of it.
        rows.clear();
        return false;
    }
    return true;
}

std::optional<std::int64_t> number (const std::string& text)
{
    return tonvik::readStrictInteger (text);
}

/** An optional column: empty is absent, anything else must be a whole number. */
bool optionalNumber (const std::string& text, std::optional<std::int64_t>& value)
{
    // The return value says whether the text was acceptable, not whether there was a number: empty
    // text returns true with no value.
    value.reset();
    if (text.empty())
        return true;
    value = number (text);
    return value.has_value();
}

void finding (LunaDatabaseResult& result, const char* code)
{
    // Codes are compared by content, not by address. Every code other than the number one shares
    // the second text.
    const std::string text = std::strcmp (code, numberInvalid) == 0 ? "LUNA numeric value is invalid" : "LUNA table or descriptor not readable";
    result.findings.push_back ({ code, text, 1 });
}

/** All the whole numbers of a row, or nothing when any is not one. */
template <std::size_t N>
std::optional<std::array<std::int64_t, N>> numbers (const Row& row, const std::array<std::size_t, N>& columns)
{
    // columns holds positions in the row: { 4, 5 } on a tracks row picks track_type and ord, in
    // that order.
    std::array<std::int64_t, N> values {};
    for (std::size_t i = 0; i < N; ++i)
    {
        const auto value = number (row[columns[i]]);
        if (! value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// Translates a rowid into a uid; an unknown rowid gives an empty string and no error.
std::string uidOf (const std::map<std::string, std::string>& byRowid, const std::string& rowid)
{
    const auto found = byRowid.find (rowid);
    return found != byRowid.end() ? found->second : std::string();
}

// Fetches a plugin's settings separately from its row, so the effects query carries lengths and
// not the data. The size is checked before any memory is taken. Problems are noted on the effect
// itself, which stays in the session without its settings.
void readSettings (sqlite3* db, std::int64_t rowid, std::int64_t length, tonvik::LunaEffect& effect)
{
    if (length > static_cast<std::int64_t> (tonvik::maxPluginStateBytes))
    {
        effect.chunkError = "Plugin settings exceed 32 MB";
        return;
    }
    // No settings is an ordinary case and leaves neither data nor an error.
    if (length <= 0)
        return;
    sqlite3_blob* blob = nullptr;
    bool read = false;
    // The opened blob must have the length the query reported, since the buffer and the read are
    // both sized by that number.
    if (sqlite3_blob_open (db, "main", "effects", "chunk_data", rowid, 0, &blob) == SQLITE_OK && sqlite3_blob_bytes (blob) == length)
    {
        effect.chunk.resize (static_cast<std::size_t> (length));
        read = sqlite3_blob_read (blob, effect.chunk.data(), static_cast<int> (length), 0) == SQLITE_OK;
    }
    // Also reached when opening failed; closing a null blob does nothing.
    sqlite3_blob_close (blob);
    if (! read)
    {
        effect.chunk.clear();
        effect.chunkError = "Plugin settings are not readable";
    }
}

// A member that is absent or not an integer counts as 0, so callers cannot tell it from a stored
// 0.
std::int64_t integerMember (const tonvik::JsonValue& object, const char* name)
{
    return tonvik::jsonInteger (object.member (name)).value_or (0);
}

std::string textMember (const tonvik::JsonValue& object, const char* name)
{
    const auto* text = tonvik::jsonString (object.member (name));
    return text != nullptr ? *text : std::string();
}

// Adds a descriptor for every readable JSON file directly inside "audio". A linked folder is
// refused as a whole, while one bad file costs one finding and the others are still read. The
// descriptors come in the order the folder lists them, which is not sorted.
void readDescriptors (const juce::File& package, LunaDatabaseResult& result, tonvik::LunaSession& session)
{
    const auto audio = package.getChildFile ("audio");
    if (audio.isSymbolicLink())
    {
        finding (result, descriptorUnreadable);
        return;
    }
    for (const auto& entry : juce::RangedDirectoryIterator (audio, false, "*.json", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        juce::MemoryBlock bytes;
        auto opened = tonvik::openRegularFile (file);
        if (opened.stream != nullptr)
            opened.stream->readIntoMemoryBlock (bytes);
        // A file that did not open is parsed as empty text. The test below catches both cases,
        // along with JSON whose top level is not an object.
        const auto read = tonvik::readJson (bytes.isEmpty() ? "" : static_cast<const char*> (bytes.getData()), bytes.getSize());
        if (opened.stream == nullptr || ! read.value || read.value->kind != tonvik::JsonValue::Kind::object)
        {
            finding (result, descriptorUnreadable);
            continue;
        }
        const auto& object = *read.value;
        tonvik::LunaAudioDescriptor descriptor;
        descriptor.uid = file.getFileNameWithoutExtension().toStdString();
        descriptor.name = textMember (object, "name");
        descriptor.format = textMember (object, "format");
        // The uid is the file's name and the audio is expected beside it: "audio/abc.json" gives
        // the uid "abc" and the path "audio/abc.wav". Whether that file exists is not looked at
        // here.
        descriptor.path = "audio/" + descriptor.uid + ".wav";
        descriptor.sampleRate = integerMember (object, "sample_rate");
        descriptor.bytesPerSample = integerMember (object, "bytes_per_sample");
        descriptor.length = integerMember (object, "length");
        session.audioDescriptors.push_back (std::move (descriptor));
    }
}

/** Reads the tables into the session; false with the result's error set for a required table. */
bool readTables (sqlite3* db, LunaDatabaseResult& result, tonvik::LunaSession& session)
{
    // Both lambdas below fill this one buffer and each read clears it, so a table's rows must be
    // used up before the next table is asked for.
    Rows rows;
    const auto required = [&] (const char* table, const char* columns) {
        if (readRows (db, table, columns, rows))
            return true;
        result.error = std::string ("LUNA table not readable: ") + table;
        return false;
    };
    // Unlike required, a failure here adds a finding and lets the read go on without the table.
    const auto optional = [&] (const char* table, const char* columns) {
        if (readRows (db, table, columns, rows))
            return true;
        finding (result, tableUnreadable);
        return false;
    };

    if (! required ("root", "name"))
        return false;
    if (rows.empty())
    {
        result.error = "LUNA root is missing";
        return false;
    }
    session.name = rows.front()[0];

    // Maps a track's rowid to its uid. Playlists, effects and outputs are checked against it, so
    // tracks have to be read first.
    std::map<std::string, std::string> tracks;
    if (! required ("tracks", "rowid, uid, name, fk_playlist, track_type, ord"))
        return false;
    for (const auto& row : rows)
    {
        const auto values = numbers (row, std::array<std::size_t, 2> { 4, 5 });
        if (! values)
        {
            // A track with a bad number stays out of the map too, so its playlists, and through
            // them its clips and notes, are dropped without findings of their own.
            finding (result, numberInvalid);
            continue;
        }
        tracks[row[0]] = row[1];
        // The playlist field holds the raw rowid for now. It is replaced by the uid once the
        // playlists are known.
        session.tracks.push_back ({ row[1], row[2], row[3], (*values)[0], (*values)[1] });
    }

    std::map<std::string, std::string> playlists;
    if (! required ("playlists", "rowid, uid, fk_track"))
        return false;
    if (! tracks.empty())
        for (const auto& row : rows)
            if (tracks.count (row[2]) > 0)
                playlists[row[0]] = row[1];
    for (auto& track : session.tracks)
        track.playlist = uidOf (playlists, track.playlist);

    std::map<std::string, std::string> clips;
    if (! required ("clips", "rowid, uid, fk_playlist, name, source_uid, start, stop, clip_type, source_start, source_stop, "
                             "midi_source_start, mute"))
        return false;
    for (const auto& row : rows)
    {
        // Clips outside the kept playlists are passed over before their numbers are read, so they
        // cause no findings.
        const auto playlist = playlists.find (row[2]);
        if (playlist == playlists.end())
            continue;
        const auto v = numbers (row, std::array<std::size_t, 7> { 5, 6, 7, 8, 9, 10, 11 });
        if (! v)
        {
            finding (result, numberInvalid);
            continue;
        }
        clips[row[0]] = row[1];
        session.clips.push_back ({ row[1], playlist->second, row[3], row[4], (*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5], (*v)[6] });
    }

    // The table is read even when there are no clips, so one that cannot be read is still
    // reported.
    if (optional ("midi", "rowid, fk_clip, tick, midi_data, enabled") && ! clips.empty())
        for (const auto& row : rows)
        {
            const auto clip = clips.find (row[1]);
            if (clip == clips.end())
                continue;
            // The order is tick, midi_data, rowid, enabled. The first three go into the event;
            // enabled just decides whether the event is kept, and 0 leaves it out.
            const auto v = numbers (row, std::array<std::size_t, 4> { 2, 3, 0, 4 });
            if (! v)
                finding (result, numberInvalid);
            else if ((*v)[3] != 0)
                session.midiEvents.push_back ({ clip->second, (*v)[0], (*v)[1], (*v)[2] });
        }

    if (optional ("tempo_map", "tick, time, tempo"))
        for (const auto& row : rows)
        {
            if (const auto v = numbers (row, std::array<std::size_t, 2> { 0, 1 }))
                session.tempoMap.push_back ({ (*v)[0], (*v)[1], row[2] });
            else
                finding (result, numberInvalid);
        }

    if (optional ("time_signatures", "tick, numerator, denominator"))
        for (const auto& row : rows)
        {
            if (const auto v = numbers (row, std::array<std::size_t, 3> { 0, 1, 2 }))
                session.timeSignatures.push_back ({ (*v)[0], (*v)[1], (*v)[2] });
            else
                finding (result, numberInvalid);
        }

    if (optional ("markers", "location, name"))
        for (const auto& row : rows)
        {
            if (const auto location = number (row[0]))
                session.markers.push_back ({ *location, row[1] });
            else
                finding (result, numberInvalid);
        }

    // Maps a bus's rowid to its name and type. It has to be filled before the effects, which look
    // up their bus in it. A bus without a valid type is left out with no finding.
    std::map<std::string, std::pair<std::string, std::int64_t>> buses;
    if (optional ("buses", "rowid, name, type"))
        for (const auto& row : rows)
            if (const auto type = number (row[2]))
                buses[row[0]] = { row[1], *type };

    if (! optional ("effects", "rowid, fk_track, plugin_id, plugin_name, type, enabled, plugin_power, length(chunk_data), fk_bus"))
        result.effectsUnreadable = true;
    else
        for (const auto& row : rows)
        {
            // An effect that names no track is kept with an empty track uid; one that names an
            // unknown track is dropped.
            if (! row[1].empty() && tracks.count (row[1]) == 0)
                continue;
            const auto rowid = number (row[0]);
            const auto type = number (row[4]);
            tonvik::LunaEffect effect;
            std::optional<std::int64_t> length;
            // rowid and type must be numbers, while enabled, power and the settings' length may be
            // empty. An empty length is later taken as 0, meaning no settings.
            if (! rowid || ! type || ! optionalNumber (row[5], effect.enabled) || ! optionalNumber (row[6], effect.power)
                || ! optionalNumber (row[7], length))
            {
                finding (result, numberInvalid);
                continue;
            }
            effect.track = uidOf (tracks, row[1]);
            effect.pluginId = row[2];
            effect.pluginName = row[3];
            effect.type = *type;
            if (const auto bus = buses.find (row[8]); bus != buses.end())
            {
                effect.busName = bus->second.first;
                effect.busType = bus->second.second;
            }
            readSettings (db, *rowid, length.value_or (0), effect);
            session.effects.push_back (std::move (effect));
        }

    // Maps an output's rowid to its position in session.outputs. Positions stay right while that
    // vector grows, where pointers would not.
    std::map<std::string, std::size_t> outputs;
    if (optional ("outputs", "rowid, fk_track, type"))
        for (const auto& row : rows)
        {
            const auto type = number (row[2]);
            if (! type)
            {
                finding (result, numberInvalid);
                continue;
            }
            // The track's main output; sends and other outputs carry no track level.
            if (*type != -1 || tracks.count (row[1]) == 0)
                continue;
            // The size is taken before the push, so it is the position the new output is about to
            // get.
            outputs[row[0]] = session.outputs.size();
            // The indexing cannot add an empty entry to tracks, as the test above has shown that
            // the key is there. The three levels stay unset until a control supplies them.
            session.outputs.push_back ({ tracks[row[1]], std::nullopt, std::nullopt, std::nullopt });
        }

    if (optional ("controls", "fk_output, control_type, value"))
        for (const auto& row : rows)
        {
            // Controls of outputs not kept above are passed over.
            const auto output = outputs.find (row[0]);
            if (output == outputs.end())
                continue;
            const auto type = number (row[1]);
            if (! type)
            {
                finding (result, numberInvalid);
                continue;
            }
            // Types 0, 2 and 3 fill the volume and the two pan values, and other types are
            // ignored. The values stay text, and a later row of the same type replaces an earlier
            // one.
            auto& values = session.outputs[output->second];
            if (*type == 0)
                values.volumeDb = row[2];
            else if (*type == 2)
                values.panLeft = row[2];
            else if (*type == 3)
                values.panRight = row[2];
        }
    return true;
}
} // namespace

// Returns a session, or an error with no session; findings may come with either. The steps run
// from cheap to costly: the file's head, the private copy, the tables, then the descriptors.
LunaDatabaseResult readLunaDatabase (const juce::File& database, const juce::File& package)
{
    LunaDatabaseResult result;
    {
        constexpr int headerBytes = 16;
        char head[headerBytes] = {};
        auto opened = tonvik::openRegularFile (database);
        if (opened.stream == nullptr || opened.stream->read (head, headerBytes) != headerBytes)
        {
            result.error = cutOff;
            return result;
        }
        // The text has 15 characters and the comparison covers 16 bytes, so the terminating zero
        // that is part of SQLite's header is checked too.
        if (std::memcmp (head, "SQLite format 3", headerBytes) != 0)
        {
            result.error = olderLuna;
            return result;
        }
    }

    const PrivateCopy copy (database);
    if (copy.file == juce::File())
    {
        result.error = notReadable;
        return result;
    }
    // Declared after the copy, so it is destroyed first: the database is closed before its folder
    // is deleted.
    const Connection connection (copy.file);
    if (connection.db == nullptr)
    {
        result.error = notReadable;
        return result;
    }

    tonvik::LunaSession session;
    session.packageName = package.getFileName().toStdString();
    // On failure the half-filled session is dropped, and the result carries the error and the
    // findings so far.
    if (! readTables (connection.db, result, session))
        return result;
    readDescriptors (package, result, session);
    result.session = std::move (session);
    return result;
}
} // namespace ProjectScan
