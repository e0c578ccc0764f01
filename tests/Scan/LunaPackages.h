#pragma once

// LUNA packages written for tests: the session database by Python's sqlite3 from SQL text (the
// WAL form leaves its rows in the "-wal" file, as a LUNA that is still open does), the
// metadata file beside it, and the descriptors and WAV files of its "audio" folder.

#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tonvik::test::lunapackage
{
/** The tables the reader asks for, with a "deleted" column where LUNA keeps one. */
inline constexpr const char* schema = R"(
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
)";

/** A session of one audio track and one MIDI track at 120 beats per minute in 4/4: the audio
    clip plays the first second of `source`, the MIDI clip one note. */
inline std::string typicalRows (const std::string& source)
{
    return "INSERT INTO root VALUES ('Demo');"
           "INSERT INTO tracks (uid, name, fk_playlist, track_type, ord) VALUES ('ta', 'Guitar', '1', 0, 1), ('tm', 'Keys', '2', 1, 0);"
           "INSERT INTO playlists VALUES ('pa', '1'), ('pm', '2');"
           "INSERT INTO clips (uid, fk_playlist, name, source_uid, start, stop, clip_type, source_start, source_stop, midi_source_start, mute) "
           "VALUES ('ca', '1', 'Riff', '" + source + "', 0, 192000000000, 0, 0, 1000000000, 0, 0),"
           "('cm', '2', 'Chords', '', 0, 384000000000, 1, 0, 0, 0, 0);"
           "INSERT INTO midi VALUES ('2', 0, 9452644, 1), ('2', 96000000000, 8403968, 1);"
           "INSERT INTO tempo_map VALUES (0, 0, '120');"
           "INSERT INTO time_signatures VALUES (0, 4, 4);"
           "INSERT INTO markers VALUES (0, 'Start');"
           "INSERT INTO outputs VALUES ('1', -1), ('2', -1);"
           "INSERT INTO controls VALUES ('1', 0, '0'), ('1', 2, '-1'), ('1', 3, '1');";
}

inline bool pythonSqliteAvailable()
{
    juce::ChildProcess probe;
    return probe.start (juce::StringArray { "python3", "-c", "import sqlite3" }) && probe.waitForProcessToFinish (30000)
        && probe.getExitCode() == 0;
}

/** Writes a database from SQL text; with `wal` its rows stay in "-wal" and no "-shm" is left. */
inline void writeDatabase (const std::filesystem::path& file, const std::string& sql, bool wal = false)
{
    constexpr const char* writer = R"(import os, sqlite3, sys
path, script, mode = sys.argv[1], sys.argv[2], sys.argv[3]
connection = sqlite3.connect(path, isolation_level=None)
if mode == "wal":
    connection.execute("PRAGMA journal_mode=WAL")
    connection.execute("PRAGMA wal_autocheckpoint=0")
connection.executescript(open(script).read())
if mode == "wal":
    os._exit(0)
connection.close()
)";
    std::filesystem::create_directories (file.parent_path());
    const auto scripts = freshFolder ("sql");
    writeText (scripts / "writer.py", writer);
    writeText (scripts / "rows.sql", sql);
    juce::ChildProcess python;
    ASSERT_TRUE (python.start (juce::StringArray { "python3", (scripts / "writer.py").string(), file.string(), (scripts / "rows.sql").string(),
                                                   wal ? "wal" : "plain" },
                               juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut));
    const auto output = python.readAllProcessOutput();
    ASSERT_TRUE (python.waitForProcessToFinish (30000));
    ASSERT_EQ (python.getExitCode(), 0u) << output;
    std::filesystem::remove (file.string() + "-shm");
}

/** A package folder with its database "Session.db" (and its metadata file unless `onlyDatabase`). */
inline std::filesystem::path package (const std::filesystem::path& folder, const std::string& sql, bool wal = false, bool onlyDatabase = false)
{
    writeDatabase (folder / "Session.db", sql, wal);
    if (! onlyDatabase)
        writeText (folder / "Session.json", R"({"uid":"Session","name":"Demo"})");
    return folder;
}

inline void descriptor (const std::filesystem::path& package, const std::string& uid, int sampleRate, std::int64_t length = 0)
{
    writeText (package / "audio" / (uid + ".json"), "{\"name\":\"" + uid + "\",\"format\":\"wav\",\"sample_rate\":" + std::to_string (sampleRate)
                                                        + ",\"bytes_per_sample\":3,\"length\":" + std::to_string (length) + "}");
}
} // namespace tonvik::test::lunapackage

/** Skips the current test when Python's sqlite3, which writes the test databases, is absent. */
#define TONVIK_REQUIRE_PYTHON_SQLITE()                                          \
    if (! ::tonvik::test::lunapackage::pythonSqliteAvailable())                 \
        GTEST_SKIP() << "python3 with sqlite3 is not on this machine"
