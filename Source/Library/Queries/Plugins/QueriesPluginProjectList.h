#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/** What the views of one plugin read: the projects and tracks of a set of device rows. Lists of
    row ids are bound in statements of at most `idsPerStatement` parameters, their rows appended
    in statement order. Every loader empties its output first and returns the error text; an
    empty id list runs no statement. */
namespace TonvikPluginProjectListQueries
{
/** Well below the 999 host parameters that older SQLite builds allow in one statement. */
inline constexpr std::size_t idsPerStatement = 500;

/** One device row of a plugin's project list. */
struct Device
{
    std::int64_t projectId = 0;
    /** Absent for a device on a channel. */
    std::optional<std::int64_t> trackId;
    /** Empty without a track or a track name. */
    std::string trackName;
    std::string channel;
    /** The project file as it was when it was read. */
    std::string path;
    std::string sourceFormat;
};

/** Which kinds of device a set of rows holds. An instrument in VST3 sets nothing. */
struct SoundDeviceKinds
{
    /** Audio or MIDI effects. */
    bool effects = false;
    bool auInstruments = false;
    /** Instruments of a format other than Audio Unit and VST3. */
    bool otherInstruments = false;
};

/** One instrument a set of device rows offers for sound previews: the fields of an export
    instrument choice that a stored device gives. */
struct SoundChoice
{
    std::string format;
    std::string pluginId;
    std::string name;
    std::string vendor;

    bool operator== (const SoundChoice&) const = default;
};

/** Per chunk ordered by project and device position. */
juce::String loadDevices (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, std::vector<Device>& devices);

/** The VST3, CLAP and Audio Unit instruments on a track of an available project that is not
    removed, each once: per format and plugin id the name and maker most rows give (of equally
    many the smallest), in order of format and id; then the rows without id, each (format,
    name, maker) once, in that order. Filled only when every chunk was read. */
juce::String loadSoundChoices (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, std::vector<SoundChoice>& choices);

juce::String loadSoundDeviceKinds (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, SoundDeviceKinds& kinds);

/** Every project's uid by id, removed ones included. */
juce::String loadProjectUids (TonvikDatabase& database, std::map<std::int64_t, std::string>& uids);

/** Runs `head`, "?1,?2,...", `tail` once per chunk of `ids`, binding the chunk's ids, and calls
    onRow (stmt) for every row; stops at the first error. */
juce::String eachRowOfIds (TonvikDatabase& database, const char* head, const char* tail,
                           const std::vector<std::int64_t>& ids, const std::function<void (sqlite3_stmt*)>& onRow);
} // namespace TonvikPluginProjectListQueries
