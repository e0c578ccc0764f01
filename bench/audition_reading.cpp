// Reading a generated Audition session and a generated LUNA package as a scan does, each of 200
// tracks and 5,000 audio clips (25 per track, one WAV file per track beside them), against the
// floor of any reader of it: for the session a bare pugixml parse of the same bytes, for the
// package the plain SELECTs of every table the reader asks for, stepped to their last row on
// the same database. Goal: each read at most 3 times its floor. Each runs 20 times; the time is
// per read.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Luna/LunaConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>
#include <sqlite3.h>

#include <string>

namespace
{
// The clip count of 5,000 is the product 200 * 25. All benchmarks registered at the end take their
// fixed iteration count from reads.
constexpr int trackCount = 200, clipsPerTrack = 25, reads = 20;
// Doubles as the length in samples of one WAV file and of one session clip, so both last exactly
// one second.
constexpr std::int64_t rate = 48000;
// Needs 64 bits: the last LUNA clip ends at tick 25 * 192,000,000,000 = 4,800,000,000,000.
constexpr std::int64_t ticksPerBeat = 96000000000;

// Writes one second of mono 16-bit silence, making the parent folder first. If no writer can be
// made it returns without writing any audio.
void writeWave (const juce::File& file)
{
    juce::AudioBuffer<float> sound (1, static_cast<int> (rate));
    // A new AudioBuffer holds uninitialised samples, so silence has to be written explicitly.
    sound.clear();
    juce::WavAudioFormat format;
    file.getParentDirectory().createDirectory();
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), static_cast<double> (rate), 1, 16, {}, 0));
    if (writer == nullptr)
        return;
    // createWriterFor takes over the stream only when it succeeds. The release therefore comes
    // after the null check: earlier it would leak the stream on failure, and without it the stream
    // would be deleted twice.
    stream.release();
    writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
}

// Builds the session text by concatenation. The track number serves as track id and as file id,
// which is how the clips of track 7 point at take7.wav.
std::string generatedSession()
{
    std::string tracks, files;
    for (int t = 0; t < trackCount; ++t)
    {
        const auto id = std::to_string (t);
        tracks += "<audioTrack id=\"t" + id + "\"><trackParameters><name>Track " + id + "</name></trackParameters>"
                  "<trackAudioParameters><trackOutput type=\"trackID\" outputID=\"bus\"/>"
                  "<component id=\"trackFader\"><parameter name=\"static gain\" parameterValue=\"1\"/>"
                  "<parameter name=\"volume\" parameterValue=\"0.8\"/></component>"
                  "<component id=\"trackPan\"><parameter name=\"Balance\" parameterValue=\"-20\"/></component></trackAudioParameters>"
                  "<effectsRack><slot slotIndex=\"0\" powered=\"true\"><component name=\"Delay\" "
                  "componentID=\"8D8F24A1-5C7A-4F5B-9E2B-37C3A5C9D001\"/></slot></effectsRack>";
        for (int c = 0; c < clipsPerTrack; ++c)
        {
            // Clips lie end to end on the timeline and each plays its whole file: clip 2 runs from
            // sample 96000 to 144000 with source points 0 to 48000. The product is 64-bit because
            // rate is.
            const auto start = std::to_string (c * rate);
            tracks += "<audioClip fileID=\"" + id + "\" name=\"Take " + std::to_string (c) + "\" startPoint=\"" + start + "\" endPoint=\""
                    + std::to_string ((c + 1) * rate) + "\" sourceInPoint=\"0\" sourceOutPoint=\"" + std::to_string (rate) + "\"/>";
        }
        tracks += "</audioTrack>";
        // The file list stands after the session element, so it grows in a string of its own
        // during the same loop. The relative path matches the files that Generated writes under
        // Audio beside the session.
        files += "<file id=\"" + id + "\" absolutePath=\"C:\\Audio\\take" + id + ".wav\" relativePath=\"Audio\\take" + id + ".wav\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<!DOCTYPE sesx>\n<sesx version=\"1.9\">"
           "<session appVersion=\"26.5\" sampleRate=\"48000\"><sessionState><timeFormatState beatsPerMinute=\"120\" beatsPerBar=\"4\" "
           "noteLength=\"4\"/></sessionState><tracks>" + tracks + "<busTrack id=\"bus\"><trackParameters><name>Bus</name></trackParameters>"
           "</busTrack></tracks></session><files>" + files + "</files></sesx>\n";
}

// Creates the tables and the few rows that exist once per project. The midi, markers and buses
// tables stay empty, so their SELECTs finish at the first step.
constexpr const char* lunaSchema = R"(
CREATE TABLE root (name TEXT);
CREATE TABLE tracks (uid TEXT, name TEXT, fk_playlist TEXT, track_type INTEGER, ord INTEGER, deleted INTEGER DEFAULT 0);
CREATE TABLE playlists (uid TEXT, fk_track TEXT);
CREATE TABLE clips (uid TEXT, fk_playlist TEXT, name TEXT, source_uid TEXT, start INTEGER, stop INTEGER, clip_type INTEGER,
                    source_start INTEGER, source_stop INTEGER, midi_source_start INTEGER, mute INTEGER, deleted INTEGER DEFAULT 0);
CREATE TABLE midi (fk_clip TEXT, tick INTEGER, midi_data INTEGER, enabled INTEGER);
CREATE TABLE tempo_map (tick INTEGER, time INTEGER, tempo TEXT);
CREATE TABLE time_signatures (tick INTEGER, numerator INTEGER, denominator INTEGER);
CREATE TABLE markers (location INTEGER, name TEXT);
CREATE TABLE buses (name TEXT, type INTEGER);
CREATE TABLE effects (fk_track TEXT, plugin_id TEXT, plugin_name TEXT, type INTEGER, enabled INTEGER, plugin_power INTEGER,
                      chunk_data BLOB, fk_bus TEXT);
CREATE TABLE outputs (fk_track TEXT, type INTEGER);
CREATE TABLE controls (fk_output TEXT, control_type INTEGER, value TEXT);
INSERT INTO root VALUES ('Bench');
INSERT INTO tempo_map VALUES (0, 0, '120');
INSERT INTO time_signatures VALUES (0, 4, 4);
)";

