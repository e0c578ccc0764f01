#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  A LUNA session database copied into memory, as the scan reads it from a package: the rows
    the conversion and the plugin states use, each list in the order the database gave it.
    Timeline positions are ticks, 96,000,000,000 per beat; tempo-map times and source ranges
    are nanoseconds. Plain values. */
namespace tonvik
{
/** One row of "tracks". */
struct LunaTrack
{
    std::string uid;
    std::string name;

    /** The uid of the track's playlist; empty when it has none. */
    std::string playlist;

    /** 0 audio, 1 MIDI, other values other kinds of track. */
    std::int64_t trackType = 0;
    std::int64_t order = 0;

    bool operator== (const LunaTrack&) const = default;
};

/** One row of "clips" on a known playlist. */
struct LunaClip
{
    std::string uid;
    std::string playlist;
    std::string name;
    std::string sourceUid;
    std::int64_t start = 0;
    std::int64_t stop = 0;

    /** 0 audio, 1 MIDI. */
    std::int64_t clipType = 0;
    std::int64_t sourceStart = 0;
    std::int64_t sourceStop = 0;
    std::int64_t midiSourceStart = 0;

    /** Not 0 means muted. */
    std::int64_t mute = 0;

    bool operator== (const LunaClip&) const = default;
};

/** One enabled row of "midi". */
struct LunaMidiEvent
{
    /** The uid of the clip it belongs to. */
    std::string clip;
    std::int64_t tick = 0;

    /** One message packed as status * 65536 + first data byte * 256 + second data byte. */
    std::int64_t data = 0;

    /** The row id in the database. */
    std::int64_t row = 0;

    bool operator== (const LunaMidiEvent&) const = default;
};

/** One row of "tempo_map". */
struct LunaTempo
{
    std::int64_t tick = 0;

    /** Nanoseconds from the session start. */
    std::int64_t time = 0;

    /** Beats per minute as stored, not yet read as a number. */
    std::string tempo;

    bool operator== (const LunaTempo&) const = default;
};

struct LunaTimeSignature
{
    std::int64_t tick = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;

    bool operator== (const LunaTimeSignature&) const = default;
};

struct LunaMarker
{
    std::int64_t location = 0;
    std::string name;

    bool operator== (const LunaMarker&) const = default;
};

/** One plugin row of "effects", with the bus it sits on. */
struct LunaEffect
{
    /** The uid of the track it sits on; empty when it sits on none. */
    std::string track;
    std::string pluginId;
    std::string pluginName;

    /** 65 instrument; 66 and 70 to 74 audio effects. */
    std::int64_t type = 0;
    std::optional<std::int64_t> enabled;
    std::optional<std::int64_t> power;

    /** The saved settings; empty when they were not read. */
    std::vector<std::uint8_t> chunk;

    /** Why the settings were not read; empty otherwise. */
    std::string chunkError;

    /** The bus it sits on; empty name and type -1 when it names none. */
    std::string busName;
    std::int64_t busType = -1;

    bool operator== (const LunaEffect&) const = default;
};

/** The main output of a track, with its control values as stored. */
struct LunaOutput
{
    std::string track;

    /** Decibels. */
    std::optional<std::string> volumeDb;
    std::optional<std::string> panLeft;
    std::optional<std::string> panRight;

    bool operator== (const LunaOutput&) const = default;
};

/** One "*.json" descriptor of the package's "audio" folder. */
struct LunaAudioDescriptor
{
    /** The descriptor's file name without extension. */
    std::string uid;
    std::string name;
    std::string format;

    /** "audio/" + uid + ".wav", relative to the package folder. */
    std::string path;
    std::int64_t sampleRate = 0;
    std::int64_t bytesPerSample = 0;
    std::int64_t length = 0;

    bool operator== (const LunaAudioDescriptor&) const = default;
};

struct LunaSession
{
    std::string name;

    /** Not stored in the database; empty from the scan's reader. */
    std::string version;

    /** The file name of the package folder. */
    std::string packageName;

    std::vector<LunaTrack> tracks;
    std::vector<LunaClip> clips;
    std::vector<LunaMidiEvent> midiEvents;
    std::vector<LunaTempo> tempoMap;
    std::vector<LunaTimeSignature> timeSignatures;
    std::vector<LunaMarker> markers;
    std::vector<LunaEffect> effects;
    std::vector<LunaOutput> outputs;
    std::vector<LunaAudioDescriptor> audioDescriptors;

    bool operator== (const LunaSession&) const = default;
};
} // namespace tonvik