/** The SELECTs of the LUNA reader, as a floor to compare with. */
constexpr const char* lunaSelects[] {
    "SELECT name FROM root",
    "SELECT rowid, uid, name, fk_playlist, track_type, ord FROM tracks WHERE deleted = 0",
    "SELECT rowid, uid, fk_track FROM playlists",
    "SELECT rowid, uid, fk_playlist, name, source_uid, start, stop, clip_type, source_start, source_stop, midi_source_start, mute "
    "FROM clips WHERE deleted = 0",
    "SELECT rowid, fk_clip, tick, midi_data, enabled FROM midi",
    "SELECT tick, time, tempo FROM tempo_map",
    "SELECT tick, numerator, denominator FROM time_signatures",
    "SELECT location, name FROM markers",
    "SELECT rowid, name, type FROM buses",
    "SELECT rowid, fk_track, plugin_id, plugin_name, type, enabled, plugin_power, length(chunk_data), fk_bus FROM effects",
    "SELECT rowid, fk_track, type FROM outputs",
    "SELECT fk_output, control_type, value FROM controls",
};

// Pads the track number on the left with the letter a to 32 characters: track 123 gives 29 letters
// and then 123. The database rows and the names of the audio files both come from here, so a clip
// finds its file by this string.
std::string sourceUid (int track)
{
    auto digits = std::to_string (track);
    return std::string (32 - digits.size(), 'a') + digits;
}

// Gathers all statements in one string and runs them in a single call. SQLite creates the file but
// not its folder, which must already exist.
bool writeLunaDatabase (const juce::File& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open (file.getFullPathName().toRawUTF8(), &db) != SQLITE_OK)
        return false;
    // One transaction around the 6,000 inserts (30 for each of 200 tracks) spares SQLite a commit
    // to disk after every statement.
    std::string sql = std::string (lunaSchema) + "BEGIN;";
    // At the tempo of 120 in the schema a second holds two beats, so this is 192,000,000,000
    // ticks.
    const auto second = ticksPerBeat * 2;
    for (int t = 0; t < trackCount; ++t)
    {
        // SQLite numbers the rows of an empty table from 1 in insertion order, so t + 1 is the
        // rowid of this track and also of its playlist and output. The fk_ columns hold that rowid
        // as text, which is why the insertion order must stay the same in these tables.
        const auto row = std::to_string (t + 1);
        sql += "INSERT INTO tracks (uid, name, fk_playlist, track_type, ord) VALUES ('t" + row + "', 'Track " + row + "', '" + row + "', 0, " + row + ");"
               "INSERT INTO playlists VALUES ('p" + row + "', '" + row + "');"
               "INSERT INTO outputs VALUES ('" + row + "', -1);"
               "INSERT INTO controls VALUES ('" + row + "', 0, '-3'), ('" + row + "', 2, '-1'), ('" + row + "', 3, '1');"
               "INSERT INTO effects VALUES ('" + row + "', 'uaudio_pultec', 'EQ', 72, 1, 1, X'0102030405', '');";
        // Clip c covers second c of the timeline, end to end with its neighbours, and all clips of
        // a track share one source_uid.
        for (int c = 0; c < clipsPerTrack; ++c)
            sql += "INSERT INTO clips (uid, fk_playlist, name, source_uid, start, stop, clip_type, source_start, source_stop, midi_source_start, mute) "
                   "VALUES ('c" + row + "_" + std::to_string (c) + "', '" + row + "', 'Take', '" + sourceUid (t) + "', " + std::to_string (c * second)
                 + ", " + std::to_string ((c + 1) * second) + ", 0, 0, 1000000000, 0, 0);";
    }
    sql += "COMMIT;";
    // sqlite3_exec stops at the first statement that fails. COMMIT is then not reached, and
    // closing the connection rolls the rows of the open transaction back.
    const bool ok = sqlite3_exec (db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close (db);
    return ok;
}

/** The session and the package with their audio, made once. */
struct Generated
{
    // Members with initialisers are set before this body runs, so the session text is already
    // complete here. createTempFile only picks an unused name; the folder itself is made on the
    // next line.
    Generated()
    {
        folder = juce::File::createTempFile ("audition-bench");
        folder.createDirectory();
        session = folder.getChildFile ("Generated.sesx");
        session.replaceWithData (text.data(), text.size());
        package = folder.getChildFile ("Generated.luna");
        package.getChildFile ("audio").createDirectory();
        // Must follow the creation of the audio folder, which also creates the package folder that
        // the database goes into.
        writeLunaDatabase (package.getChildFile ("Session.db"));
        package.getChildFile ("Session.json").replaceWithText ("{\"uid\":\"Session\"}");
        for (int t = 0; t < trackCount; ++t)
        {
            // The same relative location that the session's file list gives for this track.
            writeWave (folder.getChildFile ("Audio/take" + juce::String (t) + ".wav"));
            const juce::String uid (sourceUid (t));
            writeWave (package.getChildFile ("audio/" + uid + ".wav"));
            package.getChildFile ("audio/" + uid + ".json")
                .replaceWithText ("{\"name\":\"Take\",\"format\":\"wav\",\"sample_rate\":48000,\"bytes_per_sample\":2,\"length\":0}");
        }
    }

    ~Generated() { folder.deleteRecursively(); }

    // Kept in memory after being written out, because the bare parse and the session stages work
    // on these bytes without touching the disk.
    std::string text = generatedSession();
    juce::File folder, session, package;
};

// Builds the files on the first call and hands out the same ones afterwards. Benchmarks call it
// before their timed loop, so the generation is not measured; the folder is deleted when the
// program exits.
const Generated& generated()
{
    static const Generated made;
    return made;
}

// Takes a file or a package folder and times the complete read, including the destruction of the
// result at the end of each iteration.
void readFile (benchmark::State& state, const juce::File& file)
{
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
}

// load_buffer parses a copy of the bytes and leaves the text as it was, so each iteration starts
// from the same input. Freeing the document counts as well.
void auditionBareXmlParse (benchmark::State& state)
{
    const auto& text = generated().text;
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize (document.load_buffer (text.data(), text.size()));
    }
}

void auditionReadAnyProjectFile (benchmark::State& state)
{
    readFile (state, generated().session);
}

// Times one step of the read, picked by the benchmark argument. Each step needs the result of the
// one before, so all earlier results are prepared once outside the loop; the dereferences require
// that the generated session reads and converts successfully.
void auditionStage (benchmark::State& state)
{
    const auto& text = generated().text;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.data());
    const auto read = tonvik::readAuditionSession (bytes, text.size());
    const auto conversion = tonvik::convertAudition (*read.session);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readAuditionSession (bytes, text.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertAudition (*read.session)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // The order must match the cases of the switch above. Argument 3 falls to the default case and
    // takes the last label, so the registered range has to stay within 0 to 3.
    static constexpr const char* labels[] { "session read", "conversion", "check (without audio)", "model (without audio)" };
    state.SetLabel (labels[state.range (0)]);
}

// Works like auditionStage, except that stage 0 opens the database on disk in each iteration,
// whereas the session stage parses text already in memory.
void lunaStage (benchmark::State& state)
{
    const auto package = generated().package;
    const auto database = package.getChildFile ("Session.db");
    const auto read = ProjectScan::readLunaDatabase (database, package);
    const auto conversion = tonvik::convertLuna (*read.session);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (ProjectScan::readLunaDatabase (database, package)); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertLuna (*read.session)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "database read", "conversion", "check (without audio)", "model (without audio)" };
    state.SetLabel (labels[state.range (0)]);
}

// Opening and closing the database belong to the measured floor, as they stand inside the loop.
void lunaBareSelects (benchmark::State& state)
{
    const auto path = generated().package.getChildFile ("Session.db").getFullPathName();
    for (auto _ : state)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2 (path.toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::size_t bytes = 0;
        for (const auto* sql : lunaSelects)
        {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2 (db, sql, -1, &stmt, nullptr);
            // Stepping alone would not fetch the columns. Asking for length and text makes SQLite
            // produce each value, converting integers to text: 'Take' adds 4 + 1, a NULL adds 0.
            // The sum is used below so that the compiler keeps these calls.
            while (sqlite3_step (stmt) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count (stmt); ++i)
                    bytes += static_cast<std::size_t> (sqlite3_column_bytes (stmt, i)) + (sqlite3_column_text (stmt, i) != nullptr ? 1 : 0);
            // sqlite3_close refuses to close a connection that still has unfinalized statements.
            sqlite3_finalize (stmt);
        }
        sqlite3_close (db);
        benchmark::DoNotOptimize (bytes);
    }
}

// Passes the package folder, not the database inside it.
void lunaReadAnyProjectFile (benchmark::State& state)
{
    readFile (state, generated().package);
}
} // namespace

BENCHMARK (auditionBareXmlParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (auditionReadAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
// Runs auditionStage four times, with the arguments 0, 1, 2 and 3.
BENCHMARK (auditionStage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (reads);
BENCHMARK (lunaBareSelects)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (lunaReadAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (lunaStage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (reads);
